// The air stabiliser (attitude held in the air, soft landing after 2 s) and the wheel's
// ground contact (spray and the on-water look).
#include "boat/BoatWorld.h"
#include "boat/CarStablizerInAir.h"
#include "boat/DetectingCollisionWithGround.h"
#include "engine/render/RenderComponents.h"

#include <cmath>
#include <limits>

using zelkar::CarStablizerInAir;
using zelkar::DetectingCollisionWithGround;
using zelkar::VantorCarController;
using zktest::BoatWorld;

namespace {

std::string floor(int layer) {
  return R"({"name": "Floor", "layer": )" + std::to_string(layer) +
         R"(, "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [60, 1, 60]}]})";
}

std::string wheel(const std::string& name, float x, float z) {
  return R"({"name": ")" + name + R"(", "position": )" + zktest::vec(x, 0.3f, z) +
         R"(, "components": [{"type": "WheelCollider", "radius": 0.4, "suspensionDistance": 0.3}]})";
}

/// A 600 kg body on four wheels with the stabiliser, resting on a floor.
std::string wheeledBoat() {
  return R"({"name": "Boat", "position": [0, 0.4, 0], "components": [
    {"type": "Rigidbody", "mass": 600, "drag": 0.05, "angularDrag": 0.5},
    {"type": "BoxCollider", "size": [1.8, 0.6, 4], "center": [0, 0.6, 0]},
    {"type": "CarStablizerInAir", "Player": "Boat", "FrontLeftWheelObj": "Boat/FL",
     "FrontRightWheelObj": "Boat/FR", "RearLeftWheelObj": "Boat/RL", "RearRightWheelObj": "Boat/RR"}],
   "children": [)" +
         wheel("FL", -0.8f, 1.6f) + "," + wheel("FR", 0.8f, 1.6f) + "," + wheel("RL", -0.8f, -1.6f) + "," +
         wheel("RR", 0.8f, -1.6f) + "]}";
}

struct Flight {
  std::optional<double> takeOff;  // first physics step with all four wheels in the air
  std::optional<double> softFrom; // first frame end with drag 1
  std::optional<double> landed;   // first physics step with a wheel down again
  bool everFrozen = false;
  bool dragOneAfterLanding = false;
};

/// Kicks the boat straight up at `at` s with `upSpeed` m/s and watches the flight.
Flight jump(double at, float upSpeed) {
  BoatWorld b({floor(0), wheeledBoat()});
  auto& rb = b.component<engine::Rigidbody>("Boat");
  std::vector<engine::WheelCollider*> wheels;
  for (const char* w : {"Boat/FL", "Boat/FR", "Boat/RL", "Boat/RR"})
    wheels.push_back(&b.component<engine::WheelCollider>(w));
  Flight f;
  bool kicked = false;
  b.probe("Boat").onStep = [&] {
    bool any = false;
    for (auto* w : wheels) any |= w->isGrounded();
    if (kicked && !any && !f.takeOff) f.takeOff = b.now();
    if (f.takeOff && any && !f.landed) f.landed = b.now();
  };
  b.runTo(at);
  rb.setVelocity({0, upSpeed, 0});
  kicked = true;
  for (int i = 0; i < 8 * zktest::kBoatFps; ++i) {
    b.frames(1);
    f.everFrozen |= rb.constraints() == engine::kFreezeRotation;
    if (rb.drag() == 1.0f && !f.softFrom) f.softFrom = b.now();
    if (f.landed && b.now() > *f.landed + 1e-6 && rb.drag() == 1.0f) f.dragOneAfterLanding = true;
    if (f.landed && b.now() > *f.landed + 3) break;
  }
  EXPECT_FALSE(rb.constraints() == engine::kFreezeRotation);
  EXPECT_FLOAT_EQ(rb.drag(), 0.05f);
  return f;
}

// Within its first 5.5 s the stabiliser does nothing, even in a long jump.
TEST(BoatAirStabiliser, IsInertForTheFirstFiveAndAHalfSeconds) {
  Flight f = jump(1.0, 15);
  ASSERT_TRUE(f.takeOff && f.landed);
  EXPECT_GT(*f.landed - *f.takeOff, 2.5);
  EXPECT_FALSE(f.everFrozen);
  EXPECT_FALSE(f.softFrom);
}

// A jump shorter than 2 s holds the attitude but never softens the landing.
TEST(BoatAirStabiliser, AShortJumpIsHeldButNeverSoftened) {
  Flight f = jump(6.0, 7);
  ASSERT_TRUE(f.takeOff && f.landed);
  EXPECT_LT(*f.landed - *f.takeOff, 2.0);
  EXPECT_TRUE(f.everFrozen);
  EXPECT_FALSE(f.softFrom);
}

