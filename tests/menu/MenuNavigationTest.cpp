// The menu's road through its panels: every navigation handler sets the seven navigation
// panels absolutely, writes its choice, plays the click and asks for the selection
// interstitial exactly as its row says; the rules counters, the back key and the exit
// panel, and the level load read when it runs.
#include "engine/core/Reflect.h"
#include "menu/MenuWorld.h"
#include "state/Keys.h"

#include <functional>
#include <optional>

namespace {

using zelkar::MainMenuBoatVavarir;
using zktest::MenuWorld;
using zktest::panel;

// Calls menu handlers by registered name or directly, then reads back the panels, saved values,
// counters, clicks and interstitials. Each test builds its own MenuWorld and runs startMenu()
// before touching the menu, so nothing carries over between tests. One table puts the panel
// handlers through a shared set of checks, while the counters, the exit panel and the delayed
// level load have scenarios of their own. The delayed-load tests step time with run(), because a
// level press changes the scene only seconds later.
const char* const kNavigationPanels[] = {"MenuPanel",           "RaceModesPanel",         "RaceRulesPanel",
                                         "RaceDifficultyPanel", "EasyRaceSelectionPanel", "MediumRaceSelectionPanel",
                                         "HardRaceSelectionPanel"};

// Folds the panel states into one string, so a single comparison catches a wrong panel as well as
// a leftover one: MenuPanel and HardRaceSelectionPanel shown together give "several".
std::string shownPanel(MenuWorld& w) {
  std::string shown;
  for (const char* p : kNavigationPanels)
    if (w.active(panel(p))) shown = shown.empty() ? p : "several";
  return shown;
}

// Goes through the registry, so a handler missing there fails even if the method exists.
// ASSERT_TRUE leaves only call(); the calling test carries on.
void call(MenuWorld& w, const char* op) {
  ASSERT_TRUE(engine::Registry::call(w.menu(), engine::OpName(op))) << op << " is not registered";
}

// An empty optional expects the value to be the same as before the call: 7 for both saved choices,
// 0 for laps and racers, and 9, 2 and 4 for the three counters.
struct Row {
  const char* op;
  const char* shows;  // "" none
  std::optional<int> raceTypeDb, difficultyDb, lapNoDb, aiRacerNoDb;
  std::optional<int> raceTypeCounter, difficultyCounter, levelLoadCounter;
  int clicks;
  int interstitials;
  std::function<void(MenuWorld&)> more;
};

TEST(MenuNavigation, EveryHandlerFollowsItsRow) {
  auto garageOpen = [](MenuWorld& w) {
    EXPECT_TRUE(w.active(panel("BoatSelectionPanel")));
    EXPECT_FALSE(w.active("MenuCamera"));
    EXPECT_TRUE(w.active("BoatSelectionCamera"));
  };
  auto garageClosed = [](MenuWorld& w) {
    EXPECT_FALSE(w.active(panel("BoatSelectionPanel")));
    EXPECT_TRUE(w.active("MenuCamera"));
    EXPECT_FALSE(w.active("BoatSelectionCamera"));
  };
  // CircuitRace_Click, for example, must show RaceRulesPanel, save race type 0, set
  // RaceTypeCounter to 1, click once and ask for one interstitial. Choosing a type or difficulty
  // sets the counter one above the saved value. RaceRulesNext_Click saves 3 and 5, the counters'
  // values at start.
  const Row rows[] = {
      {"Play_Click", "RaceModesPanel", {}, {}, {}, {}, {}, {}, {}, 0, 0, {}},
      {"Garage_Click", "", {}, {}, {}, {}, {}, {}, {}, 0, 1, garageOpen},
      {"Option_Click", "", {}, {}, {}, {}, {}, {}, {}, 0, 0,
       [](MenuWorld& w) { EXPECT_TRUE(w.active(panel("OptionPanel"))); }},
      {"CircuitRace_Click", "RaceRulesPanel", 0, {}, {}, {}, 1, {}, {}, 1, 1, {}},
      {"CheckPointRace_Click", "RaceRulesPanel", 1, {}, {}, {}, 2, {}, {}, 1, 1, {}},
      {"LapKockoutRace_Click", "RaceRulesPanel", 2, {}, {}, {}, 3, {}, {}, 1, 1, {}},
      {"RaceTypeBack_Click", "MenuPanel", 0, {}, {}, {}, 0, {}, {}, 1, 1, {}},
      {"RaceRulesNext_Click", "RaceDifficultyPanel", {}, {}, 3, 5, {}, {}, {}, 1, 0, {}},
      {"RaceRulesBack_Click", "RaceModesPanel", {}, {}, {}, {}, {}, {}, {}, 1, 0, {}},
      {"EasyDifficulty_Click", "EasyRaceSelectionPanel", {}, 0, {}, {}, {}, 1, {}, 1, 1, {}},
      {"MediumDifficulty_Click", "MediumRaceSelectionPanel", {}, 1, {}, {}, {}, 2, {}, 1, 1, {}},
      {"HardDifficulty_Click", "HardRaceSelectionPanel", {}, 2, {}, {}, {}, 3, {}, 1, 1, {}},
      {"RaceDifficultyBack_Click", "RaceRulesPanel", {}, 0, {}, {}, {}, 0, {}, 1, 1, {}},
      // Back from a level panel: the saved difficulty goes back, the counter stays.
      {"CircuitRaceBack_Click", "RaceDifficultyPanel", {}, 0, {}, {}, {}, 2, 0, 1, 1, {}},
      {"OptionBack_Click", "MenuPanel", {}, {}, {}, {}, {}, {}, {}, 1, 0,
       [](MenuWorld& w) { EXPECT_FALSE(w.active(panel("OptionPanel"))); }},
      {"ShowAchivementBtn_Click", "", {}, {}, {}, {}, {}, {}, {}, 1, 0,
       [](MenuWorld& w) {
         EXPECT_TRUE(w.active(panel("AchievemntPanel")));
         EXPECT_FALSE(w.active(panel("OptionPanel")));
       }},
      {"AchivementBackBtn_Click", "MenuPanel", {}, {}, {}, {}, {}, {}, {}, 1, 0,
       [](MenuWorld& w) {
         EXPECT_FALSE(w.active(panel("AchievemntPanel")));
         EXPECT_FALSE(w.active(panel("OptionPanel")));
       }},
      {"BoatSelect_Click", "MenuPanel", {}, {}, {}, {}, {}, {}, {}, 1, 0, garageClosed},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.op);
    MenuWorld w;
    w.startMenu();
    engine::Storage& s = w.storage();
    // A state the handler must overwrite: foreign values and two navigation panels shown.
    s.setInt(state::kRaceTypeDb, 7);
    s.setInt(state::kDifficultyDb, 7);
    MainMenuBoatVavarir& m = w.menu();
    m.RaceTypeCounter = 9;
    m.DifficultyCounter = 2;
    m.LevelLoadCounter = 4;
    // MenuPanel is already up after start. A handler that hid only that one would leave this panel
    // showing too.
    w.find(panel("HardRaceSelectionPanel"))->setActive(true);
    w.find(panel("OptionPanel"))->setActive(true);
    w.find(panel("AchievemntPanel"))->setActive(true);
    if (std::string(r.op) == "BoatSelect_Click") m.Garage_Click();
    // Counted after the garage was opened, since Garage_Click asks for an interstitial of its own
    // and the BoatSelect_Click row expects none.
    const int clicksBefore = w.clicks(), adsBefore = w.interstitials;

    call(w, r.op);

    EXPECT_EQ(shownPanel(w), r.shows);
    EXPECT_EQ(s.getInt(state::kRaceTypeDb), r.raceTypeDb.value_or(7));
    EXPECT_EQ(s.getInt(state::kDifficultyDb), r.difficultyDb.value_or(7));
    EXPECT_EQ(s.getInt(state::kLapNoDb), r.lapNoDb.value_or(0));
    EXPECT_EQ(s.getInt(state::kAiRacerNoDb), r.aiRacerNoDb.value_or(0));
    EXPECT_EQ(m.RaceTypeCounter, r.raceTypeCounter.value_or(9));
    EXPECT_EQ(m.DifficultyCounter, r.difficultyCounter.value_or(2));
    EXPECT_EQ(m.LevelLoadCounter, r.levelLoadCounter.value_or(4));
    EXPECT_EQ(w.clicks() - clicksBefore, r.clicks);
    EXPECT_EQ(w.interstitials - adsBefore, r.interstitials);
    if (r.more) r.more(w);
  }
}

