/*
 * Checks the scenario script language, from splitting one line into words up to the exit status
 * and printed report of a whole run. The script tests write a two-scene game to disk, start the
 * services on it and feed script text to a runner whose output lands in two string streams they
 * then search. The runs shown end in 0 when the script passes, 1 when expectations fail and 2 when
 * a line cannot be carried out. Both streams live as long as the world, so text from repeated runs
 * in one world piles up.
 */
#include "../engine/CoreFixture.h"
#include "app/ScenarioRunner.h"

#include <sstream>

using namespace coretest;

TEST(ScenarioScript, TokenizerHandlesQuotesEscapesAndComments) {
  // Each line is paired with the words it must yield. A # opens a comment only outside quotes, and
  // spaces inside quotes survive, even trailing ones.
  struct Case {
    std::string line;
    std::vector<std::string> words;
  } cases[] = {
      {"click VantorCanvas/PausePanel/RESUME", {"click", "VantorCanvas/PausePanel/RESUME"}},
      {R"(expect str "Sound Status" True  # on at start)", {"expect", "str", "Sound Status", "True"}},
      {R"(type Name "say \"hi\" \\ ok")", {"type", "Name", R"(say "hi" \ ok)"}},
      {R"(expect text P "# not a comment")", {"expect", "text", "P", "# not a comment"}},
      {"   # only a comment", {}},
      {R"(expect text P "加载 . .  ")", {"expect", "text", "P", "加载 . .  "}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> w;
    std::string err;
    ASSERT_TRUE(zelkar::tokenize(c.line, w, err)) << c.line;
    EXPECT_EQ(w, c.words) << c.line;
  }
  std::vector<std::string> w;
  std::string err;
  // A quote left open makes the whole line fail instead of yielding a partial word.
  EXPECT_FALSE(zelkar::tokenize(R"(type P "open)", w, err));
}

namespace {

// A tiny game on disk: a scene with a button bound to a probe, a label and an input field.
struct RunnerWorld {
  // Declared before the services so that it is destroyed after them, as members go in reverse
  // order.
  CoreWorld content;
  std::unique_ptr<zelkar::Services> services;
  std::ostringstream out, err;

  RunnerWorld() {
    // Has to come before the scene loads, because Start.json contains a Probe component.
    registerProbeTypes();
    // The list order gives the scene indexes: Start is 0, loaded below, and Second is 1, which a
    // script can name by number.
    content.write("build.json", R"({"scenes": ["Start", "Second"]})");
    content.write("scenes/Start.json", R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Go", "components": [{"type": "RectTransform"}, {"type": "Image"},
          {"type": "Button", "onClick": [{"target": "Logic", "type": "Probe", "op": "Add", "arg": 2}]}]},
        {"name": "Hidden", "active": false, "components": [{"type": "Button"}]},
        {"name": "Label", "components": [{"type": "Text", "text": "Hello"}]},
        {"name": "Name", "components": [{"type": "InputField", "characterLimit": 5}]}]},
      {"name": "Logic", "components": [{"type": "Probe", "label": "logic"}]}]})");
    content.write("scenes/Second.json", R"({"objects": [{"name": "Other"}]})");
    zelkar::ServiceOptions o;
    o.contentRoot = content.root;
    o.physics = false;
    services = zelkar::makeServices(o);
    EXPECT_FALSE(services->engine->loadSceneNow(0));
  }

  int run(const std::string& script) {
    // Every call gets a fresh runner at 60 frames per second, while game state carries over in the
    // shared services. The name passed to run() prefixes the error messages.
    zelkar::ScenarioRunner r(*services, 60, out, err);
    std::istringstream in(script);
    return r.run(in, "test.zks");
  }
};

}  // namespace

TEST(ScenarioScript, CommandsActAndExpectationsPass) {
  RunnerWorld w;
  // The counter shows that both clicks reach the same button: 2 from click and 2 from click-for
  // make 4, then the direct call adds 3 for 7.
  int status = w.run(R"(
    click Canvas/Go
    click-for Probe.Add
    expect field Probe counter 4
    type Canvas/Name "Zandor the Great"
    set int CashDB 15000
    set str "Sound Status" True
    expect int CashDB 15000
    expect str "Sound Status" "True"
    expect text Canvas/Label "Hello"
    expect active Canvas/Hidden false
    call Probe Add 3
    expect field Probe counter 7
    expect field Probe shared 0
    wait 0.5
    load Second
    expect scene Second
    expect scene 1
  )");
  EXPECT_EQ(status, 0) << w.err.str();
  // Only nine lines are expectations, so the 13 also counts some of the acting commands.
  EXPECT_NE(w.out.str().find("13 passed, 0 failed"), std::string::npos) << w.out.str();
  // The exact count would also expose another command that advanced frames by itself.
  EXPECT_EQ(w.services->engine->time().frameCount, 30);  // wait 0.5 at 60 fps
}

TEST(ScenarioScript, FailedExpectationsExitOneAndSayWhatDiffered) {
  RunnerWorld w;
  // A failure does not end the run: all three lines are reported, each with its own line number
  // from 1. CashDB was never set and reads 0.
  int status = w.run("expect int CashDB 5\nclick Canvas/Hidden\nexpect text Canvas/Label \"Bye\"\n");
  EXPECT_EQ(status, 1);
  EXPECT_NE(w.err.str().find("test.zks:1: expected int \"CashDB\" = 5, got 0"), std::string::npos) << w.err.str();
  EXPECT_NE(w.err.str().find("test.zks:2: 'Canvas/Hidden' is not active"), std::string::npos);
  EXPECT_NE(w.err.str().find("got \"Hello\""), std::string::npos);
  EXPECT_NE(w.out.str().find("0 passed, 3 failed"), std::string::npos);
}

TEST(ScenarioScript, BadScriptsExitTwo) {
  for (const char* script : {"jump 3\n", "wait soon\n", "load Nowhere\n", "expect active X maybe\n",
                             "autopilot on\n", "call Probe NoSuchOp\n"}) {
    // A new world per script keeps an earlier script's error text from satisfying the search
    // below.
    RunnerWorld w;
    EXPECT_EQ(w.run(script), 2) << script;
    EXPECT_NE(w.err.str().find("test.zks:1:"), std::string::npos) << w.err.str();
  }
}

TEST(ScenarioScript, DumpPrintsOneJsonObject) {
  RunnerWorld w;
  EXPECT_EQ(w.run("set int CashDB 7\ndump\n"), 0);
  std::string text = w.out.str();
  // The JSON must fill the first output line by itself, since only the text before the first
  // newline is parsed.
  auto line = text.substr(0, text.find('\n'));
  auto d = nlohmann::json::parse(line);
  EXPECT_EQ(d["scene"]["name"], "Start");
  EXPECT_EQ(d["prefs"]["CashDB"], 7);
  EXPECT_EQ(d["texts"]["Canvas/Label"], "Hello");
  for (const char* key : {"time", "timeScale", "device", "ads", "audio"}) EXPECT_TRUE(d.contains(key)) << key;
}
