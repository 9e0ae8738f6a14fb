// Level buttons, their lock covers and the three awards: the 11/12 gate per difficulty,
// covers shown unless the key holds exactly 1, a shown cover taking the player's press,
// and the awards counting the ten levels play can open (never level 8).
#include "menu/LevelLockCheck.h"
#include "menu/MenuWorld.h"
#include "state/Keys.h"

namespace {

using zelkar::MainMenuBoatVavarir;
using zktest::MenuWorld;
using zktest::panel;

// Indexed by the set number that state::unlockedLevelKey and LevelLockCheck::cover also take: 0
// easy, 1 medium, 2 hard. The controller's DifficultyCounter is one higher, 1 to 3, with 0 for no
// choice, so the two must not be mixed.
const char* const kSetPanels[] = {"EasyRaceSelectionPanel", "MediumRaceSelectionPanel", "HardRaceSelectionPanel"};

// Meant for levels 2 to 12, since level 1 has no cover. The level is not checked here.
std::string coverPath(int difficulty, int level) {
  return panel(std::string(kSetPanels[difficulty]) + "/Levels/Lock" + std::to_string(level));
}

// Writes 1 to ten keys, levels 2 to 7 and 9 to 12, or to eleven with level 8. The key lookup is
// dereferenced at once, so the difficulty has to be 0, 1 or 2.
void openAll(engine::Storage& s, int difficulty, bool withLevel8 = false) {
  for (int level = 2; level <= 12; ++level)
    if (level != 8 || withLevel8) s.setInt(*state::unlockedLevelKey(difficulty, level), 1);
}

// The level covers are checked by their own flag because their panels are closed at this point.
// The award covers are checked with active(), so the achievement panel has to be opened first.
TEST(Levels, WithNoSavedStateEveryCoverAndEveryAwardCoverShows) {
  MenuWorld w;
  w.startMenu();
  for (int d = 0; d < 3; ++d)
    for (int level = 2; level <= 12; ++level) EXPECT_TRUE(w.find(coverPath(d, level))->activeSelf()) << d << " " << level;
  w.menu().ShowAchivementBtn_Click();
  for (const char* award : {"ProfessionalLock", "ExpertLock", "LegendaryLock"})
    EXPECT_TRUE(w.active(panel(std::string("AchievemntPanel/Awards/") + award))) << award;
}

// The values 2, 0 and -1 all leave the cover in place, so the check is for equality with 1, not
// for a nonzero or positive number. Level 8 has a key and a cover like its neighbours, even though
// the awards skip it.
TEST(Levels, OnlyExactlyOneLiftsACover) {
  struct Case {
    int difficulty;
    int level;
    int value;
    bool covered;
  } cases[] = {{0, 4, 1, false}, {0, 5, 2, true}, {1, 2, 1, false}, {1, 12, -1, true},
               {2, 8, 1, false}, {2, 9, 0, true}, {0, 11, 1, false}};
  MenuWorld w;
  // All cases share one world, as each names a different key; they are written before the menu
  // starts.
  for (const Case& c : cases) w.storage().setInt(*state::unlockedLevelKey(c.difficulty, c.level), c.value);
  w.startMenu();
  for (const Case& c : cases)
    EXPECT_EQ(w.find(coverPath(c.difficulty, c.level))->activeSelf(), c.covered)
        << "set " << c.difficulty << " level " << c.level << " = " << c.value;
  // Only the named key opens: the same level of the other sets stays covered.
  EXPECT_TRUE(w.find(coverPath(1, 4))->activeSelf());
  EXPECT_TRUE(w.find(coverPath(2, 4))->activeSelf());
}

TEST(Levels, ACoversPressNeverReachesItsLevelButton) {
  MenuWorld w;
  // The tests that press through the screen start with this call; those that call the handlers
  // directly do without it.
  w.answeredFirstQuestions();
  w.storage().setInt(state::easyUnlockedLevelKey(4), 1);
  w.storage().setInt(state::easyUnlockedLevelKey(5), 2);
  w.startMenu();
  w.menu().EasyDifficulty_Click();
  w.frames(1);

  // The press goes to a screen position, not to the handler, so whatever lies on top there gets
  // it. The open level 4 below uses the same route and starts, which shows that it was the cover
  // that stopped this one.
  w.tap(panel("EasyRaceSelectionPanel/Levels/Level5"));  // covered (the key holds 2)
  EXPECT_EQ(w.menu().LevelLoadCounter, 0);
  EXPECT_FALSE(w.active(panel("LoadingPanel")));

  w.tap(panel("EasyRaceSelectionPanel/Levels/Level4"));  // open
  EXPECT_EQ(w.menu().LevelLoadCounter, 4);
  EXPECT_TRUE(w.active(panel("LoadingPanel")));
}

TEST(Levels, LevelOneIsNeverCoveredAndStartsFromATap) {
  MenuWorld w;
  w.answeredFirstQuestions();
  w.startMenu();
  w.menu().MediumDifficulty_Click();
  w.tap(panel("MediumRaceSelectionPanel/Levels/Level1"));
  EXPECT_EQ(w.menu().LevelLoadCounter, 1);
}

// No key is stored, so levels 2 to 10 are covered in this world, yet their handlers start the
// level when called directly. For these levels the cover is the only gate, and not even a chosen
// difficulty is required. Levels 11 and 12 also check inside the handler.
TEST(Levels, LevelsOneToTenStartWithoutReadingTheirKey) {
  for (int level = 1; level <= 10; ++level) {
    MenuWorld w;
    w.startMenu();
    w.menu().DifficultyCounter = 0;
    ASSERT_TRUE(engine::Registry::call(w.menu(), engine::OpName("Level_" + std::to_string(level) + "_Click")));
    EXPECT_EQ(w.menu().LevelLoadCounter, level);
    EXPECT_TRUE(w.active(panel("LoadingPanel")));
    EXPECT_EQ(w.clicks(), 1);
  }
}

// DifficultyCounter picks the one key that matters: 1 easy, 2 medium, 3 hard. With only the easy
// key set, level 11 starts at counter 1 and is refused at 2. At counter 0 it is refused even with
// all three keys set, because no difficulty has been chosen.
TEST(Levels, LevelsElevenAndTwelveOpenOnlyWithTheKeyOfTheChosenDifficulty) {
  struct Case {
    int level;
    bool easy, medium, hard;
    int difficultyCounter;
    bool starts;
  } cases[] = {
      {11, true, false, false, 1, true},   {11, true, false, false, 2, false}, {11, true, true, false, 2, true},
      {11, false, false, true, 3, true},   {11, true, true, false, 3, false},  {11, true, true, true, 0, false},
      {12, false, true, false, 2, true},   {12, false, true, false, 1, false}, {12, false, false, false, 3, false},
      {12, true, true, true, 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " difficulty " + std::to_string(c.difficultyCounter));
    MenuWorld w;
    engine::Storage& s = w.storage();
    if (c.easy) s.setInt(state::easyUnlockedLevelKey(c.level), 1);
    if (c.medium) s.setInt(state::mediumUnlockedLevelKey(c.level), 1);
    if (c.hard) s.setInt(state::hardUnlockedLevelKey(c.level), 1);
    w.startMenu();
    MainMenuBoatVavarir& m = w.menu();
    m.DifficultyCounter = c.difficultyCounter;
    // A value that neither button writes, so a refused press is seen to leave the counter alone
    // and not merely to reset it to 0.
    m.LevelLoadCounter = 7;
    if (c.level == 11) m.Level_11_Click();
    else m.Level_12_Click();
    EXPECT_EQ(m.LevelLoadCounter, c.starts ? c.level : 7);
    EXPECT_EQ(w.active(panel("LoadingPanel")), c.starts);
    EXPECT_EQ(w.clicks(), c.starts ? 1 : 0);  // a refused press is silent
    // An accepted press only schedules the start; a refused one must leave nothing pending.
    EXPECT_EQ(m.isInvoking(engine::OpName("DelayStartLevel")), c.starts);
  }
}

// Hard has its ten keys and lifts the legendary cover without level 8. Easy has nine of ten and
// stays covered. Medium also has ten keys at 1, but one of them is level 8 and level 3 holds 2, so
// an award that merely counted ones would open here. Each required level has to be checked by
// itself.
TEST(Levels, AnAwardNeedsTheTenReachableLevelsAndNeverLevelEight) {
  MenuWorld w;
  engine::Storage& s = w.storage();
  openAll(s, 2);                              // hard: 2-7 and 9-12, no level-8 key
  openAll(s, 0);
  s.setInt(state::easyUnlockedLevelKey(12), 0);  // easy: the last one missing
  openAll(s, 1, /*withLevel8=*/true);
  s.setInt(state::mediumUnlockedLevelKey(3), 2);  // medium: one key that is not 1
  w.startMenu();
  w.menu().ShowAchivementBtn_Click();
  EXPECT_FALSE(w.active(panel("AchievemntPanel/Awards/LegendaryLock")));
  EXPECT_TRUE(w.active(panel("AchievemntPanel/Awards/ProfessionalLock")));
  EXPECT_TRUE(w.active(panel("AchievemntPanel/Awards/ExpertLock")));
  // The award does without level 8, but the cover of that level still goes by its own key, which
  // was never written.
  EXPECT_TRUE(w.find(coverPath(2, 8))->activeSelf());  // the hard level-8 cover stays shown
  EXPECT_FALSE(w.find(coverPath(2, 9))->activeSelf());
}

// The keys are written after the menu has started, so the award can only appear if opening the
// panel reads storage again.
TEST(Levels, AwardCoversAreReadWhenThePanelOpensAndOnlyEverLifted) {
  MenuWorld w;
  w.startMenu();
  w.menu().ShowAchivementBtn_Click();
  EXPECT_TRUE(w.active(panel("AchievemntPanel/Awards/ProfessionalLock")));
  w.menu().AchivementBackBtn_Click();
  openAll(w.storage(), 0);
  w.menu().ShowAchivementBtn_Click();
  EXPECT_FALSE(w.active(panel("AchievemntPanel/Awards/ProfessionalLock")));
  // The easy set no longer qualifies, yet the cover stays lifted in this menu: opening the panel
  // can hide an award cover but does not bring it back.
  w.storage().setInt(state::easyUnlockedLevelKey(2), 0);
  w.menu().AchivementBackBtn_Click();
  w.menu().ShowAchivementBtn_Click();
  EXPECT_FALSE(w.active(panel("AchievemntPanel/Awards/ProfessionalLock")));
}

// The names are built from a stem and a level, such as "ELockLevel2", so renaming a field breaks
// this test. Three stems times the eleven levels 2 to 12 give 33.
TEST(Levels, TheLockCheckKnowsThirtyThreeCoversByTheirNames) {
  MenuWorld w;
  w.startMenu();
  auto* locks = w.scene().findObjectOfType<zelkar::LevelLockCheck>();
  ASSERT_NE(locks, nullptr);
  const engine::TypeInfo* t = locks->type();
  int covers = 0;
  for (const char* stem : {"ELockLevel", "MLockLevel", "HLockLevel"})
    for (int level = 2; level <= 12; ++level) {
      const engine::FieldInfo* f = t->field(stem + std::to_string(level));
      ASSERT_NE(f, nullptr) << stem << level;
      // A field that exists but holds no object is not counted, so it shows up as a total below
      // 33.
      if (f->get(locks).obj.get()) ++covers;
    }
  EXPECT_EQ(covers, 33);
  EXPECT_EQ(locks->cover(1, 7), w.find(coverPath(1, 7)));
}

}  // namespace