TEST(MenuNavigation, TheLeaderboardButtonDoesNothing) {
  MenuWorld w;
  w.startMenu();
  call(w, "ShowLeaderBoardBtn_Click");
  EXPECT_EQ(shownPanel(w), "MenuPanel");
  EXPECT_EQ(w.clicks(), 0);
}

TEST(MenuNavigation, WithSoundOffNoHandlerClicks) {
  MenuWorld w;
  w.storage().setString(state::kSoundStatus, "False");
  w.startMenu();
  // No frame runs between these calls, so the load that Level_1_Click delays cannot replace the
  // menu halfway through the list.
  for (const char* op : {"CircuitRace_Click", "RaceRulesNext_Click", "EasyDifficulty_Click", "LapPlus_Click",
                         "BoatSelectPlus_Click", "Level_1_Click", "OptionBack_Click"})
    call(w, op);
  EXPECT_EQ(w.clicks(), 0);
}

// A press moves the counter by one and then holds it within 1 to 5. The label changes in the same
// call, with no frame run, and the click plays even when the counter is already at its limit.
TEST(MenuNavigation, TheRulesCountersStopAtOneAndFive) {
  struct Case {
    const char* op;
    int start;
    int after;
    bool laps;
  } cases[] = {{"LapPlus_Click", 5, 5, true},      {"LapPlus_Click", 4, 5, true},    {"LapPlus_Click", 1, 2, true},
               {"LapMinus_Click", 1, 1, true},     {"LapMinus_Click", 2, 1, true},   {"LapMinus_Click", 5, 4, true},
               {"AiRacerPlus_Click", 5, 5, false}, {"AiRacerPlus_Click", 3, 4, false},
               {"AiRacerMinus_Click", 1, 1, false}, {"AiRacerMinus_Click", 5, 4, false},
               // Out of range values set by content come back into the range, never wrap.
               {"LapPlus_Click", 9, 5, true},      {"LapMinus_Click", -3, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.op) + " from " + std::to_string(c.start));
    MenuWorld w;
    w.startMenu();
    int& counter = c.laps ? w.menu().LapCounter : w.menu().AIRacerCounter;
    counter = c.start;
    call(w, c.op);
    EXPECT_EQ(counter, c.after);
    EXPECT_EQ(w.text(panel(c.laps ? "RaceRulesPanel/Rules/Laps/LapText" : "RaceRulesPanel/Rules/Racers/AiRacerText")),
              std::to_string(c.after));
    EXPECT_EQ(w.clicks(), 1);
  }
}

