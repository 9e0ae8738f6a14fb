// Whole drives: a boat on scripted inputs laps a course of turns and stays upright on
// the water; a ramp throws it into the air and it comes down on its wheels.
#include "vehicle/VehicleFixture.h"

#include <algorithm>
#include <cmath>
#include <vector>

using zktest::boatAt;
using zktest::VehicleWorld;
using zktest::waterPlane;

namespace {

// A driver as simple as can be: aim at the next point, ease off in sharp bends.
struct ScriptedDriver {
  std::vector<engine::Vec3> points;
  std::size_t next = 0;
  int reached = 0;

  void drive(zelkar::VantorCarController& car) {
    const engine::Transform& t = car.transform();
    engine::Vec3 to = t.inverseTransformPoint(points[next]);
    if (engine::math::length(engine::Vec3{to.x, 0, to.z}) < 14) {
      next = (next + 1) % points.size();
      ++reached;
      to = t.inverseTransformPoint(points[next]);
    }
    float angle = std::atan2(to.x, to.z) * engine::math::kRad2Deg;
    car.steerInput = std::clamp(angle / 20.0f, -1.0f, 1.0f);
    float bend = std::fabs(angle);
    car.throttleInput = bend > 40 ? 0.4f : 1.0f;
    car.brakeInput = bend > 55 && car.speedKmh() > 45 ? 0.6f : 0.0f;
  }
};

std::vector<engine::Vec3> ovalCourse() {
  std::vector<engine::Vec3> pts;
  for (int i = 0; i < 12; ++i) {
    float a = static_cast<float>(i) / 12 * 2 * engine::math::kPi;
    pts.push_back({std::sin(a) * 95, 0, std::cos(a) * 60 - 60});
  }
  // A slalom kink on the back straight.
  pts[6].x += 18;
  pts[7].x -= 14;
  return pts;
}

class Course : public ::testing::TestWithParam<const char*> {};

// Two laps of turns, a slalom and hard braking: the boat never tips over, never leaves
// the water surface, and keeps its wheels on it.
TEST_P(Course, AScriptedLapStaysUprightAndOnTheWater) {
  VehicleWorld v({waterPlane(), boatAt("Boat", GetParam(), 0, 0, 90)});
  auto& car = v.car();
  car.aiControlled = true;
  car.canControl = true;
  ScriptedDriver driver{ovalCourse()};
  driver.next = 1;
  float lowestUp = 1, highest = -10, lowest = 10;
  int grounded = 0, steps = 0;
  const int laps = 2 * static_cast<int>(driver.points.size());
  while (driver.reached < laps && steps < 50 * 150) {
    driver.drive(car);
    v.frames(1);
    ++steps;
    if (steps < 50) continue;  // dropping onto the water
    lowestUp = std::min(lowestUp, v.boat().up().y);
    highest = std::max(highest, v.boat().position().y);
    lowest = std::min(lowest, v.boat().position().y);
    if (car.anyWheelGrounded()) ++grounded;
  }
  EXPECT_GE(driver.reached, laps) << "the boat finished two laps";
  EXPECT_GT(lowestUp, 0.8f) << "never tipped beyond ~35 degrees";
  EXPECT_LT(highest, 0.6f);
  EXPECT_GT(lowest, -0.3f);
  EXPECT_EQ(grounded, steps - 49) << "always riding on its wheels";
}

INSTANTIATE_TEST_SUITE_P(EveryLook, Course,
                         ::testing::Values("PlayerVehicles/SpeederBoat", "PlayerVehicles/RocketBoat",
                                           "PlayerVehicles/RacerBoat", "Opponents/OpponentShark"),
                         [](const auto& info) {
                           std::string s = info.param;
                           return s.substr(s.find('/') + 1);
                         });

std::string ramp(float z) {
  return R"({"name": "Ramp", "position": [0, 0, )" + std::to_string(z) +
         R"(], "components": [{"type": "MeshCollider", "mesh": "wedge", "size": [8, 2, 12]}]})";
}

// A ramp at speed launches the boat: all four wheels leave the surface, it flies well
// above the water, and it comes down on its wheels the right way up.
TEST(VehicleCourse, ARampLaunchesTheBoat) {
  VehicleWorld v({waterPlane(), ramp(0), boatAt("Boat", "PlayerVehicles/SpeederBoat", 0, -90)});
  auto& car = v.car();
  v.input().setAction(engine::Action::Gas, true);
  float peak = 0;
  int airborne = 0;
  bool passed = false;
  for (int i = 0; i < 50 * 12 && !(passed && car.anyWheelGrounded() && airborne > 10); ++i) {
    v.frames(1);
    if (v.boat().position().z > 6) passed = true;
    if (!car.anyWheelGrounded()) ++airborne;
    peak = std::max(peak, v.boat().position().y);
  }
  EXPECT_TRUE(passed);
  EXPECT_GT(airborne, 10) << "more than 0.2 s in the air";
  EXPECT_GT(peak, 2.0f);
  v.input().setAction(engine::Action::Gas, false);
  v.run(2);
  EXPECT_GT(v.boat().up().y, 0.8f) << "landed upright";
  EXPECT_LT(v.boat().position().y, 0.6f) << "back on the water";
}

}  // namespace
