// The boat's paint from the garage choice and the wake switch on the shared forward-wake
// flag of the vehicles.
#include "boat/BoatWorld.h"
#include "boat/PLayerCol.h"
#include "boat/PlayerTextChange.h"
#include "boat/WaterEffcetControoler.h"
#include "engine/render/RenderComponents.h"
#include "engine/storage/Storage.h"
#include "state/Keys.h"

#include <cmath>
#include <limits>
#include <optional>

using zelkar::VantorCarController;
using zktest::BoatWorld;

namespace {

// ---- paint -------------------------------------------------------------------------------

std::string paintedBoat() {
  auto part = [](const char* name) {
    return R"({"name": ")" + std::string(name) +
           R"(", "components": [{"type": "MeshRenderer", "materials": ["materials/boat_stripe_gold"]}]})";
  };
  return R"({"name": "Boat", "components": [{"type": "PlayerTextChange",
      "ThisObjMaterials": ["Boat/Hull", "Boat/Cowl"],
      "MatObj1": "materials/boat_racer_paint1", "MatObj2": "materials/boat_racer_paint2",
      "MatObj3": "materials/boat_racer_paint3", "MatObj4": "materials/boat_racer_paint4"}],
    "children": [)" +
         part("Hull") + "," + part("Cowl") + "," + part("Deck") + "]}";
}

struct PaintCase {
  const char* name;
  std::optional<int> choice;
  const char* expected;
};

class BoatPaint : public ::testing::TestWithParam<PaintCase> {};

// Paint 1-4 puts that scheme on every painted part; anything else (0, 5, unset) leaves
// the scene's paint. Parts that are not listed keep theirs either way.
TEST_P(BoatPaint, FollowsTheGarageChoice) {
  const PaintCase& c = GetParam();
  BoatWorld b({});
  if (c.choice) b.w.storage().setInt(state::kPlyerMatSelDB, *c.choice);
  b.w.loadJson(zktest::scene({paintedBoat()}));
  b.frames(1);
  for (const char* part : {"Boat/Hull", "Boat/Cowl"})
    EXPECT_EQ(b.component<engine::MeshRenderer>(part).material()->path, c.expected) << part;
  EXPECT_EQ(b.component<engine::MeshRenderer>("Boat/Deck").material()->path, "materials/boat_stripe_gold");
}

INSTANTIATE_TEST_SUITE_P(Choices, BoatPaint,
                         ::testing::Values(PaintCase{"One", 1, "materials/boat_racer_paint1"},
                                           PaintCase{"Two", 2, "materials/boat_racer_paint2"},
                                           PaintCase{"Three", 3, "materials/boat_racer_paint3"},
                                           PaintCase{"Four", 4, "materials/boat_racer_paint4"},
                                           PaintCase{"Zero", 0, "materials/boat_stripe_gold"},
                                           PaintCase{"Five", 5, "materials/boat_stripe_gold"},
                                           PaintCase{"Unset", std::nullopt, "materials/boat_stripe_gold"}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- wake -------------------------------------------------------------------------------

/// A player boat from the shipped template on the water, with the wake switch on it.
std::string wakeBoat() {
  return R"({"name": "Boat", "template": "PlayerVehicles/RacerBoat", "position": [0, 0.1, 0],
    "components": [{"type": "WaterEffcetControoler", "Speedparticles": "Boat/Effects/FastWake",
                    "Stopparticles": "Boat/Effects/Ripples"}]})";
}

std::string water() {
  return R"({"name": "Water", "layer": 10, "components": [
    {"type": "MeshCollider", "mesh": "plane", "size": [3000, 1, 3000]}]})";
}

struct WakeCase {
  const char* name;
  float kmh;
  int direction;
  bool fast;
};

class BoatWake : public ::testing::TestWithParam<WakeCase> {};

// The fast wake shows only going forward above 20 km/h; at exactly 20, and reversing at
// any speed, the resting ripples show.
TEST_P(BoatWake, FollowsTheForwardWakeFlag) {
  const WakeCase& c = GetParam();
  BoatWorld b({water(), wakeBoat()});
  auto& car = b.component<VantorCarController>("Boat");
  b.frames(25);
  car.direction = c.direction;
  float v = c.kmh / 3.6f;
  for (int i = 0; i < 16; ++i) {  // exactly the asked speed, as the controller computes it
    car.body()->setVelocity({0, 0, c.direction * v});
    float s = car.speedKmh();
    if (s == c.kmh) break;
    v = std::nextafter(v, s < c.kmh ? std::numeric_limits<float>::max() : 0.0f);
  }
  if (c.kmh == 20.0f)
    ASSERT_EQ(car.speedKmh(), 20.0f);  // the boundary itself
  else
    ASSERT_NEAR(car.speedKmh(), c.kmh, 1e-3f);
  b.frames(1);
  EXPECT_EQ(VantorCarController::forwardWake, c.fast);
  EXPECT_EQ(b.find("Boat/Effects/FastWake")->activeSelf(), c.fast);
  EXPECT_EQ(b.find("Boat/Effects/Ripples")->activeSelf(), !c.fast);
}

INSTANTIATE_TEST_SUITE_P(Speeds, BoatWake,
                         ::testing::Values(WakeCase{"AtTwenty", 20.0f, 1, false},
                                           WakeCase{"AboveTwenty", 20.01f, 1, true},
                                           WakeCase{"Reversing", 30.0f, -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The wake starts as resting ripples; Delay shows them until the next physics step.
TEST(BoatWakeSwitch, StartsWithRipplesAndDelayLastsOneStep) {
  BoatWorld b({zktest::stuntBoat(0)});
  engine::Object* fast = b.find("Boat/FastWake");
  engine::Object* ripples = b.find("Boat/Ripples");
  EXPECT_TRUE(fast->activeSelf());  // as the scene has them
  EXPECT_FALSE(ripples->activeSelf());
  b.frames(1);
  EXPECT_FALSE(fast->activeSelf());
  EXPECT_TRUE(ripples->activeSelf());
  auto& stunts = b.component<zelkar::PLayerCol>("Boat");
  stunts.WaterParticleDisableBool = true;
  b.frames(1);
  EXPECT_FALSE(ripples->activeSelf());
  b.component<zelkar::WaterEffcetControoler>("Boat").Delay();
  EXPECT_TRUE(ripples->activeSelf());
  b.frames(1);
  EXPECT_FALSE(ripples->activeSelf());
}

}  // namespace
