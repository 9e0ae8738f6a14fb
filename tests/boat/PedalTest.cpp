// The drive selector (forced pedal states), the rider's poses on the pedal clicks, and
// the spinning propeller that follows the pedals.
#include "boat/AccelerateControl.h"
#include "boat/BoatRacerAnimationController.h"
#include "boat/BoatWorld.h"
#include "boat/RotatingPlayerCarTyre.h"
#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"
#include "engine/ui/Ui.h"

using zelkar::AccelerateControl;
using zelkar::BoatRacerAnimationController;
using zktest::BoatWorld;

namespace {

namespace math = engine::math;

constexpr const char* kButtons = "VantorCanvas/Controller Buttons/";

std::string selector() { return R"({"name": "Selector", "components": [{"type": "AccelerateControl"}]})"; }
std::string canvas() { return R"({"template": "Race/VantorCanvas"})"; }

engine::PedalButton& pedal(BoatWorld& b, const std::string& name) {
  return b.component<engine::PedalButton>(kButtons + name);
}
bool shown(BoatWorld& b, const std::string& name) { return b.find(kButtons + name)->activeSelf(); }

/// Presses (and, if asked, releases) an on-screen control with a pointer, as a finger would.
void touch(BoatWorld& b, const std::string& name, bool down) {
  engine::UiSystem& ui = *b.w.services->ui;
  engine::Vec4 r = engine::screenRectOf(*b.find(kButtons + name), ui.screenSize);
  engine::PointerEvent e;
  e.phase = down ? engine::PointerEvent::Phase::Down : engine::PointerEvent::Phase::Up;
  e.position = {r.x + r.z / 2, r.y + r.w / 2};
  ui.pointer(e);
}

// ---- the drive selector --------------------------------------------------------------------

struct SelectorCase {
  const char* op;
  bool gas, brake, handbrake;
  bool forwardImage, reverseImage, neutralImage;
};

class BoatSelector : public ::testing::TestWithParam<SelectorCase> {};

// Each selector operation forces the three pedals' held flags and shows its own image.
TEST_P(BoatSelector, ForcesThePedalsAndShowsItsImage) {
  const SelectorCase& c = GetParam();
  BoatWorld b({canvas(), selector()});
  b.frames(2);
  // Start from the opposite of what the operation asks, so every flag has to move.
  pedal(b, "Gas").pressing = !c.gas;
  pedal(b, "Brake").pressing = !c.brake;
  pedal(b, "Handbrake").pressing = !c.handbrake;
  auto& ac = b.component<AccelerateControl>("Selector");
  ASSERT_TRUE(engine::Registry::call(ac, engine::OpName(c.op)));
  EXPECT_EQ(pedal(b, "Gas").pressing, c.gas);
  EXPECT_EQ(pedal(b, "Brake").pressing, c.brake);
  EXPECT_EQ(pedal(b, "Handbrake").pressing, c.handbrake);
  EXPECT_EQ(shown(b, "ForwardImage"), c.forwardImage);
  EXPECT_EQ(shown(b, "ReverseImage"), c.reverseImage);
  EXPECT_EQ(shown(b, "NeutralImage"), c.neutralImage);
  b.run(1);  // nothing lets go of a forced pedal by itself
  EXPECT_EQ(pedal(b, "Gas").pressing, c.gas);
  EXPECT_EQ(pedal(b, "Brake").pressing, c.brake);
  EXPECT_EQ(pedal(b, "Handbrake").pressing, c.handbrake);
}

INSTANTIATE_TEST_SUITE_P(Operations, BoatSelector,
                         ::testing::Values(SelectorCase{"Accelerator", true, false, false, true, false, false},
                                           SelectorCase{"Brake", false, false, true, false, false, true},
                                           SelectorCase{"Reverse", false, true, false, false, true, false}),
                         [](const auto& info) { return std::string(info.param.op); });

// Accelerator drives the boat with no finger on the screen, until the player presses and
// lets go of the gas pedal.
TEST(BoatSelectorDrive, AcceleratorHoldsTheThrottleUntilTheGasPedalIsReleased) {
  BoatWorld b({R"({"name": "Water", "layer": 10, "components": [
                   {"type": "MeshCollider", "mesh": "plane", "size": [3000, 1, 3000]}]})",
               R"({"name": "Boat", "template": "PlayerVehicles/RacerBoat", "position": [0, 0.1, 0]})", canvas(),
               selector()});
  auto& car = b.component<zelkar::VantorCarController>("Boat");
  b.run(0.5);
  b.component<AccelerateControl>("Selector").Accelerator();
  b.run(4);
  const float driven = car.speedKmh();
  EXPECT_GT(driven, 30);
  touch(b, "Gas", true);
  EXPECT_TRUE(pedal(b, "Gas").pressing);
  touch(b, "Gas", false);
  EXPECT_FALSE(pedal(b, "Gas").pressing);
  b.run(3);
  EXPECT_LT(car.speedKmh(), driven - 10);  // coasting down
}

