// The boat templates carry the parts the race and boat behaviours find by name, tag and
// type: one "Player" collider, the nitro flames, sprays, both sets of wheel meshes, the
// cameras, the paints.
#include "engine/render/RenderComponents.h"
#include "vehicle/VehicleFixture.h"

#include <vector>

namespace {

// One row per boat template. The path also supplies the test's name, and the player flag decides
// which tag, collider count and extra parts are expected.
struct TemplateCase {
  const char* templ;
  const char* paintPrefix;  // materials/<prefix>1..4
  bool player;
};

class BoatTemplate : public ::testing::TestWithParam<TemplateCase> {};

// Loads a template and places it just above the origin. It returns a value, and ASSERT macros work
// only in void functions, so failures are recorded with EXPECT and reported as null. Callers must
// check for null before using the boat.
engine::Object* instantiate(zktest::TestWorld& w, const std::string& path) {
  engine::LoadError err;
  auto t = w.engine().assets().templ(path, &err);
  EXPECT_TRUE(t) << err.describe();
  if (!t) return nullptr;
  engine::Object* o = w.scene().instantiate(*t, {0, 0.1f, 0}, engine::math::identity(), nullptr, &err);
  EXPECT_TRUE(o) << err.describe();
  return o;
}

TEST_P(BoatTemplate, CarriesThePartsTheBoatBehavioursExpect) {
  const TemplateCase& c = GetParam();
  zktest::TestWorld w;
  engine::Object* boat = instantiate(w, c.templ);
  ASSERT_NE(boat, nullptr);
  EXPECT_EQ(boat->tag(), c.player ? "Player" : "aiship");

  auto* car = boat->getComponent<zelkar::VantorCarController>();
  ASSERT_NE(car, nullptr);
  EXPECT_NE(boat->getComponent<engine::Rigidbody>(), nullptr);
  // The controller holds references to its wheels, and all four must be set once the template is
  // instantiated.
  EXPECT_TRUE(car->frontLeftWheel && car->frontRightWheel && car->rearLeftWheel && car->rearRightWheel);
  EXPECT_TRUE(car->crashClip);
  EXPECT_EQ(car->aiControlled, !c.player);

  // Exactly one collider on an object tagged "Player" (the finish rule counts them).
  std::vector<engine::Collider*> colliders;
  boat->getComponentsInChildren(colliders, true);
  int playerColliders = 0;
  // Tests the tag of the object that owns each collider, not the boat's root. Two colliders on one
  // tagged object would count as two and fail.
  for (auto* col : colliders) playerColliders += col->object().compareTag("Player") ? 1 : 0;
  EXPECT_EQ(playerColliders, c.player ? 1 : 0);

  // Each wheel carries two meshes, and a fresh boat shows only the water one. Both objects must
  // exist, but just their renderers differ in being enabled.
  for (const char* wheel : {"FrontLeft", "FrontRight", "RearLeft", "RearRight"}) {
    SCOPED_TRACE(wheel);
    engine::Object* tyre = boat->find(std::string("Wheels/") + wheel + "/Tyre");
    engine::Object* onWater = boat->find(std::string("Wheels/") + wheel + "/OnWater");
    // Stops the test here, since the next lines dereference both pointers.
    ASSERT_TRUE(tyre && onWater);
    EXPECT_FALSE(tyre->getComponent<engine::MeshRenderer>()->enabled());
    EXPECT_TRUE(onWater->getComponent<engine::MeshRenderer>()->enabled());
  }
  for (const char* fx : {"Effects/SprayLeft", "Effects/SprayRight", "Effects/FastWake", "Effects/Ripples"})
    EXPECT_NE(boat->find(fx), nullptr) << fx;
  EXPECT_NE(boat->find("Body/Engine/Prop"), nullptr);
  EXPECT_GE(boat->find("Rider")->children().size(), 5u);
  // These three parts start on the first paint of the boat's own set, for example
  // materials/boat_speeder_paint1.
  for (const char* part : {"Body/Hull", "Body/Cowl", "Body/Engine/Hood"})
    EXPECT_EQ(boat->find(part)->getComponent<engine::MeshRenderer>()->material()->path,
              std::string("materials/") + c.paintPrefix + "1")
        << part;

  // Nitro flames and cameras are checked only on player boats; opponents get the splash effect and
  // must start without control.
  if (c.player) {
    engine::Object* nos = boat->find("Effects/Nos");
    ASSERT_NE(nos, nullptr);
    EXPECT_EQ(nos->tag(), "nos");
    // Shown at start: the nitro finds the flames by tag (active objects only), then hides them.
    EXPECT_TRUE(nos->activeSelf());
    EXPECT_EQ(nos->getComponent<engine::ParticleEmitter>()->kind, "flames");
    EXPECT_TRUE(boat->find("Cameras/PlayerCam")->getComponent<engine::Camera>());
    EXPECT_TRUE(boat->find("Cameras/FarCam")->getComponent<engine::Camera>());
    EXPECT_EQ(boat->find("Cameras/SideCam")->tag(), "sidecam");
  } else {
    EXPECT_FALSE(car->canControl) << "opponents wait for the start";
    EXPECT_NE(boat->find("Effects/Splash"), nullptr);
  }
  // The parts above prove only that paint 1 is in use, so all four numbered materials are loaded
  // here, up to for example materials/boat_racer_paint4.
  for (int i = 1; i <= 4; ++i)
    EXPECT_TRUE(w.engine().assets().material(std::string("materials/") + c.paintPrefix + std::to_string(i)));
}

INSTANTIATE_TEST_SUITE_P(
    EveryBoat, BoatTemplate,
    ::testing::Values(TemplateCase{"PlayerVehicles/SpeederBoat", "boat_speeder_paint", true},
                      TemplateCase{"PlayerVehicles/RocketBoat", "boat_rocket_paint", true},
                      TemplateCase{"PlayerVehicles/RacerBoat", "boat_racer_paint", true},
                      TemplateCase{"Opponents/OpponentArrow", "boat_opp_arrow_livery", false},
                      TemplateCase{"Opponents/OpponentShark", "boat_opp_shark_livery", false},
                      TemplateCase{"Opponents/OpponentBlaze", "boat_opp_blaze_livery", false},
                      TemplateCase{"Opponents/OpponentStorm", "boat_opp_storm_livery", false}),
    [](const auto& info) {
      // Test names may not contain a slash, so only the part after it is kept:
      // "Opponents/OpponentShark" becomes "OpponentShark". Names must be unique within the suite,
      // so two templates in different folders cannot share a last part.
      std::string s = info.param.templ;
      return s.substr(s.find('/') + 1);
    });

}  // namespace
