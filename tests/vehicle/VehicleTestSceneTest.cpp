// The hand-driving scene of the boats: it loads, and its on-screen pedal drives the boat.
#include "vehicle/VehicleFixture.h"

namespace {

TEST(VehicleTestScene, ThePedalDrivesTheBoatAndTheDashboardFollows) {
  zktest::TestWorld w;
  engine::LoadError err;
  auto doc = w.engine().assets().readJson("scenes/VehicleTest.json", &err);
  ASSERT_TRUE(doc) << err.describe();
  w.loadJson(doc->dump());
  auto* boat = w.scene().find("SpeederBoat");
  ASSERT_NE(boat, nullptr);
  auto& car = *boat->getComponent<zelkar::VantorCarController>();
  w.scene().find("VantorCanvas/Controller Buttons/Gas")->getComponent<engine::PedalButton>()->pressing = true;
  w.run(3, 50);
  EXPECT_GT(car.forwardSpeedKmh(), 30);
  auto* speed = w.scene().find("VantorCanvas/Dashboard/Speed")->getComponent<engine::Text>();
  EXPECT_EQ(speed->text, std::to_string(static_cast<int>(car.speedKmh())));
  // Buttons steer by default: the wheel is hidden.
  EXPECT_FALSE(w.scene().find("VantorCanvas/SteeringWheelPanel/Wheel")->activeSelf());
  EXPECT_TRUE(w.scene().find("VantorCanvas/Controller Buttons/Left")->activeSelf());
}

}  // namespace
