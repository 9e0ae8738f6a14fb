// The shipped pieces together: a player boat from its template drives off each of the
// levels' ramp templates on open water, with the race canvas (nitro, drive selector).
#include "boat/BoatWorld.h"
#include "boat/NOSController.h"
#include "boat/PLayerCol.h"
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

using zelkar::PLayerCol;
using zelkar::VantorCarController;
using zktest::BoatWorld;

namespace {

namespace math = engine::math;

struct RampCase {
  const char* name;
  const char* templ;
  bool PLayerCol::*flag;
  bool rolls;
};

class BoatRampRide : public ::testing::TestWithParam<RampCase> {};

// At full throttle the boat takes the ramp's air phase, rolls all the way round on the
// roll ramps, lands and is upright and driving on the water a few seconds later.
TEST_P(BoatRampRide, TakesTheAirPhaseAndLandsUpright) {
  const RampCase& c = GetParam();
  BoatWorld b({R"({"name": "Water", "layer": 10, "components": [
                   {"type": "MeshCollider", "mesh": "plane", "size": [3000, 1, 3000]}]})",
               std::string(R"({"name": "Ramp", "template": ")") + c.templ + R"(", "position": [0, -0.15, 80]})",
               R"({"template": "Race/VantorCanvas"})",
               R"({"name": "Boat", "template": "PlayerVehicles/RacerBoat", "position": [0, 0.1, 0],
                   "components": [{"type": "PlayerControl"}]})"});
  auto& car = b.component<VantorCarController>("Boat");
  auto& stunts = b.component<PLayerCol>("Boat");
  engine::Object* boat = b.find("Boat");
  b.run(4.2);  // the nitro controller has found the boat by now
  b.w.engine().input().setAction(engine::Action::Gas, true);
  car.body()->setVelocity({0, 0, 22});

  bool phase = false;
  float rolled = 0, last = 0, maxGain = 0, lastSpeed = car.forwardSpeedKmh() / 3.6f;
  b.probe("Boat").onStep = [&] {
    phase |= stunts.*c.flag;
    engine::Vec3 up = boat->transform().up();
    float lean = std::atan2(up.x, up.y) * math::kRad2Deg;
    rolled += std::remainder(lean - last, 360.0f);
    last = lean;
    float v = car.forwardSpeedKmh() / 3.6f;
    maxGain = std::max(maxGain, v - lastSpeed);
    lastSpeed = v;
  };
  b.run(14);
  EXPECT_TRUE(phase);
  EXPECT_GT(boat->transform().position().z, 120);  // past the ramp
  EXPECT_LT(math::angle(boat->transform().up(), math::kUp), 20);
  EXPECT_TRUE(car.anyWheelGrounded());
  EXPECT_GT(car.forwardSpeedKmh(), 30);
  if (c.rolls) {
    EXPECT_GT(std::fabs(rolled), 180);
  }
  if (c.flag == &PLayerCol::InAirBool) {
    EXPECT_GT(maxGain, 15);  // the jump boost's push
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ramps, BoatRampRide,
    ::testing::Values(RampCase{"Jump", "Race/RampJump", &PLayerCol::InAirBool, false},
                      RampCase{"Kicker", "Race/RampKicker", &PLayerCol::InAirShortBool, false},
                      RampCase{"RollRight", "Race/RampRollRight", &PLayerCol::RightBool, true},
                      RampCase{"RollLeft", "Race/RampRollLeft", &PLayerCol::LeftBool, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