// Start gives 3 laps and 5 racers, so one minus leaves 2 and two leave 3. The 0 read before Next
// shows that the minus buttons change only the menu's counters.
TEST(MenuNavigation, TheRulesReachTheSavedStateOnlyThroughNext) {
  MenuWorld w;
  w.startMenu();
  MainMenuBoatVavarir& m = w.menu();
  m.LapMinus_Click();
  m.AiRacerMinus_Click();
  m.AiRacerMinus_Click();
  EXPECT_EQ(w.storage().getInt(state::kLapNoDb), 0);
  m.RaceRulesNext_Click();
  EXPECT_EQ(w.storage().getInt(state::kLapNoDb), 2);
  EXPECT_EQ(w.storage().getInt(state::kAiRacerNoDb), 3);
}

// adCounter works as a latch. The first press opens ExitScr, asks for an interstitial and raises
// it to 1; the next two ask for nothing. No() sets it back to 0, so the fourth press asks again
// and the total becomes 2.
TEST(MenuNavigation, TheBackKeyAsksForOneInterstitialPerExitQuestion) {
  MenuWorld w;
  w.startMenu();
  w.backKey();
  w.backKey();
  w.backKey();
  EXPECT_EQ(w.interstitials, 1);
  EXPECT_TRUE(w.active(panel("ExitScr")));
  EXPECT_EQ(w.menu().adCounter, 1);

  w.menu().No();
  EXPECT_FALSE(w.active(panel("ExitScr")));
  EXPECT_EQ(w.menu().adCounter, 0);

  w.backKey();
  EXPECT_EQ(w.interstitials, 2);
  EXPECT_TRUE(w.active(panel("ExitScr")));
  EXPECT_FALSE(w.services->device.quitRequested());
  w.menu().Yes();
  EXPECT_TRUE(w.services->device.quitRequested());
}

