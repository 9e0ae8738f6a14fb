// How the boats move on flat water under the driving inputs: top speed, a raised top
// speed, steering, braking into reverse.
#include "vehicle/VehicleFixture.h"

#include <algorithm>

using zktest::boatAt;
using zktest::VehicleWorld;
using zktest::waterPlane;

namespace {

struct BoatCase {
  const char* templ;
  bool ai;
};

class TopSpeed : public ::testing::TestWithParam<BoatCase> {};

// Full throttle: the boat gets near its top speed within a few seconds, settles on it and
// does not run past it.
TEST_P(TopSpeed, FullThrottleReachesTheMaximumSpeed) {
  VehicleWorld v({waterPlane(), boatAt("Boat", GetParam().templ, 0, 0)});
  auto& car = v.car();
  if (GetParam().ai) {
    car.canControl = true;
    car.throttleInput = 1;
  } else {
    v.input().setAction(engine::Action::Gas, true);
  }
  const float top = car.maxSpeed;
  float fastest = 0;
  for (int i = 0; i < 300; ++i) {  // 6 s
    v.frames(1);
    fastest = std::max(fastest, car.speedKmh());
  }
  EXPECT_GT(car.speedKmh(), 0.9f * top) << "after 6 s";
  v.run(6);
  EXPECT_GT(car.speedKmh(), 0.97f * top) << "after 12 s";
  EXPECT_LT(std::max(fastest, car.speedKmh()), 1.03f * top);
  EXPECT_EQ(car.direction, 1);
}

INSTANTIATE_TEST_SUITE_P(EveryBoat, TopSpeed,
                         ::testing::Values(BoatCase{"PlayerVehicles/SpeederBoat", false},
                                           BoatCase{"PlayerVehicles/RocketBoat", false},
                                           BoatCase{"PlayerVehicles/RacerBoat", false},
                                           BoatCase{"Opponents/OpponentArrow", true},
                                           BoatCase{"Opponents/OpponentShark", true},
                                           BoatCase{"Opponents/OpponentBlaze", true},
                                           BoatCase{"Opponents/OpponentStorm", true}),
                         [](const auto& info) {
                           std::string s = info.param.templ;
                           return s.substr(s.find('/') + 1);
                         });

// The ring races make a boat stronger by writing the top speed and the torque; the boat
// then really goes that fast.
TEST(VehicleDrive, ARaisedMaximumSpeedIsReached) {
  VehicleWorld v({waterPlane(), boatAt("Boat", "PlayerVehicles/SpeederBoat", 0, 0)});
  auto& car = v.car();
  const float before = car.maxSpeed;
  car.maxSpeed += 15;
  car.engineTorque += 100;
  v.input().setAction(engine::Action::Gas, true);
  v.run(14);
  EXPECT_GT(car.speedKmh(), before + 12);
  EXPECT_LT(car.speedKmh(), 1.03f * car.maxSpeed);
}

// A lower top speed written by an opponent driver's catch-up rule holds the boat back.
TEST(VehicleDrive, ALoweredMaximumSpeedHoldsTheBoatBack) {
  VehicleWorld v({waterPlane(), boatAt("Boat", "Opponents/OpponentArrow", 0, 0)});
  auto& car = v.car();
  car.canControl = true;
  car.throttleInput = 1;
  car.maxSpeed = 70;
  v.run(10);
  EXPECT_GT(car.speedKmh(), 66);
  EXPECT_LT(car.speedKmh(), 72);
}

struct SteerCase {
  float steer;
  float sign;  // of the heading change
};

class Steering : public ::testing::TestWithParam<SteerCase> {};

// Steering right turns the heading clockwise seen from above, left the other way, and a
// full-lock turn at speed comes round by a good angle in two seconds.
TEST_P(Steering, SteeringTurnsTheBoat) {
  VehicleWorld v({waterPlane(), boatAt("Boat", "PlayerVehicles/SpeederBoat", 0, 0)});
  auto& car = v.car();
  car.aiControlled = true;  // scripted inputs
  car.throttleInput = 1;
  v.run(4);
  const float before = v.heading();
  car.steerInput = GetParam().steer;
  v.run(2);
  float turned = zktest::headingChange(before, v.heading()) * GetParam().sign;
  EXPECT_GT(turned, 25) << "turned " << turned;
  EXPECT_GT(v.boat().up().y, 0.8f) << "the boat stays upright in the turn";
}

INSTANTIATE_TEST_SUITE_P(BothWays, Steering, ::testing::Values(SteerCase{1, 1}, SteerCase{-1, -1}),
                         [](const auto& info) { return info.param.steer > 0 ? "Right" : "Left"; });

// Carving: at speed with full lock the boat slides a little (its velocity points a few
// degrees off its nose), and the hand-brake lets the tail slide out more.
TEST(VehicleDrive, TurnsCarveWithALittleDrift) {
  auto drift = [](float handbrake) {
    VehicleWorld v({waterPlane(), boatAt("Boat", "PlayerVehicles/SpeederBoat", 0, 0)});
    auto& car = v.car();
    car.aiControlled = true;
    car.throttleInput = 1;
    v.run(6);
    car.steerInput = 1;
    car.handbrakeInput = handbrake;
    float most = 0;
    for (int i = 0; i < 75; ++i) {
      v.frames(1);
      engine::Vec3 vel = car.body()->velocity();
      vel.y = 0;
      if (engine::math::length(vel) < 1) continue;
      most = std::max(most, engine::math::angle(vel, v.boat().forward()));
    }
    return most;
  };
  float carve = drift(0);
  float handbrake = drift(1);
  EXPECT_GT(carve, 1.0f);
  EXPECT_LT(carve, 25.0f);
  EXPECT_GT(handbrake, carve);
}

// The brake pedal slows the boat; once it stands, the held pedal drives it backward,
// slower than forward; the gas pedal brings it back into forward.
TEST(VehicleDrive, BrakeSlowsThenReversesOnceStopped) {
  VehicleWorld v({waterPlane(), boatAt("Boat", "PlayerVehicles/SpeederBoat", 0, 0)});
  auto& car = v.car();
  auto& in = v.input();
  in.setAction(engine::Action::Gas, true);
  v.run(4);
  const float cruising = car.forwardSpeedKmh();
  in.setAction(engine::Action::Gas, false);
  in.setAction(engine::Action::Brake, true);
  v.run(1);
  EXPECT_LT(car.forwardSpeedKmh(), cruising - 10) << "braking slows the boat";
  EXPECT_EQ(car.direction, 1) << "still moving forward: no reverse yet";

  v.run(8);
  EXPECT_EQ(car.direction, -1);
  EXPECT_LT(car.forwardSpeedKmh(), -10) << "the boat goes backward";
  EXPECT_GE(car.forwardSpeedKmh(), -(car.maxReverseSpeed + 1)) << "reverse is slow";

  in.setAction(engine::Action::Brake, false);
  in.setAction(engine::Action::Gas, true);
  v.run(6);
  EXPECT_EQ(car.direction, 1);
  EXPECT_GT(car.forwardSpeedKmh(), 20);
}

// The direction flip takes a moment, and no drive torque goes out meanwhile (the
// opponent drivers hold the gas then).
TEST(VehicleDrive, ChangingGearIsBriefAndCutsTheDrive) {
  VehicleWorld v({waterPlane(), boatAt("Boat", "PlayerVehicles/SpeederBoat", 0, 0)});
  auto& car = v.car();
  car.aiControlled = true;
  car.brakeInput = 1;
  v.frames(2);
  EXPECT_EQ(car.direction, -1);
  EXPECT_TRUE(car.changingGear);
  EXPECT_EQ(car.rearLeftWheel->motorTorque, 0);
  v.run(0.5);
  EXPECT_FALSE(car.changingGear);
  EXPECT_LT(car.rearLeftWheel->motorTorque, 0) << "the reverse drive turns the wheels backward";
}

}  // namespace
