// Small panel behaviours: labels that follow the language, the result button's label,
// difficulty-only scenery, self-hiding objects and the loading panel.
#include "support/TestWorld.h"

#include "engine/ui/Ui.h"
#include "race/levelLoadingMenuStart.h"
#include "state/Keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zktest::TestWorld;

namespace {

// The path must name an object that has a Text, as neither lookup is checked. The result is a
// copy, so a recorded text does not follow later changes of the label.
std::string textAt(TestWorld& w, const char* path) { return w.scene().find(path)->getComponent<engine::Text>()->text; }

}  // namespace

TEST(RacePanels, LanguageTextTakesTheWordingEachTimeItIsShown) {
  TestWorld w(false);
  // The language is stored before loading, because the label takes its wording when it is first
  // shown.
  w.storage().setInt(state::kLanguageSet, 1);
  w.loadJson(R"({"objects": [{"name": "Panel", "children": [{"name": "Label", "components": [
      {"type": "Text", "text": "?"},
      {"type": "LanguageText", "Englishtext": "Resume", "Chinesetext": "继续"}]}]}]})");
  EXPECT_EQ(textAt(w, "Panel/Label"), "继续");
  engine::Object* panel = w.scene().find("Panel");
  // Hiding and showing the parent is enough to refresh the label; the label itself is never
  // switched.
  panel->setActive(false);
  w.storage().setInt(state::kLanguageSet, 0);
  EXPECT_EQ(textAt(w, "Panel/Label"), "继续") << "only read when shown";
  panel->setActive(true);
  EXPECT_EQ(textAt(w, "Panel/Label"), "Resume");
  panel->setActive(false);
  w.storage().setInt(state::kLanguageSet, 2);
  panel->setActive(true);
  EXPECT_EQ(textAt(w, "Panel/Label"), "Resume") << "only 1 is Chinese";
}

// Only a flag of exactly 1 reads as next: the last case stores 2 and gets the main menu. The flags
// are stored before the button is loaded, and each case has its own world, so no label carries
// over.
TEST(RacePanels, TheResultButtonReadsNextOrMainMenu) {
  struct Case {
    int next, language;
    const char* label;
  } cases[] = {{1, 0, "Next"}, {1, 1, "下"}, {0, 0, "Main Menu"}, {0, 1, "主菜单"}, {2, 0, "Main Menu"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    TestWorld w(false);
    w.storage().setInt(state::kNext, c.next);
    w.storage().setInt(state::kLanguageSet, c.language);
    w.loadJson(R"({"objects": [{"name": "Button", "components": [{"type": "Text"}, {"type": "CheckCompleteBtns"}]}]})");
    EXPECT_EQ(textAt(w, "Button"), c.label);
  }
}

// The easy object starts hidden and the medium one shown, so difficulty 0 has to flip both.
// Difficulties beyond 1 must hide the medium object and leave neither visible.
TEST(RacePanels, DifficultyObjectsShowOnlyOnTheirDifficulty) {
  struct Case {
    int difficulty;
    bool easy, medium;
  } cases[] = {{0, true, false}, {1, false, true}, {2, false, false}, {7, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.difficulty);
    TestWorld w(false);
    w.storage().setInt(state::kDifficultyDb, c.difficulty);
    w.loadJson(R"({"objects": [
        {"name": "Switch", "components": [{"type": "EasyDifficultyTrigger",
            "EasyDifficultyObj": "EasyRocks", "MediumDifficultyObj": "MediumBuoys"}]},
        {"name": "EasyRocks", "active": false}, {"name": "MediumBuoys"}]})");
    w.frames(1);
    EXPECT_EQ(w.scene().find("EasyRocks")->activeSelf(), c.easy);
    EXPECT_EQ(w.scene().find("MediumBuoys")->activeSelf(), c.medium);
  }
}

TEST(RacePanels, DisableObjectaHidesItselfAfterTwoAndAHalfSeconds) {
  TestWorld w(false);
  w.loadJson(R"({"objects": [{"name": "Hint", "components": [{"type": "DisableObjecta"}]}]})");
  engine::Object* hint = w.scene().find("Hint");
  // 2.45 s and then 2.55 s enclose the 2.5 s limit from both sides.
  w.run(2.45);
  EXPECT_TRUE(hint->activeSelf());
  w.run(0.1);
  EXPECT_FALSE(hint->activeSelf());
  // Shown again at once: the tail of requests from its first showing hides it early.
  hint->setActive(true);
  // One second is well short of a new 2.5 s wait, so only requests made during the first showing
  // can have hidden it.
  w.run(1.0);
  EXPECT_FALSE(hint->activeSelf());
}