// A longer jump gets drag 1 from 2 s after take-off until the first grounded step, and
// the requests still queued after landing never bring it back.
TEST(BoatAirStabiliser, ALongJumpGetsDragOneFromTwoSecondsAirborne) {
  Flight f = jump(6.0, 15);
  ASSERT_TRUE(f.takeOff && f.landed && f.softFrom);
  EXPECT_GT(*f.landed - *f.takeOff, 2.3);
  EXPECT_TRUE(f.everFrozen);
  // Requested in the take-off step, the flag is set 2 s later; the next frame applies it.
  EXPECT_GE(*f.softFrom - *f.takeOff, 2.0 - 1e-6);
  EXPECT_LE(*f.softFrom - *f.takeOff, 2.0 + 2 * zktest::kStep + 1e-6);
  EXPECT_FALSE(f.dragOneAfterLanding);
}

// ---- ground contact ---------------------------------------------------------------------

constexpr const char* kWheel = "Boat/Wheels/FrontLeft";

/// A player boat from the shipped template on a surface, with the ground-contact
/// behaviour on its front left wheel.
struct Ground {
  explicit Ground(int surfaceLayer) : b({floor(surfaceLayer), boat()}) {
    auto* d = b.find(kWheel)->addComponent<DetectingCollisionWithGround>();
    d->WaterParticles = {b.find("Boat/Effects/SprayLeft"), b.find("Boat/Effects/SprayRight")};
    d->Vantor = &car();
    for (const char* look : {"Tyre", "OnWater"})
      for (const char* w : {"FrontLeft", "FrontRight", "RearLeft", "RearRight"})
        d->Tyres.push_back(&b.component<engine::MeshRenderer>(std::string("Boat/Wheels/") + w + "/" + look));
    b.frames(25);  // settle on the surface
  }
  static std::string boat() {
    return R"({"name": "Boat", "template": "PlayerVehicles/RacerBoat", "position": [0, 0.1, 0]})";
  }
  VantorCarController& car() { return b.component<VantorCarController>("Boat"); }
  /// Holds the game still and gives the boat exactly `kmh` (body speed x 3.6).
  void holdAt(float kmh) {
    b.w.engine().time().timeScale = 0;
    engine::Rigidbody& rb = *car().body();
    float v = kmh / 3.6f;
    for (int i = 0; i < 16; ++i) {
      rb.setVelocity({0, 0, v});
      float s = car().speedKmh();
      if (s == kmh) break;
      v = std::nextafter(v, s < kmh ? std::numeric_limits<float>::max() : 0.0f);
    }
    b.frames(1);
  }
  bool spray() { return b.find("Boat/Effects/SprayLeft")->activeSelf() && b.find("Boat/Effects/SprayRight")->activeSelf(); }
  bool noSpray() { return !b.find("Boat/Effects/SprayLeft")->activeSelf() && !b.find("Boat/Effects/SprayRight")->activeSelf(); }
  /// 1: tyre look (0-3 on, 4-7 off); 2: on-water look (0-3 off, 4-7 on); 0: a mix.
  int look() {
    auto& t = b.component<DetectingCollisionWithGround>(kWheel).Tyres;
    bool tyres = true, water = true;
    for (std::size_t i = 0; i < 8; ++i) {
      bool on = t[i]->enabled();
      tyres &= (i < 4) == on;
      water &= (i >= 4) == on;
    }
    return tyres ? 1 : water ? 2 : 0;
  }
  BoatWorld b;
};

struct GroundCase {
  const char* name;
  int layer;
  float kmh;
  bool spray;
  int look;
};

class BoatGroundContact : public ::testing::TestWithParam<GroundCase> {};

// On water the spray shows only above 10 km/h (exactly 10 is not enough) and the
// on-water meshes show; on anything else the tyres show and the spray hides.
TEST_P(BoatGroundContact, SprayAndLookFollowTheSurfaceAndSpeed) {
  const GroundCase& c = GetParam();
  Ground g(c.layer);
  ASSERT_TRUE(g.b.component<engine::WheelCollider>(kWheel).isGrounded());
  g.holdAt(c.kmh);
  if (c.kmh == 10.0f) {
    ASSERT_EQ(g.car().speedKmh(), 10.0f);
  }
  EXPECT_EQ(g.spray(), c.spray);
  EXPECT_EQ(g.noSpray(), !c.spray);
  EXPECT_EQ(g.look(), c.look);
}

INSTANTIATE_TEST_SUITE_P(Surfaces, BoatGroundContact,
                         ::testing::Values(GroundCase{"WaterAtTen", 10, 10.0f, false, 2},
                                           GroundCase{"WaterJustAbove", 10, 10.01f, true, 2},
                                           GroundCase{"WaterFast", 10, 40.0f, true, 2},
                                           GroundCase{"LandFast", 0, 40.0f, false, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// A wheel in the air keeps the spray and look it had when it last touched a surface.
TEST(BoatGroundContactAir, AWheelInTheAirKeepsItsLastState) {
  Ground g(10);
  g.holdAt(40);
  ASSERT_TRUE(g.spray());
  g.b.w.engine().time().timeScale = 1;
  g.car().body()->setVelocity({0, 12, 0});
  g.b.frames(10);
  ASSERT_FALSE(g.b.component<engine::WheelCollider>(kWheel).isGrounded());
  g.holdAt(0);
  EXPECT_TRUE(g.spray());
  EXPECT_EQ(g.look(), 2);
}

}  // namespace
