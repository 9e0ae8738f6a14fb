// The shipped menu scene as content: the build list, every handler a player can reach
// bound to a button, every field of the controller set, covers over their buttons.
#include "engine/core/Reflect.h"
#include "menu/LevelLockCheck.h"
#include "menu/MenuWorld.h"
#include "state/Keys.h"

#include <set>

namespace {

using zelkar::MainMenuBoatVavarir;
using zktest::MenuWorld;
using zktest::panel;

// Each level's index equals its number because the menu takes index 0. The size is asserted first
// so that list[12] exists, and further entries after the levels are allowed.
TEST(MenuContent, TheBuildListStartsWithTheMenuAndTheTwelveLevels) {
  MenuWorld w;
  const auto& list = w.engine().buildList();
  ASSERT_GE(list.size(), 13u);
  EXPECT_EQ(list[0], "Menu");
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(list[n], "Level" + std::to_string(n));
}

TEST(MenuContent, EveryHandlerAPlayerUsesIsBoundToAButton) {
  MenuWorld w;
  w.startMenu();
  std::vector<engine::Button*> buttons;
  // Inactive buttons are included because most panels are closed when the menu starts.
  w.scene().findObjectsOfType<engine::Button>(buttons, /*includeInactive=*/true);
  // Called by the scheduler, the ad SDK or nobody: no button of their own.
  const std::set<std::string> notButtons = {"DelayStartLevel", "FalseStartLoading", "RequestRewardBasedVideo",
                                            "HandleRewardBasedVideoRewarded", "HandleRewardBasedVideoClosed", "ads",
                                            "gameurl"};
  const engine::TypeInfo* t = engine::Registry::instance().find("MainMenuBoatVavarir");
  ASSERT_NE(t, nullptr);
  // Counts the handlers that were looked up. Added to the seven names left out it must give the
  // number of operations, which catches a stale name in that set: if one matched nothing, only six
  // would be skipped and the sum would be one too high.
  int checked = 0;
  for (const engine::OpInfo& op : t->ops) {
    if (notButtons.count(op.name.str())) continue;
    bool bound = false;
    for (engine::Button* b : buttons) bound = bound || b->bound("MainMenuBoatVavarir", op.name);
    EXPECT_TRUE(bound) << op.name.str() << " has no button";
    ++checked;
  }
  // Every name left out above is one of the controller's operations.
  EXPECT_EQ(checked + notButtons.size(), t->ops.size());
}

TEST(MenuContent, EveryObjectFieldOfTheControllerIsSet) {
  MenuWorld w;
  w.startMenu();
  MainMenuBoatVavarir& m = w.menu();
  const engine::TypeInfo* t = m.type();
  // Walks the reflected fields, so a new object field is covered without a change here. Values of
  // another kind pass unchecked, and the lines after the loop name further fields directly.
  for (const engine::FieldInfo& f : t->fields) {
    engine::Value v = f.get(&m);
    if (v.kind == engine::ValueKind::Object) {
      EXPECT_NE(v.obj.get(), nullptr) << f.name;
    }
  }
  EXPECT_EQ(m.ControlBtns.size(), 2u);
  EXPECT_EQ(m.Clr.size(), 2u);
  EXPECT_NE(m.btn_click, nullptr);
  for (auto* paint : {&m.SpeederMatObj1, &m.SpeederMatObj4, &m.RocketMatObj2, &m.RacerMatObj3}) EXPECT_NE(*paint, nullptr);
  EXPECT_EQ(m.ResourceName2, "RocketBoat");
  EXPECT_EQ(m.ResourceName3, "RacerBoat");
  // The race loads the boat by these names.
  for (const std::string* name : {&m.ResourceName1, &m.ResourceName2, &m.ResourceName3})
    EXPECT_NE(w.engine().assets().templ("PlayerVehicles/" + *name), nullptr) << *name;
}

// No key is stored, so all eleven covers of each set are shown. The panel under test has to be
// active before its buttons can be hit.
TEST(MenuContent, EveryShownCoverIsWhatAPressOnItsLevelButtonHits) {
  MenuWorld w;
  w.answeredFirstQuestions();
  w.startMenu();
  const char* panels[] = {"EasyRaceSelectionPanel", "MediumRaceSelectionPanel", "HardRaceSelectionPanel"};
  for (const char* p : panels) {
    w.menu().showNavigationPanel(nullptr);
    w.find(panel(p))->setActive(true);
    for (int level = 2; level <= 12; ++level) {
      engine::Object* button = w.find(panel(std::string(p) + "/Levels/Level" + std::to_string(level)));
      engine::Object* cover = w.find(panel(std::string(p) + "/Levels/Lock" + std::to_string(level)));
      // x and y are the corner, z and w the width and height, so the point tested is the button's
      // centre: x 100 with width 40 gives 120.
      engine::Vec4 r = engine::screenRectOf(*button, w.engine().ui().screenSize);
      engine::Object* hit = w.engine().ui().hit({r.x + r.z * 0.5f, r.y + r.w * 0.5f});
      ASSERT_NE(hit, nullptr);
      // The topmost object may be the cover itself or something inside it; both count as covered.
      EXPECT_TRUE(hit == cover || cover->isAncestorOf(hit)) << p << " level " << level << " hits " << hit->path();
      // The hit shows what lies on top, this shows who would get the press: nobody, so the cover
      // swallows it and does not pass it on to the level button.
      EXPECT_EQ(w.engine().ui().pressTarget({r.x + r.z * 0.5f, r.y + r.w * 0.5f}), nullptr) << p << " level " << level;
    }
  }
}

}  // namespace
