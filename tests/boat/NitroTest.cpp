// The nitro gauge and boost, the nitro button's hiding, and the jump boost that entering
// an "inAir" volume starts through the player's input behaviour.
#include "boat/BoatWorld.h"
#include "boat/CheckNosBtn.h"
#include "boat/NOSController.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Ui.h"
#include "race/RaceManager.h"
#include "state/Keys.h"

using zelkar::NOSController;
using zelkar::RaceManager;
using zktest::BoatWorld;

namespace {

constexpr const char* kButton = "VantorCanvas/Controller Buttons/NOSBoat/NOSimage";

/// The race flow's pieces the nitro needs: the race manager (its race-started flag), the
/// nitro button with its radial gauge, the controller itself, and a boat at rest with
/// its flames. `more` is added to the scene.
std::vector<std::string> nitroScene(float initialFill, const std::string& boatComponents = "",
                                    const std::vector<std::string>& more = {}) {
  std::vector<std::string> objects = {
      R"({"name": "RaceManager", "components": [{"type": "RaceManager"}]})",
      R"({"name": "VantorCanvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Controller Buttons", "components": [{"type": "RectTransform"}], "children": [
          {"name": "NOSBoat", "components": [{"type": "RectTransform"}, {"type": "Image"}], "children": [
            {"name": "NOSimage", "components": [{"type": "RectTransform"},
              {"type": "Image", "fillMethod": "Radial360", "fillAmount": )" +
          std::to_string(initialFill) + R"(},
              {"type": "Button"}, {"type": "CheckNosBtn"}]}]}]}]})",
      R"({"name": "Nitro", "components": [{"type": "NOSController"}]})",
      R"({"name": "Boat", "tag": "Player", "position": [0, 1, 0], "components": [
        {"type": "Rigidbody", "mass": 600, "useGravity": false, "drag": 0, "angularDrag": 0},
        {"type": "BoxCollider", "size": [1.8, 0.6, 4]})" +
          boatComponents + R"(],
       "children": [{"name": "Nos", "tag": "nos"}]})"};
  objects.insert(objects.end(), more.begin(), more.end());
  return objects;
}

struct Nitro {
  explicit Nitro(float initialFill) : b(nitroScene(initialFill)) {}
  NOSController& nos() { return b.component<NOSController>("Nitro"); }
  engine::Image& gauge() { return b.component<engine::Image>(kButton); }
  engine::Button& button() { return b.component<engine::Button>(kButton); }
  RaceManager& race() { return b.component<RaceManager>("RaceManager"); }
  engine::Object* flames() { return b.find("Boat/Nos"); }
  float speed() { return b.component<engine::Rigidbody>("Boat").velocity().z; }
  BoatWorld b;
};

// Before Initialise (3.5 s) nothing is wired; by 4 s the click handler is on the button
// and the flames are out; the gauge has been filling since the first frame.
TEST(BoatNitro, WiresTheButtonAndFlamesFourSecondsIn) {
  Nitro n(0);
  EXPECT_EQ(n.nos().RaceManagerScript.get(), &n.race());
  EXPECT_EQ(n.nos().NosImage.get(), &n.gauge());
  EXPECT_EQ(n.nos().NOSBtn.get(), n.b.find(kButton));
  n.b.run(3.4);
  EXPECT_FALSE(n.nos().CurrentPlayerVehicle);
  EXPECT_TRUE(n.flames()->activeSelf());
  n.b.run(0.7);
  EXPECT_EQ(n.nos().CurrentPlayerVehicle.get(), n.b.find("Boat"));
  EXPECT_EQ(n.nos().carFlames.get(), n.flames());
  EXPECT_FALSE(n.flames()->activeSelf());
  EXPECT_NEAR(n.gauge().fillAmount(), 0.15f * 4.1f, 0.01f);
}

// A boost at full gauge pushes the boat 25 m/s forward in the next frame and lights the
// flames; the gauge drains in 6.67 s, the flames go out in the frame it reaches 0, and it
// needs another 6.67 s to be full again, when a click boosts once more.
TEST(BoatNitro, ABoostDrainsInSixPointSixSevenSecondsAndRefills) {
  Nitro n(1);
  n.b.run(4.5);
  n.race().raceStarted = true;
  ASSERT_FLOAT_EQ(n.gauge().fillAmount(), 1.0f);
  n.button().click();
  EXPECT_TRUE(n.nos().NosBool);
  EXPECT_TRUE(n.nos().FillBool);
  EXPECT_FLOAT_EQ(n.speed(), 0.0f);  // applied in the frame step, not in the click
  const double clicked = n.b.now();
  n.b.frames(1);
  EXPECT_NEAR(n.speed(), 25.0f, 1e-3f);
  EXPECT_TRUE(n.flames()->activeSelf());
  EXPECT_FALSE(n.nos().NosBool);

  n.button().click();  // while draining: ignored
  EXPECT_FALSE(n.nos().NosBool);

  bool litWhileDraining = true;
  ASSERT_TRUE(n.b.runUntil(
      [&] {
        if (n.gauge().fillAmount() > 0) litWhileDraining &= n.flames()->activeSelf();
        return n.gauge().fillAmount() <= 0;
      },
      8));
  EXPECT_TRUE(litWhileDraining);
  EXPECT_NEAR(n.b.now() - clicked, 1 / 0.15, 0.03);
  EXPECT_FALSE(n.flames()->activeSelf());
  EXPECT_FALSE(n.nos().FillBool);

  const double empty = n.b.now();
  ASSERT_TRUE(n.b.runUntil([&] { return n.gauge().fillAmount() >= 1; }, 8));
  EXPECT_NEAR(n.b.now() - empty, 1 / 0.15, 0.03);
  EXPECT_NEAR(n.speed(), 25.0f, 1e-3f);  // no second boost slipped in
  n.button().click();
  n.b.frames(1);
  EXPECT_NEAR(n.speed(), 50.0f, 1e-3f);
}

