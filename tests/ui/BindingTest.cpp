// Buttons bound in content call registered operations; bad bindings stop the load.
#include "engine/core/Reflect.h"
#include "ui/UiWorld.h"

using namespace engine;

namespace {

// Loads small scenes whose button carries onClick bindings in JSON, then checks what a click does
// or why the load was refused. BoundMenu registers UiProbe by name before a test loads the text
// from sceneWithBindings, so a binding can name the type and its operations. A click then calls
// into the probe, which records the call in public fields for the test to read.
class UiProbe : public Behaviour {
 public:
  int hits = 0;
  int level = -1;
  std::string said;
  void Hit() { ++hits; }
  void SetLevel(int n) { level = n; }
  void Say(const std::string& s) { said = s; }
  static void reflect(TypeBuilder<UiProbe>& t) {
    // These registered names are what a binding's "op" refers to. The operations take nothing, an
    // int and a string, which lets the tests provoke both a wrong argument type and an argument
    // where none is taken.
    t.op("Hit", &UiProbe::Hit).op("SetLevel", &UiProbe::SetLevel).op("Say", &UiProbe::Say);
  }
};

// `bindings` is pasted in unescaped as the value of onClick, so it must be a complete JSON array
// with its own brackets.
std::string sceneWithBindings(const std::string& bindings) {
  return R"({"objects": [
      {"name": "Menu", "components": [{"type": "UiProbe"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Play", "components": [{"type": "RectTransform", "sizeDelta": [200, 80]}, {"type": "Image"},
                                        {"type": "Button", "onClick": )" +
         bindings + "}]}]}]}";
}

struct BoundMenu : zktest::UiWorld {
  // Runs for each BoundMenu, so the loop over bad bindings registers the same name again for every
  // case.
  BoundMenu() { registerType<UiProbe>("UiProbe"); }
};

}  // namespace

TEST(UiBinding, AClickRunsTheBindingsThenTheListeners) {
  BoundMenu w;
  auto err = w.loadJson(sceneWithBindings(R"([{"target": "Menu", "type": "UiProbe", "op": "Hit"},
      {"target": "Menu", "type": "UiProbe", "op": "SetLevel", "arg": 7},
      {"target": "Menu", "type": "UiProbe", "op": "Say", "arg": "Level7"}])"));
  ASSERT_FALSE(err) << err->describe();
  auto* probe = w.scene().find("Menu")->getComponent<UiProbe>();
  auto* play = w.scene().find("Canvas/Play")->getComponent<Button>();
  int hitsSeenByListener = -1;
  // Copies the count at the moment the listener runs: 1 means the Hit binding had already run, 0
  // would mean the listener came first, and -1 that it was not called.
  play->addListener([&] { hitsSeenByListener = probe->hits; });
  EXPECT_TRUE(play->bound("UiProbe", OpName("SetLevel")));
  EXPECT_FALSE(play->bound("UiProbe", OpName("Fly")));

  w.down({640, 360});
  w.up({640, 360});
  EXPECT_EQ(probe->hits, 1);
  EXPECT_EQ(probe->level, 7);
  EXPECT_EQ(probe->said, "Level7");
  EXPECT_EQ(hitsSeenByListener, 1) << "listeners run after the content bindings";
}

TEST(UiBinding, BadBindingsStopTheLoadNamingTheProblem) {
  struct Case {
    const char* binding;
    // A fragment that must occur somewhere in the error message; the words around it are free to
    // change.
    const char* message;
    // The end of the JSON pointer to the faulty value: /onClick/0/op is the op of the first
    // binding. A missing "target" is reported at the place where it would have stood.
    const char* pointerEnd;
  } cases[] = {
      {R"({"target": "Menu", "type": "NoSuchType", "op": "Hit"})", "unknown type 'NoSuchType'", "/onClick/0/type"},
      {R"({"target": "Canvas", "type": "UiProbe", "op": "Hit"})", "object 'Canvas' has no UiProbe", "/onClick/0/target"},
      {R"({"target": "Menu", "type": "UiProbe", "op": "Fly"})", "has no operation 'Fly'", "/onClick/0/op"},
      {R"({"target": "Nowhere", "type": "UiProbe", "op": "Hit"})", "no object at path 'Nowhere'", "/onClick/0/target"},
      {R"({"target": "Menu", "type": "UiProbe", "op": "SetLevel", "arg": "three"})", "takes a whole number", "/onClick/0/arg"},
      {R"({"target": "Menu", "type": "UiProbe", "op": "Hit", "arg": 1})", "takes no argument", "/onClick/0/arg"},
      {R"({"type": "UiProbe", "op": "Hit"})", "needs \"target\"", "/onClick/0/target"},
      {R"({"target": "Menu", "type": "UiProbe", "op": "Hit", "when": "now"})", "unknown binding key 'when'", "/onClick/0/when"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.binding);
    BoundMenu w;
    auto err = w.loadJson(sceneWithBindings(std::string("[") + c.binding + "]"));
    ASSERT_TRUE(err);
    EXPECT_NE(err->message.find(c.message), std::string::npos) << err->message;
    EXPECT_EQ(err->file, "test.json");
    std::string end = c.pointerEnd;
    // Must stop the test before the next check: with a pointer shorter than `end`, the unsigned
    // subtraction would wrap round and substr would throw.
    ASSERT_GE(err->pointer.size(), end.size()) << err->pointer;
    EXPECT_EQ(err->pointer.substr(err->pointer.size() - end.size()), end) << err->pointer;
  }
}

TEST(UiBinding, ABindingToADestroyedTargetDoesNothing) {
  BoundMenu w;
  auto err = w.loadJson(sceneWithBindings(R"([{"target": "Menu", "type": "UiProbe", "op": "Hit"}])"));
  ASSERT_FALSE(err) << err->describe();
  auto* play = w.scene().find("Canvas/Play")->getComponent<Button>();
  int clicks = 0;
  play->addListener([&] { ++clicks; });
  // Menu goes only after the load has accepted the binding, so the click meets a target that was
  // valid at load time.
  w.engine.destroy(w.scene().find("Menu"));
  w.frame();
  play->click();
  // The listener still ran, so a binding without its target does not cut the click short.
  EXPECT_EQ(clicks, 1);
}