// The texts are compared with their trailing spaces, which belong to the wording and differ
// between the two languages.
TEST(RacePanels, TheLoadingPanelCyclesItsDotsAndRefillsItsBar) {
  struct Case {
    int language;
    const char* dots[3];
  } cases[] = {{0, {"Loading . .  ", "Loading . . .", "Loading .    "}},
               {1, {"加载 . .  ", "加载 . . . ", "加载 .  "}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    TestWorld w(false);
    w.storage().setInt(state::kLanguageSet, c.language);
    w.loadJson(R"({"objects": [{"name": "Loading", "components": [
        {"type": "levelLoadingMenuStart", "sliderboatimag": "Loading/Bar", "loadingTxt": "Loading/Text"}],
        "children": [{"name": "Bar", "components": [{"type": "Slider"}]},
                     {"name": "Text", "components": [{"type": "Text"}]}]}]})");
    auto* panel = w.scene().findObjectOfType<zelkar::levelLoadingMenuStart>();
    auto* bar = w.scene().find("Loading/Bar")->getComponent<engine::Slider>();
    // Ticks every 0.07 s from the first frame: record the text after each tick.
    std::vector<std::string> seen;
    for (int tick = 0; tick < 9; ++tick) {
      panel->a();
      seen.push_back(textAt(w, "Loading/Text"));
    }
    // The index is one less than the tick: the text is blank after tick 2, has two dots after
    // ticks 3 and 5, three after tick 6 and one after tick 9.
    EXPECT_EQ(seen[1], "");
    EXPECT_EQ(seen[2], c.dots[0]);
    EXPECT_EQ(seen[4], c.dots[0]);
    EXPECT_EQ(seen[5], c.dots[1]);
    EXPECT_EQ(seen[8], c.dots[2]);
    EXPECT_EQ(panel->n, 0) << "the cycle starts over after the one-dot text";
    // Each tick adds a hundredth to the bar, so nine make 0.09.
    EXPECT_NEAR(bar->value(), 0.09f, 1e-4f);
  }
}

// At 0.07 s a tick and a hundredth per tick, 3.5 s is 50 ticks and half the bar, and 7 s fills it.
TEST(RacePanels, TheLoadingBarFillsInSevenSecondsAndStartsOver) {
  TestWorld w(false);
  w.loadJson(R"({"objects": [{"name": "Loading", "components": [
      {"type": "levelLoadingMenuStart", "sliderboatimag": "Loading/Bar", "loadingTxt": "Loading/Text"}],
      "children": [{"name": "Bar", "components": [{"type": "Slider"}]},
                   {"name": "Text", "components": [{"type": "Text"}]}]}]})");
  auto* bar = w.scene().find("Loading/Bar")->getComponent<engine::Slider>();
  w.run(3.5);
  EXPECT_NEAR(bar->value(), 0.5f, 0.02f);
  w.run(3.6);
  EXPECT_FLOAT_EQ(bar->value(), 1.0f) << "full after 100 ticks";
  // This brings the time to 8.1 s, just before the restart at about 8.2 s (7 s to fill and 1.2 s
  // full).
  w.run(1.0);
  EXPECT_FLOAT_EQ(bar->value(), 1.0f) << "stays full until it starts over";
  // At 8.6 s the bar has been refilling for about 0.4 s, which is five or six ticks and so below
  // 0.1.
  w.run(0.5);
  EXPECT_LT(bar->value(), 0.1f) << "1.2 s after filling up it empties and fills again";

  // Shown again without being stopped: one more repeating tick, twice the pace.
  engine::Object* panel = w.scene().find("Loading");
  // Hiding the panel does not end its ticking, so showing it again adds a second series on top of
  // the first.
  panel->setActive(false);
  panel->setActive(true);
  bar->setValue(0);
  // 1.4 s is 20 ticks for each of the two series: 40 hundredths, where a single one would reach
  // 0.2.
  w.run(1.4);
  EXPECT_NEAR(bar->value(), 0.4f, 0.02f);
}