// A full gauge before the race has started gives nothing; the same click once the race
// is on boosts.
TEST(BoatNitro, AClickBeforeTheRaceStartIsIgnored) {
  Nitro n(1);
  n.b.run(4.5);
  ASSERT_FALSE(n.race().raceStarted);
  n.button().click();
  n.b.frames(1);
  EXPECT_FALSE(n.nos().FillBool);
  EXPECT_FLOAT_EQ(n.speed(), 0.0f);
  n.race().raceStarted = true;
  n.button().click();
  n.b.frames(1);
  EXPECT_NEAR(n.speed(), 25.0f, 1e-3f);
}

// From an empty gauge the first boost is possible only 6.67 s after the scene starts.
TEST(BoatNitro, AnEmptyGaugeIsReadyAfterSixPointSixSevenSeconds) {
  Nitro n(0);
  n.b.run(4.5);
  n.race().raceStarted = true;
  n.b.runTo(6.6);
  n.button().click();
  EXPECT_FALSE(n.nos().FillBool);
  n.b.runTo(6.7);
  n.button().click();
  EXPECT_TRUE(n.nos().FillBool);
}

// While game time stands still the gauge neither fills nor drains.
TEST(BoatNitro, TheGaugeStandsStillWhilePaused) {
  Nitro n(0);
  n.b.run(2);
  const float before = n.gauge().fillAmount();
  n.b.w.engine().time().timeScale = 0;
  n.b.run(3);
  EXPECT_FLOAT_EQ(n.gauge().fillAmount(), before);
}

struct NosOffCase {
  const char* name;
  int nosOff;
  bool shown;
};

class BoatNosOff : public ::testing::TestWithParam<NosOffCase> {};

// "NosOff" = 1 hides the nitro button on every showing; the gauge keeps running unseen.
TEST_P(BoatNosOff, HidesTheButtonEachTimeItIsShown) {
  const NosOffCase& c = GetParam();
  BoatWorld b({});
  b.w.storage().setInt(state::kNosOff, c.nosOff);  // read when the button first shows
  b.w.loadJson(zktest::scene(nitroScene(0)));
  engine::Object* button = b.find(kButton);
  EXPECT_EQ(button->activeSelf(), c.shown);
  button->setActive(false);
  button->setActive(true);
  EXPECT_EQ(button->activeSelf(), c.shown);
  b.run(1);
  EXPECT_NEAR(button->getComponent<engine::Image>()->fillAmount(), 0.15f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Values, BoatNosOff,
                         ::testing::Values(NosOffCase{"One", 1, false}, NosOffCase{"Zero", 0, true},
                                           NosOffCase{"Two", 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the jump boost ----------------------------------------------------------------------

// Two "inAir" entries 1 s apart give two boosts of 20 m/s, 3 s and 4 s after the first
// entry. The first boost's end puts the flames out although the second still waits.
TEST(BoatJumpBoost, TwoEntriesOneSecondApartGiveTwoBoosts) {
  BoatWorld b(nitroScene(0, R"(, {"type": "PlayerControl"})",
                         {zktest::volume("Ramp1", "inAir", 8), zktest::volume("Ramp2", "inAir", 18)}));
  std::vector<double> entries;
  b.probe("Boat").onEnter = [&](engine::Collider& c) {
    if (c.object().compareTag("inAir")) entries.push_back(b.now());
  };
  auto& rb = b.component<engine::Rigidbody>("Boat");
  engine::Object* flames = b.find("Boat/Nos");
  b.run(4.2);  // the nitro controller has found the boat and put its flames out
  ASSERT_FALSE(flames->activeSelf());
  rb.setVelocity({0, 0, 10});

  ASSERT_TRUE(b.runUntil([&] { return entries.size() == 2; }, 2));
  EXPECT_NEAR(entries[1] - entries[0], 1.0, 0.03);
  EXPECT_TRUE(flames->activeSelf());

  std::vector<double> boosts;
  bool outBetween = true;
  float last = rb.velocity().z;
  while (b.now() < entries[0] + 4.5) {
    b.frames(1);
    float v = rb.velocity().z;
    if (v - last > 10) boosts.push_back(b.now());
    last = v;
    if (b.now() > entries[0] + 3.1 && b.now() < entries[0] + 3.9) outBetween &= !flames->activeSelf();
  }
  ASSERT_EQ(boosts.size(), 2u);
  EXPECT_NEAR(boosts[0] - entries[0], 3.0, 0.03);
  EXPECT_NEAR(boosts[1] - entries[0], 4.0, 0.03);
  EXPECT_NEAR(rb.velocity().z, 10 + 20 + 20, 1e-3);
  EXPECT_TRUE(outBetween);
  EXPECT_FALSE(flames->activeSelf());
}

}  // namespace
