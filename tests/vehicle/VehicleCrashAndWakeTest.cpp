// The crash response (sound and vibration) and the forward-wake flag shared by every
// vehicle.
#include "engine/audio/Audio.h"
#include "engine/core/Scene.h"
#include "engine/device/Device.h"
#include "state/Keys.h"
#include "vehicle/VehicleFixture.h"

#include <algorithm>
#include <optional>

using zktest::boatAt;
using zktest::VehicleWorld;
using zktest::waterPlane;
using zelkar::VantorCarController;

namespace {

std::string wallAhead(float z) {
  return R"({"name": "Wall", "position": [0, 1, )" + std::to_string(z) +
         R"(], "components": [{"type": "BoxCollider", "size": [30, 4, 1]}]})";
}

int crashSounds(zktest::TestWorld& w) {
  const auto& shots = w.services->audio.oneShots();
  return static_cast<int>(std::count_if(shots.begin(), shots.end(),
                                        [](const auto& s) { return s.clip == "sounds/vehicle/crash"; }));
}

struct CrashCase {
  const char* name;
  const char* templ;
  std::optional<std::string> vibration;
  float speed;  // m/s into the wall
  int sounds;
  int vibrations;
};

class Crash : public ::testing::TestWithParam<CrashCase> {};

// A hit at or above the minimum impact plays the crash sound once; the device vibrates
// with it only when "Vibration" is exactly "True", and only for the player's boat.
TEST_P(Crash, AHardHitSoundsAndVibratesOnlyWhenAllowed) {
  const CrashCase& c = GetParam();
  VehicleWorld v({waterPlane(), boatAt("Boat", c.templ, 0, 0), wallAhead(10)});
  if (c.vibration) v.w.storage().setString(state::kVibration, *c.vibration);
  v.frames(10);  // settle on the water
  v.car().body()->setVelocity({0, 0, c.speed});
  v.run(2);
  EXPECT_EQ(crashSounds(v.w), c.sounds);
  EXPECT_EQ(v.w.services->device.vibrations(), c.vibrations);
}

INSTANTIATE_TEST_SUITE_P(
    Hits, Crash,
    ::testing::Values(CrashCase{"HardVibrationOn", "PlayerVehicles/SpeederBoat", "True", 14, 1, 1},
                      CrashCase{"HardVibrationLowerCase", "PlayerVehicles/SpeederBoat", "true", 14, 1, 0},
                      CrashCase{"HardVibrationOff", "PlayerVehicles/SpeederBoat", "False", 14, 1, 0},
                      CrashCase{"HardVibrationUnset", "PlayerVehicles/SpeederBoat", std::nullopt, 14, 1, 0},
                      CrashCase{"SoftVibrationOn", "PlayerVehicles/SpeederBoat", "True", 3, 0, 0},
                      CrashCase{"OpponentVibrationOn", "Opponents/OpponentArrow", "True", 14, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Skimming the water at full speed is not a crash: the wheels carry the boat and the
// hull never slaps the surface.
TEST(VehicleCrash, DrivingOnTheWaterIsNoCrash) {
  VehicleWorld v({waterPlane(), boatAt("Boat", "PlayerVehicles/RacerBoat", 0, 0)});
  v.w.storage().setString(state::kVibration, "True");
  v.input().setAction(engine::Action::Gas, true);
  v.run(12);
  EXPECT_GT(v.car().speedKmh(), 80);
  EXPECT_EQ(crashSounds(v.w), 0);
  EXPECT_EQ(v.w.services->device.vibrations(), 0);
}

struct WakeCase {
  const char* name;
  float firstKmh;   // the boat that steps first, going forward
  float secondKmh;  // the boat that steps last
  int secondDirection;
  bool wake;
};

class Wake : public ::testing::TestWithParam<WakeCase> {};

// Every vehicle writes the shared flag in its own physics step, so it holds what the
// last one stepped saw: going forward faster than 20 km/h.
TEST_P(Wake, TheFlagFollowsTheLastVehicleStepped) {
  const WakeCase& c = GetParam();
  VehicleWorld v({waterPlane(), boatAt("First", "Opponents/OpponentArrow", 0, 0),
                  boatAt("Second", "Opponents/OpponentArrow", 20, 0)});
  v.frames(10);
  v.car("First").body()->setVelocity({0, 0, c.firstKmh / 3.6f});
  auto& second = v.car("Second");
  second.direction = c.secondDirection;
  second.body()->setVelocity({0, 0, c.secondDirection * c.secondKmh / 3.6f});
  v.frames(1);
  EXPECT_EQ(VantorCarController::forwardWake, c.wake);
}

INSTANTIATE_TEST_SUITE_P(Cases, Wake,
                         ::testing::Values(WakeCase{"FastThenStill", 60, 0, 1, false},
                                           WakeCase{"StillThenFast", 0, 60, 1, true},
                                           WakeCase{"JustBelow", 60, 19.9f, 1, false},
                                           WakeCase{"JustAbove", 0, 20.1f, 1, true},
                                           WakeCase{"Reversing", 60, 30, -1, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A new vehicle controller starts with the flag cleared, whatever the last race left.
TEST(VehicleWake, CreatingAControllerClearsTheFlag) {
  VehicleWorld v({waterPlane()});
  VantorCarController::forwardWake = true;
  auto templ = v.w.engine().assets().templ("PlayerVehicles/RocketBoat");
  ASSERT_TRUE(templ);
  v.w.scene().instantiate(*templ, {0, 0.1f, 0}, engine::math::identity());
  EXPECT_FALSE(VantorCarController::forwardWake);
}

}  // namespace
