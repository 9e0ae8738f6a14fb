// Wheel colliders on the water plane: ground contact, ride height, driving, turning and
// stopping.
#include "physics/PhysicsScene.h"

#include <cmath>

using namespace engine;
using zktest::body;

namespace {

// A 2 x 0.6 x 4 box on four wheels at its corners, the way a boat stands on the water.
struct Car {
  Object* root;
  WheelCollider* wheels[4];  // front left, front right, rear left, rear right

  Car(zktest::PhysicsScene& w, float mass, Vec3 at = {0, 1.2f, 0}) {
    root = w.scene().createObject("Car");
    root->transform().setPosition(at);
    auto* rb = root->addComponent<Rigidbody>();
    rb->setMass(mass);
    rb->setCenterOfMass({0, -0.2f, 0});
    w.box("Body", at, {2, 0.6f, 4}, 0, 0, root);
    const Vec3 corners[4] = {{-0.9f, -0.3f, 1.5f}, {0.9f, -0.3f, 1.5f}, {-0.9f, -0.3f, -1.5f}, {0.9f, -0.3f, -1.5f}};
    for (int i = 0; i < 4; ++i) {
      Object* o = w.scene().createObject("Wheel" + std::to_string(i), root);
      o->transform().setLocalPosition(corners[i]);
      wheels[i] = o->addComponent<WheelCollider>();
      wheels[i]->radius = 0.4f;
      wheels[i]->suspensionDistance = 0.3f;
      // Springs for this mass: the common engines' defaults suit a 1.5 t car.
      wheels[i]->spring = 35000.0f * mass / 1500.0f;
      wheels[i]->damper = 4500.0f * mass / 1500.0f;
    }
  }
  void motor(float torque) {
    for (int i = 2; i < 4; ++i) wheels[i]->motorTorque = torque;
  }
  void steer(float degrees) {
    for (int i = 0; i < 2; ++i) wheels[i]->steerAngle = degrees;
  }
  void brake(float torque) {
    for (WheelCollider* w : wheels) w->brakeTorque = torque;
  }
  Rigidbody* rb() { return body(root); }
  float speed() { return glm::length(rb()->velocity()); }
};

}  // namespace

TEST(Wheels, OnTheWaterEachWheelTouchesTheWaterCollider_InTheAirNothing) {
  zktest::PhysicsScene w;
  Object* water = w.water();
  // A trigger under the car must not hold it up.
  Object* volume = w.box("Volume", {0, 0.3f, 0}, {6, 0.5f, 6});
  volume->getComponent<BoxCollider>()->isTrigger = true;
  Car car(w, 1200);
  w.run(2);
  for (WheelCollider* wheel : car.wheels) {
    EXPECT_TRUE(wheel->isGrounded());
    WheelHit hit;
    ASSERT_TRUE(wheel->getGroundHit(hit));
    EXPECT_EQ(hit.collider, water->getComponent<MeshCollider>());
    EXPECT_EQ(hit.collider->object().layer(), layers::kWater);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    EXPECT_LT(glm::length(hit.normal - Vec3(0, 1, 0)), 1e-3f);
    EXPECT_GT(hit.force, 0);
  }
  car.root->transform().setPosition({0, 20, 0});
  w.steps(1);
  for (WheelCollider* wheel : car.wheels) {
    EXPECT_FALSE(wheel->isGrounded());
    WheelHit hit;
    EXPECT_FALSE(wheel->getGroundHit(hit));
    EXPECT_EQ(hit.collider, nullptr);
  }
}

TEST(Wheels, SuspensionHoldsTheBodyAtTheTargetWhateverItsMass) {
  // At rest each wheel carries its share of the weight at targetPosition: the wheel
  // mounts (0.3 under the centre) sit radius + half the travel above the water.
  const float expected = 0.3f + 0.4f + 0.15f;
  for (float mass : {150.0f, 1500.0f}) {
    SCOPED_TRACE(mass);
    zktest::PhysicsScene w;
    w.water();
    Car car(w, mass);
    w.run(3);
    EXPECT_NEAR(car.root->transform().position().y, expected, 0.02f);
    EXPECT_LT(car.speed(), 0.01f);
    EXPECT_NEAR(car.wheels[0]->wheelPosition().y, 0.4f, 0.02f);  // the wheel centre, a radius up
  }
}

TEST(Wheels, AWheeledBoxDrivesStraightTurnsAndStops) {
  zktest::PhysicsScene w;
  w.water({2000, 1, 2000});
  Car car(w, 1200);
  w.run(1);

  // Straight: rear-wheel drive along +z.
  car.motor(600);
  w.run(4);
  Vec3 p = car.root->transform().position();
  float straightSpeed = car.speed();
  EXPECT_GT(straightSpeed, 6.0f);
  EXPECT_GT(p.z, 10.0f);
  EXPECT_LT(std::abs(p.x), 0.05f * p.z);
  EXPECT_LT(math::angle(car.root->transform().forward(), math::kForward), 1.0f);

  // Turn: positive steer turns right (clockwise seen from above: yaw grows, x grows).
  car.steer(20);
  w.run(2);
  float yaw = car.root->transform().eulerAngles().y;
  EXPECT_GT(yaw, 20.0f);
  EXPECT_LT(yaw, 180.0f);
  EXPECT_GT(car.root->transform().position().x, p.x + 1.0f);
  for (WheelCollider* wheel : car.wheels) EXPECT_TRUE(wheel->isGrounded());  // it did not roll over

  // Stop: no throttle, brakes on.
  car.steer(0);
  car.motor(0);
  car.brake(3000);
  w.run(3);
  EXPECT_LT(car.speed(), 0.2f);
  EXPECT_LT(math::angle(car.root->transform().up(), math::kUp), 2.0f);  // it stands level
}

TEST(Wheels, ARollingWheelReportsItsTurnRate) {
  zktest::PhysicsScene w;
  w.water();
  Car car(w, 1200);
  w.run(1);
  car.rb()->setVelocity({0, 0, 10});
  w.steps(1);
  // 10 m/s on a 0.4 m wheel: 10 / (2 pi 0.4) turns a second.
  EXPECT_NEAR(car.wheels[0]->rpm(), 10.0f / (2 * math::kPi * 0.4f) * 60.0f, 10.0f);
}

TEST(Wheels, SteeringFollowsEveryNewAngle) {
  // Right, then left, then straight again: each new angle turns the box its own way,
  // also after the wheels held the one before for a while.
  zktest::PhysicsScene w;
  w.water({2000, 1, 2000});
  Car car(w, 1200);
  w.run(1);
  car.motor(600);
  w.run(3);
  const auto yaw = [&] {
    const float y = car.root->transform().eulerAngles().y;
    return y > 180 ? y - 360 : y;  // signed, right positive
  };
  const float straight = yaw();
  car.steer(20);
  w.run(1.5f);
  const float right = yaw();
  EXPECT_GT(right, straight + 10.0f);
  car.steer(-20);
  w.run(2);
  const float left = yaw();
  EXPECT_LT(left, right - 10.0f);
  car.steer(0);
  w.run(0.5f);
  const float settled = yaw();
  w.run(1);
  EXPECT_NEAR(yaw(), settled, 2.0f);  // straight wheels hold the heading
}
