// Who may drive: the can-control and race-start flags, the on-screen pedals and their
// feel, the steering settings, the dashboard and the camera key.
#include "vehicle/SteeringWheel.h"
#include "vehicle/VehicleFixture.h"

using zktest::boatAt;
using zktest::driverCanvas;
using zktest::VehicleWorld;
using zktest::waterPlane;

namespace {

enum class Driver { Pedal, Keyboard, Script };

struct FlagCase {
  const char* name;
  Driver driver;
  bool canControl;
  bool raceStart;
  bool moves;
};

class WhoDrives : public ::testing::TestWithParam<FlagCase> {};

// A cleared can-control flag stops every input; a cleared race-start flag stops only the
// driver's own controls (pedals and keys), not a driver behaviour's inputs.
TEST_P(WhoDrives, InputsCountOnlyWhenTheFlagsAllow) {
  const FlagCase& c = GetParam();
  VehicleWorld v({waterPlane(), boatAt("Boat", "PlayerVehicles/SpeederBoat", 0, 0), driverCanvas("Boat")});
  auto& car = v.car();
  car.canControl = c.canControl;
  car.raceStart = c.raceStart;
  switch (c.driver) {
    case Driver::Pedal: v.pedalAt("Gas").pressing = true; break;
    case Driver::Keyboard: v.input().setAction(engine::Action::Gas, true); break;
    case Driver::Script:
      car.aiControlled = true;
      car.throttleInput = 1;
      break;
  }
  v.run(3);
  if (c.moves) {
    EXPECT_GT(car.forwardSpeedKmh(), 30);
  } else {
    EXPECT_LT(car.speedKmh(), 1);
    EXPECT_EQ(car.rearLeftWheel->motorTorque, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Flags, WhoDrives,
    ::testing::Values(FlagCase{"PedalReleased", Driver::Pedal, true, true, true},
                      FlagCase{"PedalNoControl", Driver::Pedal, false, true, false},
                      FlagCase{"PedalBeforeRaceStart", Driver::Pedal, true, false, false},
                      FlagCase{"KeyBeforeRaceStart", Driver::Keyboard, true, false, false},
                      FlagCase{"KeyNoControl", Driver::Keyboard, false, true, false},
                      FlagCase{"ScriptBeforeRaceStart", Driver::Script, true, false, true},
                      FlagCase{"ScriptNoControl", Driver::Script, false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A held pedal's input rises toward full over a moment, holds there, and falls back to
// zero after release; the same for all three pedals.
TEST(VehicleControls, PedalsRiseWhileHeldAndFallAfterRelease) {
  for (const char* name : {"Gas", "Brake", "Handbrake"}) {
    SCOPED_TRACE(name);
    VehicleWorld v({waterPlane(), boatAt("Boat", "PlayerVehicles/SpeederBoat", 0, 0), driverCanvas("Boat")});
    auto& car = v.car();
    auto input = [&]() {
      std::string n = name;
      return n == "Gas" ? car.throttleInput : n == "Brake" ? car.brakeInput : car.handbrakeInput;
    };
    v.pedalAt(name).pressing = true;
    v.frames(3);
    EXPECT_GT(input(), 0.05f);
    EXPECT_LT(input(), 0.5f) << "rising, not yet full";
    v.run(1);
    EXPECT_FLOAT_EQ(input(), 1.0f);
    v.pedalAt(name).pressing = false;
    v.frames(3);
    EXPECT_LT(input(), 0.9f);
    EXPECT_GT(input(), 0.3f) << "falling, not yet at rest";
    v.run(1);
    EXPECT_FLOAT_EQ(input(), 0.0f);
  }
}

enum class Steer { Buttons, Wheel, Tilt };

struct SteerCase {
  const char* name;
  Steer mode;
};

class SteeringControls : public ::testing::TestWithParam<SteerCase> {};

// The steering setting picks the control: the left/right buttons by default, the
// steering wheel in wheel mode, the tilt of the device in tilt mode. The chosen one is
// shown and the others hidden.
TEST_P(SteeringControls, SteeringFollowsTheChosenControl) {
  const SteerCase& c = GetParam();
  zelkar::VantorCarController::steeringWheelMode = c.mode == Steer::Wheel;
  zelkar::VantorCarController::tiltSteering = c.mode == Steer::Tilt;
  zktest::TestWorld w;
  w.loadJson(zktest::sceneOf({waterPlane(), boatAt("Boat", "PlayerVehicles/SpeederBoat", 0, 0), driverCanvas("Boat")}));
  w.frames(1, 50);
  auto& car = *w.scene().find("Boat")->getComponent<zelkar::VantorCarController>();
  engine::Object* right = w.scene().find("VantorCanvas/Controller Buttons/Right");
  engine::Object* wheel = w.scene().find("VantorCanvas/SteeringWheelPanel/Wheel");
  EXPECT_EQ(right->activeSelf(), c.mode == Steer::Buttons);
  EXPECT_EQ(wheel->activeSelf(), c.mode == Steer::Wheel);

  // Ask for a right turn through every control at once: only the chosen one counts.
  if (right->activeInHierarchy()) right->getComponent<engine::PedalButton>()->pressing = true;
  w.engine().input().steerAxis = c.mode == Steer::Tilt ? 0.6f : 0.0f;
  if (c.mode == Steer::Wheel) {
    auto* sw = wheel->getComponent<zelkar::SteeringWheel>();
    engine::Vec4 r = engine::screenRectOf(*wheel, w.engine().ui().screenSize);
    engine::Vec2 centre{r.x + r.z / 2, r.y + r.w / 2};
    sw->onPointerDown({engine::PointerEvent::Phase::Down, 1, centre + engine::Vec2{0, -80}, {}});
    sw->onDrag({engine::PointerEvent::Phase::Move, 1, centre + engine::Vec2{80, 0}, {}});  // a quarter turn right
    EXPECT_NEAR(sw->value(), 0.5f, 0.01f);
  }
  w.run(1, 50);
  float expected = c.mode == Steer::Buttons ? 1.0f : c.mode == Steer::Wheel ? 0.5f : 0.6f;
  EXPECT_NEAR(car.steerInput, expected, 0.01f);
  zelkar::VantorCarController::steeringWheelMode = false;
  zelkar::VantorCarController::tiltSteering = false;
}

INSTANTIATE_TEST_SUITE_P(Modes, SteeringControls,
                         ::testing::Values(SteerCase{"Buttons", Steer::Buttons}, SteerCase{"Wheel", Steer::Wheel},
                                           SteerCase{"Tilt", Steer::Tilt}),
                         [](const auto& info) { return std::string(info.param.name); });

// The steering wheel springs back to the middle when let go.
TEST(VehicleControls, SteeringWheelCentresAfterRelease) {
  zelkar::VantorCarController::steeringWheelMode = true;
  VehicleWorld v({waterPlane(), boatAt("Boat", "PlayerVehicles/SpeederBoat", 0, 0), driverCanvas("Boat")});
  zelkar::VantorCarController::steeringWheelMode = true;
  engine::Object* wheel = v.w.scene().find("VantorCanvas/SteeringWheelPanel/Wheel");
  auto* sw = wheel->getComponent<zelkar::SteeringWheel>();
  engine::Vec4 r = engine::screenRectOf(*wheel, v.w.engine().ui().screenSize);
  engine::Vec2 centre{r.x + r.z / 2, r.y + r.w / 2};
  sw->onPointerDown({engine::PointerEvent::Phase::Down, 1, centre + engine::Vec2{0, -80}, {}});
  sw->onDrag({engine::PointerEvent::Phase::Move, 1, centre + engine::Vec2{-80, 0}, {}});
  EXPECT_NEAR(sw->value(), -0.5f, 0.01f);
  sw->onPointerUp({engine::PointerEvent::Phase::Up, 1, centre + engine::Vec2{-80, 0}, {}});
  v.run(1);
  EXPECT_FLOAT_EQ(sw->value(), 0.0f);
  EXPECT_NEAR(v.car().steerInput, 0.0f, 1e-6f);
}

// The dashboard shows the whole km/h of the driver's boat.
TEST(VehicleControls, DashboardShowsTheSpeed) {
  VehicleWorld v({waterPlane(), boatAt("Boat", "PlayerVehicles/SpeederBoat", 0, 0), driverCanvas("Boat")});
  v.input().setAction(engine::Action::Gas, true);
  v.run(3);
  auto* text = v.w.scene().find("VantorCanvas/Dashboard/Speed")->getComponent<engine::Text>();
  int shown = std::stoi(text->text);
  EXPECT_GT(shown, 20);
  EXPECT_NEAR(shown, v.car().speedKmh(), 2.0f);
}

// The camera key clicks the on-screen camera button, whose binding cycles the cameras.
TEST(VehicleControls, CameraKeyClicksTheCameraButton) {
  VehicleWorld v({waterPlane(), boatAt("Boat", "PlayerVehicles/SpeederBoat", 0, 0), driverCanvas("Boat")});
  v.frames(1);
  auto active = [&](const char* cam) { return v.w.scene().find(std::string("Boat/Cameras/") + cam)->activeSelf(); };
  EXPECT_TRUE(active("PlayerCam"));
  v.input().setAction(engine::Action::Camera, true);
  v.frames(1);
  v.input().beginFrame();
  v.input().setAction(engine::Action::Camera, false);
  EXPECT_FALSE(active("PlayerCam"));
  EXPECT_TRUE(active("FarCam"));
  EXPECT_FALSE(active("SideCam"));
  v.w.scene().find("VantorCanvas/Controller Buttons/Change Camera Button")->getComponent<engine::Button>()->click();
  EXPECT_TRUE(active("SideCam"));
  EXPECT_FALSE(active("FarCam"));
}

}  // namespace