// Clicks the Button components instead of calling Yes() and No(), so the scene's bindings are
// tested. No closes the panel, hence the second back key.
TEST(MenuNavigation, TheExitPanelsButtonsAreBoundToYesAndNo) {
  MenuWorld w;
  w.startMenu();
  w.backKey();
  w.find(panel("ExitScr/Card/No"))->getComponent<engine::Button>()->click();
  EXPECT_FALSE(w.active(panel("ExitScr")));
  w.backKey();
  w.find(panel("ExitScr/Card/Yes"))->getComponent<engine::Button>()->click();
  EXPECT_TRUE(w.services->device.quitRequested());
}

// The first press starts the delay without fixing the target. The second press comes at 2.0 s, the
// menu is still up at 4.9 s, and by 5.1 s the load has run with the number current at that moment,
// 5 instead of 3.
TEST(MenuNavigation, TheLevelToLoadIsReadWhenTheDelayedLoadRuns) {
  MenuWorld w;
  w.startMenu();
  MainMenuBoatVavarir& m = w.menu();
  m.EasyDifficulty_Click();
  m.Level_3_Click();
  EXPECT_TRUE(w.active(panel("LoadingPanel")));
  EXPECT_TRUE(w.active(panel("EasyRaceSelectionPanel")));  // left under the loading panel
  w.run(2.0);
  m.Level_5_Click();
  w.run(2.9);
  EXPECT_EQ(w.scene().name(), "Menu");
  w.run(0.2);  // five seconds after the first press
  EXPECT_EQ(w.scene().name(), "Level5");
  EXPECT_EQ(w.scene().buildIndex(), 5);
  EXPECT_FALSE(w.engine().lastLoadError().has_value());
}

// Going back does not cancel the pending load. It sets LevelLoadCounter to 0, the menu's own build
// index, so once 1.0 + 4.1 s have passed the five-second delay the menu is loaded over itself.
TEST(MenuNavigation, BackFromTheLevelPanelWithinTheDelayLoadsTheMenuAgain) {
  MenuWorld w;
  w.startMenu();
  w.menu().HardDifficulty_Click();
  w.menu().Level_2_Click();
  w.run(1.0);
  w.menu().CircuitRaceBack_Click();
  EXPECT_EQ(w.storage().getInt(state::kDifficultyDb), 0);
  EXPECT_EQ(w.menu().DifficultyCounter, 3);
  w.run(4.1);
  // The scene was Menu with index 0 all along, so these two checks hold without a load as well;
  // the hidden loading panel below is what shows that a reload took place.
  EXPECT_EQ(w.scene().name(), "Menu");
  EXPECT_EQ(w.scene().buildIndex(), 0);
  // A fresh menu: its loading panel is hidden again and nothing is pending.
  EXPECT_FALSE(w.active(panel("LoadingPanel")));
  EXPECT_EQ(w.menu().LevelLoadCounter, 0);
}

}  // namespace