// ---- the rider's poses ---------------------------------------------------------------------

/// The rider rig: an animator keyed on "AnimCounter" (one arm pose per value), the three
/// position markers and the controller.
std::string rider() {
  std::string states;
  for (int v = 0; v <= 4; ++v)
    states += std::string(v ? "," : "") + R"({"name": "Pose)" + std::to_string(v) +
              R"(", "parameter": "AnimCounter", "value": )" + std::to_string(v) +
              R"(, "parts": [{"path": "Arm", "rotation": [)" + std::to_string(20 * v) + ", 0, 0]}]}";
  return R"({"name": "Boat", "children": [
    {"name": "Rider", "position": [0, 1, 0], "components": [
      {"type": "Animator", "blendTime": 0.1, "states": [)" +
         states + R"(]}],
     "children": [{"name": "Arm"}]},
    {"name": "PosOrig", "position": [5, 5, 5]},
    {"name": "PosLeft", "position": [-0.3, 1, 0]},
    {"name": "PosRight", "position": [0.3, 1, 0]},
    {"name": "Controller", "components": [{"type": "BoatRacerAnimationController", "anim": "Boat/Rider",
      "costume": "Boat/Rider", "costumeorigpos": "Boat/PosOrig", "costumeleftpos": "Boat/PosLeft",
      "costumeRightpos": "Boat/PosRight"}]}]})";
}

struct Rider {
  Rider() : b({canvas(), rider()}) {}
  engine::Animator& anim() { return b.component<engine::Animator>("Boat/Rider"); }
  int pose() { return anim().getInteger("AnimCounter"); }
  engine::Vec3 at() { return b.find("Boat/Rider")->transform().position(); }
  BoatWorld b;
};

// With no interaction the rider is idle at its own starting place: the start asks for
// the brake pose (4), the first physics step puts it back to idle and the origin marker
// has been moved to the rider.
TEST(BoatRider, StaysIdleAtItsOriginWithoutInteraction) {
  BoatRacerAnimationController::counter = 3;  // whatever an earlier race left
  zktest::BoatWorld b({canvas(), rider()});
  auto& anim = b.component<engine::Animator>("Boat/Rider");
  int atStart = -1;
  b.probe("Boat/Controller").onStart = [&] { atStart = anim.getInteger("AnimCounter"); };
  b.frames(1);
  EXPECT_EQ(atStart, 4);
  EXPECT_EQ(anim.getInteger("AnimCounter"), 0);
  EXPECT_EQ(BoatRacerAnimationController::counter, 0);
  b.run(5);
  EXPECT_EQ(anim.getInteger("AnimCounter"), 0);
  EXPECT_EQ(anim.currentStateName(), "Pose0");
  EXPECT_LT(math::distance(b.find("Boat/Rider")->transform().position(), {0, 1, 0}), 1e-4f);
  EXPECT_LT(math::distance(b.find("Boat/PosOrig")->transform().position(), {0, 1, 0}), 1e-4f);
}

