// The menu scene's creation and start-up: first start with nothing saved, the name asked
// once and replaced by "Zandor" at every start, the "Next" hand-over, the language flag,
// the privacy panel and the settings written back at start.
#include "menu/MenuWorld.h"
#include "state/Keys.h"

namespace {

using zktest::MenuWorld;
using zktest::panel;

// Starts the menu scene from chosen saved values and device states, then checks what start leaves
// on screen and in storage. A test that needs an earlier state sets it on the MenuWorld first,
// because startMenu() loads the scene and runs its first frame in one go. Calling startMenu()
// again in the same world keeps the storage and plays the part of the next start, which is how
// one-time behaviour is checked.
const char* const kNavigationPanels[] = {"MenuPanel",           "RaceModesPanel",         "RaceRulesPanel",
                                         "RaceDifficultyPanel", "EasyRaceSelectionPanel", "MediumRaceSelectionPanel",
                                         "HardRaceSelectionPanel"};

/// The one navigation panel shown, or "" when none is (or "several" when more are).
std::string shownPanel(MenuWorld& w) {
  std::string shown;
  for (const char* p : kNavigationPanels)
    if (w.active(panel(p))) shown = shown.empty() ? p : "several";
  return shown;
}

TEST(MenuStart, AFirstStartShowsPrivacyAndNameAndWritesTheDefaults) {
  MenuWorld w;
  w.startMenu();
  engine::Storage& s = w.storage();
  EXPECT_EQ(shownPanel(w), "MenuPanel");
  EXPECT_FALSE(w.active(panel("BoatSelectionPanel")));
  EXPECT_FALSE(w.active(panel("OptionPanel")));
  EXPECT_TRUE(w.active(panel("PrivacyPolicy")));
  EXPECT_EQ(s.getInt(state::kPrivacyShow), 1);
  EXPECT_TRUE(w.active(panel("PlayerNamePanel")));
  EXPECT_EQ(s.getString(state::kPlayerName), "Zandor");
  EXPECT_EQ(s.getString(state::kPlayerVehicle), w.menu().ResourceName1);
  EXPECT_EQ(w.menu().ResourceName1, "SpeederBoat");
  EXPECT_EQ(s.getString(state::kSoundStatus), "True");
  EXPECT_EQ(s.getString(state::kVibration), "True");
  EXPECT_GE(w.flushes(), 2);  // both settings reach the disk at once
  EXPECT_EQ(w.text(panel("TopBar/CashBox/CashText")), "Cash: 0");
  EXPECT_EQ(w.text(panel("RaceRulesPanel/Rules/Laps/LapText")), "3");
  EXPECT_EQ(w.text(panel("RaceRulesPanel/Rules/Racers/AiRacerText")), "5");
  // The options panel is hidden, but its switches already show the restored settings.
  EXPECT_TRUE(w.find(panel("OptionPanel/Settings/Sound/SondONBtn"))->activeSelf());
  // activeSelf() reads the switch's own state. w.active() also depends on the parents, so under
  // the hidden options panel it would be false for either face and prove nothing.
  EXPECT_FALSE(w.find(panel("OptionPanel/Settings/Sound/SondOffBtn"))->activeSelf());
  EXPECT_TRUE(w.find(panel("OptionPanel/Settings/Vibration/VibrationONBtn"))->activeSelf());
  EXPECT_TRUE(w.find("BackgroundMusic")->activeInHierarchy());
  EXPECT_TRUE(w.find("BackgroundMusic")->getComponent<engine::AudioSource>()->isPlaying());
  EXPECT_TRUE(w.active("MenuCamera"));
  EXPECT_FALSE(w.active("BoatSelectionCamera"));
  EXPECT_EQ(w.clicks(), 0);
}

// A saved 0, which is also what a missing key reads as, shows the panel and becomes 1. A saved 1
// hides it, and a 2 changes neither the panel nor the value.
TEST(MenuStart, ThePrivacyPanelShowsOnlyWhileItWasNeverShown) {
  struct Case {
    int saved;
    bool shown;
    int after;
  } cases[] = {{0, true, 1}, {1, false, 1}, {2, true, 2}};  // 2: left as the scene has it (shown)
  for (const Case& c : cases) {
    MenuWorld w;
    w.storage().setInt(state::kPrivacyShow, c.saved);
    w.startMenu();
    EXPECT_EQ(w.active(panel("PrivacyPolicy")), c.shown) << c.saved;
    EXPECT_EQ(w.storage().getInt(state::kPrivacyShow), c.after) << c.saved;
  }
}

// The two saved items part ways at the second start: kSetPlayerName stays 1 and keeps the panel
// hidden, while kPlayerName is overwritten although the player typed "Mara".
TEST(MenuStart, TheConfirmedNameIsReplacedByZandorAtTheNextStartAndThePanelStaysAway) {
  MenuWorld w;
  w.startMenu();
  w.find(panel("PlayerNamePanel/Card/EnterPlyerName"))->getComponent<engine::InputField>()->setText("Mara");
  w.menu().StartBtn_Click();
  EXPECT_EQ(w.storage().getString(state::kPlayerName), "Mara");
  EXPECT_EQ(w.storage().getInt(state::kSetPlayerName), 1);
  EXPECT_FALSE(w.active(panel("PlayerNamePanel")));
  EXPECT_EQ(w.clicks(), 1);

  w.startMenu();
  EXPECT_EQ(w.storage().getString(state::kPlayerName), "Zandor");
  EXPECT_FALSE(w.active(panel("PlayerNamePanel")));
}

// Only a wholly empty field falls back to "Player". Three spaces are stored as three spaces, so
// nothing is trimmed, and non-ASCII text comes back unchanged.
TEST(MenuStart, TheNameIsStoredAsTypedAndNothingBecomesPlayer) {
  struct Case {
    const char* typed;
    const char* stored;
  } cases[] = {{"", "Player"}, {"   ", "   "}, {"Ölaf 李", "Ölaf 李"}};
  for (const Case& c : cases) {
    MenuWorld w;
    w.startMenu();
    w.find(panel("PlayerNamePanel/Card/EnterPlyerName"))->getComponent<engine::InputField>()->setText(c.typed);
    w.menu().StartBtn_Click();
    EXPECT_EQ(w.storage().getString(state::kPlayerName), c.stored) << '"' << c.typed << '"';
  }
}

// kNext works once: the first start uses up the 1 and writes 0, so the second start opens
// MenuPanel again. The panel opens with no click and no interstitial.
TEST(MenuStart, NextOpensTheRaceTypePanelOnceAndIsCleared) {
  MenuWorld w;
  w.storage().setInt(state::kNext, 1);
  w.startMenu();
  EXPECT_EQ(shownPanel(w), "RaceModesPanel");
  EXPECT_EQ(w.storage().getInt(state::kNext), 0);
  EXPECT_EQ(w.menu().RaceTypeCounter, 0);
  EXPECT_EQ(w.menu().LevelLoadCounter, 0);
  EXPECT_EQ(w.clicks(), 0);
  EXPECT_EQ(w.interstitials, 0);

  w.startMenu();
  EXPECT_EQ(shownPanel(w), "MenuPanel");
}

// The codes 5, 7, 39 and 42 sit right beside the accepted 6, 40 and 41, so a match widened by one
// in either direction fails.
TEST(MenuStart, TheLanguageFlagIsSetForTheThreeChineseCodesOnly) {
  struct Case {
    int code;
    int flag;
  } cases[] = {{6, 1}, {40, 1}, {41, 1}, {10, 0}, {0, 0}, {5, 0}, {7, 0}, {39, 0}, {42, 0}, {63, 0}, {64, 0}, {70, 0}, {-1, 0}};
  for (const Case& c : cases) {
    MenuWorld w;
    w.services->device.setSystemLanguage(c.code);
    // Plants the opposite of the expected flag, 0 for code 6 and 1 for code 10, so a start that
    // leaves the old value in place fails.
    w.storage().setInt(state::kLanguageSet, 1 - c.flag);  // recomputed at every start
    w.startMenu();
    EXPECT_EQ(w.storage().getInt(state::kLanguageSet), c.flag) << "language code " << c.code;
    EXPECT_EQ(zelkar::MainMenuBoatVavarir::SL, c.code);
  }
}

TEST(MenuStart, TheRaceExitMarkerIsPutBack) {
  MenuWorld w;
  w.storage().setInt(state::kExit, 1);
  w.startMenu();
  EXPECT_EQ(w.storage().getInt(state::kExit), 0);
}

// Both stops are set before the scene loads, as a race left while paused would hand them over.
TEST(MenuStart, StartLiftsTheRaceClockStopAndTheSoundPause) {
  MenuWorld w;
  w.engine().time().timeScale = 0;
  w.services->audio.setPaused(true);
  w.startMenu();
  EXPECT_EQ(w.engine().time().timeScale, 1.0f);
  EXPECT_FALSE(w.services->audio.paused());
}

TEST(MenuStart, TheBusyIndicatorStopsSevenSecondsAfterStart) {
  MenuWorld w;
  w.services->device.startBusyIndicator();  // the race starts it before it loads the menu
  w.startMenu();
  // The two steps bracket the limit: still shown at 6.9 s, gone by 7.1 s.
  w.run(6.9);
  EXPECT_TRUE(w.services->device.busyIndicatorShown());
  w.run(0.2);
  EXPECT_FALSE(w.services->device.busyIndicatorShown());
}

// The second half changes storage directly and runs one frame, which shows that the label is
// refreshed while the menu runs and not just at start. A negative amount keeps its sign.
TEST(MenuStart, TheCashLabelFollowsTheSavedCashWithinAFrame) {
  MenuWorld w;
  w.storage().setInt(state::kCashDB, 1234);
  w.startMenu();
  EXPECT_EQ(w.text(panel("TopBar/CashBox/CashText")), "Cash: 1234");
  w.storage().setInt(state::kCashDB, -20);
  w.frames(1);
  EXPECT_EQ(w.text(panel("TopBar/CashBox/CashText")), "Cash: -20");
}

// Counterpart of the first start, where the missing value is filled with ResourceName1.
TEST(MenuStart, AChosenBoatIsKeptAndOnlyAnEmptyOneIsFilledIn) {
  MenuWorld w;
  w.storage().setString(state::kPlayerVehicle, "RacerBoat");
  w.startMenu();
  EXPECT_EQ(w.storage().getString(state::kPlayerVehicle), "RacerBoat");
}

}  // namespace