// Pressing the gas pedal changes nothing; letting it go (a click) shows the forward pose,
// which falls back to idle 2.5 s after it began.
TEST(BoatRider, TheGasPoseBeginsOnReleaseAndEndsTwoAndAHalfSecondsLater) {
  Rider r;
  r.b.run(4.1);  // the pedal clicks are hooked 4 s after the start
  touch(r.b, "Gas", true);
  r.b.run(0.5);
  EXPECT_EQ(r.pose(), 0);
  touch(r.b, "Gas", false);
  r.b.frames(1);
  const double began = r.b.now();
  EXPECT_EQ(r.pose(), 1);
  r.b.run(0.2);
  EXPECT_EQ(r.anim().currentStateName(), "Pose1");
  EXPECT_FLOAT_EQ(r.anim().blendProgress(), 1.0f);
  r.b.runTo(began + 2.4);
  EXPECT_EQ(r.pose(), 1);
  r.b.runTo(began + 2.6);
  EXPECT_EQ(r.pose(), 0);
}

// A brake click 1 s after a gas click shows the brake pose only until the gas pose's
// queued idle requests come due, about 2.5 s after the gas pose began.
TEST(BoatRider, ABrakeClickDuringTheGasPoseEndsWithTheGasPosesRequests) {
  Rider r;
  r.b.run(4.1);
  r.b.component<engine::Button>(std::string(kButtons) + "Gas").click();
  r.b.frames(1);
  const double began = r.b.now();
  r.b.runTo(began + 1.0);
  r.b.component<engine::Button>(std::string(kButtons) + "Brake").click();
  r.b.frames(1);
  EXPECT_EQ(r.pose(), 4);
  r.b.runTo(began + 2.4);
  EXPECT_EQ(r.pose(), 4);
  r.b.runTo(began + 2.6);
  EXPECT_EQ(r.pose(), 0);
}

// The left and right poses move the rider to their markers; idle brings it back.
TEST(BoatRider, LeftAndRightMoveTheRiderToTheirMarkers) {
  Rider r;
  r.b.frames(2);
  auto& c = r.b.component<BoatRacerAnimationController>("Boat/Controller");
  c.Left_Play();
  r.b.frames(1);
  EXPECT_EQ(r.pose(), 2);
  EXPECT_LT(math::distance(r.at(), {-0.3f, 1, 0}), 1e-4f);
  c.Right_Play();
  r.b.frames(1);
  EXPECT_EQ(r.pose(), 3);
  EXPECT_LT(math::distance(r.at(), {0.3f, 1, 0}), 1e-4f);
  r.b.run(2.6);  // the queued idle requests
  EXPECT_EQ(r.pose(), 0);
  EXPECT_LT(math::distance(r.at(), {0, 1, 0}), 1e-4f);
}

// ---- the spinning part ----------------------------------------------------------------------

struct SpinCase {
  const char* name;
  bool gas, brake;
  float degrees;  // per frame about the part's own x axis
};

class BoatPropSpin : public ::testing::TestWithParam<SpinCase> {};

// The propeller turns 50 degrees a frame forward under gas, backward under brake; with
// both held gas wins.
TEST_P(BoatPropSpin, FollowsThePedalsGasFirst) {
  const SpinCase& c = GetParam();
  BoatWorld b({canvas(), selector(),
               R"({"name": "Prop", "rotation": [0, 30, 0], "components": [{"type": "RotatingPlayerCarTyre"}]})"});
  b.frames(1);
  ASSERT_NE(b.component<zelkar::RotatingPlayerCarTyre>("Prop").AC.get(), nullptr);
  pedal(b, "Gas").pressing = c.gas;
  pedal(b, "Brake").pressing = c.brake;
  engine::Transform& t = b.find("Prop")->transform();
  const engine::Quat before = t.localRotation();
  b.w.frames(1, 30);  // the angle is per frame, whatever the frame's length
  const engine::Quat expected = before * math::angleAxis(c.degrees, math::kRight);
  EXPECT_LT(math::angle(t.localRotation(), expected), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Pedals, BoatPropSpin,
                         ::testing::Values(SpinCase{"Gas", true, false, 50}, SpinCase{"Brake", false, true, -50},
                                           SpinCase{"Both", true, true, 50}, SpinCase{"None", false, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
