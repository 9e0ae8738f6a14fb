// Bodies on the water: settling, drag, velocity changes, frozen rotation, teleports,
// layers and determinism.
#include "physics/PhysicsScene.h"

#include <cmath>

using namespace engine;
using zktest::body;

namespace {

// Spins its body with a torque every physics step.
class Spinner : public Behaviour {
 public:
  // A 10 kg unit cube has a moment of inertia of 10 * (1 + 1) / 12 = 1.67 about y, so a torque of
  // 10 turns it up by 6 rad/s every second.
  Vec3 torque{0, 10, 0};
  void fixedUpdate() override { object().getComponent<Rigidbody>()->addTorque(torque); }
};

// Drops the height, so that the length of the result measures sideways drift alone.
Vec3 flat(Vec3 v) { return {v.x, 0, v.z}; }

}  // namespace

// The crate's centre starts at 3 and comes to rest half a height above the water, at 0.5. The fall
// of 2.5 m takes well under a second in ordinary gravity, which leaves the rest of the 3 s for the
// bounce and tilt to die out.
TEST(Rigidbody, BoxSettlesOnTheWaterPlane) {
  zktest::PhysicsScene w;
  w.water();
  Object* crate = w.box("Crate", {0, 3, 0}, {1, 1, 1}, 10);
  w.run(3);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(glm::length(flat(crate->transform().position())), 0.0f, 0.01f);
  EXPECT_LT(glm::length(body(crate)->velocity()), 0.05f);
  EXPECT_LT(math::angle(crate->transform().rotation(), math::identity()), 1.0f);
}

TEST(Rigidbody, NothingMovesWhileTimeStandsStill) {
  zktest::PhysicsScene w;
  w.water();
  Object* crate = w.box("Crate", {0, 3, 0}, {1, 1, 1}, 10);
  w.engine().time().timeScale = 0;
  w.run(1);
  // Exact equality is meant: with no time passing, not even a rounding error may reach the
  // transform.
  EXPECT_EQ(crate->transform().position(), Vec3(0, 3, 0));
  w.engine().time().timeScale = 1;
  w.run(0.5);
  // Half a second of free fall is about 1.2 m, from 3 to roughly 1.8.
  EXPECT_LT(crate->transform().position().y, 2.0f);
}

TEST(Rigidbody, VelocityChangeAddsTheSameSpeedWhateverTheMass) {
  for (float mass : {0.5f, 1.0f, 100.0f, 1500.0f}) {
    SCOPED_TRACE(mass);
    zktest::PhysicsScene w;
    Object* boat = w.box("Boat", {0, 5, 0}, {2, 1, 4}, mass);
    // The yaw gives forward both an x and a z part, so the push does not lie along a world axis.
    boat->transform().setRotation(math::euler(0, 30, 0));
    Rigidbody* rb = body(boat);
    rb->setUseGravity(false);
    rb->setDrag(0);
    Vec3 forward = boat->transform().forward();
    rb->addForce(forward * 25.0f, ForceMode::VelocityChange);
    // Read before any step has run: the change must show in the velocity at once, not when the
    // world next advances.
    EXPECT_NEAR(glm::dot(rb->velocity(), forward), 25.0f, 1e-4f);
    w.steps(1);
    EXPECT_NEAR(glm::dot(rb->velocity(), forward), 25.0f, 1e-3f);
    // The dot product alone would miss a sideways part. With the full length also at 25, the
    // velocity points along forward and nowhere else.
    EXPECT_NEAR(glm::length(rb->velocity()), 25.0f, 1e-3f);
    // An impulse, by contrast, is momentum: the same push moves a light boat faster.
    rb->addForce(forward * 25.0f, ForceMode::Impulse);
    // The gain is 25 / mass: 50 m/s for 0.5 kg, which makes 75 in all, but under 0.02 m/s for 1500
    // kg. The tolerance grows with the gain because float error grows with the speed.
    EXPECT_NEAR(glm::dot(rb->velocity(), forward), 25.0f + 25.0f / mass, 1e-3f * (1 + 25.0f / mass));
  }
}

TEST(Rigidbody, DragTakesTheVelocityLossPerSecondTheGameExpects) {
  struct Case {
    float drag;
    const char* where;
  } cases[] = {{0.05f, "on water"}, {0.5f, "airborne"}, {1.0f, "soft landing"}, {0.0f, "none"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    zktest::PhysicsScene w;
    Object* boat = w.box("Boat", {0, 50, 0}, {1, 1, 1}, 800);
    Rigidbody* rb = body(boat);
    // Without gravity and with nothing to touch, drag is the only thing that changes the velocity.
    rb->setUseGravity(false);
    rb->setDrag(c.drag);
    rb->setVelocity({0, 0, 10});
    w.steps(50);  // one second
    // Each step of 0.02 s divides the speed by 1 + drag * 0.02. For a drag of 0.5 that is 1.01,
    // and 50 steps leave 10 / 1.01^50 = 6.08 m/s. The mass of 800 has no part in it.
    float expected = 10.0f * std::pow(1.0f / (1.0f + c.drag * 0.02f), 50.0f);
    EXPECT_NEAR(rb->velocity().z, expected, 1e-3f);
  }
}

TEST(Rigidbody, FrozenRotationIgnoresTorqueButADirectWriteStillTurnsIt) {
  zktest::PhysicsScene w;
  Object* frozen = w.box("Frozen", {0, 5, 0}, {1, 1, 1}, 10);
  Object* free = w.box("Free", {5, 5, 0}, {1, 1, 1}, 10);
  // Both boxes get the same mass, shape and torque, so the constraint set below is the only
  // difference that matters.
  for (Object* o : {frozen, free}) {
    body(o)->setUseGravity(false);
    o->addComponent<Spinner>();
  }
  body(frozen)->setConstraints(kFreezeRotation);
  w.run(1);
  EXPECT_LT(math::angle(frozen->transform().rotation(), math::identity()), 1e-3f);
  // Exactly zero: the torque must not build up a hidden spin that would break loose once the
  // constraint is lifted.
  EXPECT_EQ(body(frozen)->angularVelocity(), Vec3(0));
  EXPECT_GT(body(free)->angularVelocity().y, 3.0f);  // the torque is real: 6 rad/s² for 1 s

  Quat yaw90 = math::euler(0, 90, 0);
  frozen->transform().setRotation(yaw90);
  // The Spinner keeps pushing during this half second, so the written yaw has to hold against the
  // torque as well.
  w.run(0.5);
  EXPECT_LT(math::angle(frozen->transform().rotation(), yaw90), 1e-2f);
  EXPECT_NEAR(frozen->transform().eulerAngles().y, 90.0f, 0.01f);

  // Unfrozen again, the same torque turns it.
  body(frozen)->setConstraints(kFreezeNone);
  // Half a second at 6 rad/s² gives about 3 rad/s and a turn of some 43 degrees, well clear of
  // both limits below.
  w.run(0.5);
  EXPECT_GT(body(frozen)->angularVelocity().y, 1.0f);
  EXPECT_GT(math::angle(frozen->transform().rotation(), yaw90), 5.0f);
}

TEST(Rigidbody, WritingThePositionMovesTheBodyAtOnceAndKeepsItsVelocity) {
  zktest::PhysicsScene w;
  Object* boat = w.box("Boat", {0, 5, 0}, {1, 1, 1}, 100);
  body(boat)->setUseGravity(false);
  body(boat)->setVelocity({3, 0, 0});
  w.steps(1);
  boat->transform().setPosition({40, 5, 40});
  RaycastHit hit;
  // No step has run since the write, so the ray finds the boat only if the physics side already
  // has the new position. It starts at 20 and should meet the top face at 5 + 0.5.
  ASSERT_TRUE(w.physics().raycast({40, 20, 40}, {0, -1, 0}, 30, hit));
  EXPECT_EQ(hit.object, boat);
  EXPECT_NEAR(hit.point.y, 5.5f, 1e-3f);
  w.steps(1);
  // The step starts from the written position and adds one step of the old velocity: 40 + 3 * 0.02
  // = 40.06.
  EXPECT_NEAR(boat->transform().position().x, 40.0f + 3 * 0.02f, 1e-4f);
  EXPECT_NEAR(body(boat)->velocity().x, 3.0f, 1e-4f);
}

TEST(Rigidbody, IgnoreCollisionPassesThroughRacersButNotWaterOrScenery) {
  struct Case {
    const char* what;
    int fallingLayer;
    bool sceneryBelow;  // a static box instead of a resting body
    // Height of the falling box's centre: 1 + 0.5 when it lies on the lower box, 0.5 when it lies
    // on the water.
    float restingY;
  } cases[] = {
      {"a racer lands on a racer", layers::kDefault, false, 1.5f},
      {"a respawning racer falls through a racer onto the water", layers::kIgnoreCollision, false, 0.5f},
      {"a respawning racer still lands on the scenery", layers::kIgnoreCollision, true, 1.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zktest::PhysicsScene w;
    w.water();
    // A mass of 0 makes this box static scenery. The last two cases differ in nothing else, so
    // they show that the falling layer skips the body but not the scenery.
    w.box("Below", {0, 0.5f, 0}, {3, 1, 3}, c.sceneryBelow ? 0 : 50);
    Object* falling = w.box("Falling", {0, 3, 0}, {1, 1, 1}, 10, c.fallingLayer);
    w.run(3);
    EXPECT_NEAR(falling->transform().position().y, c.restingY, 0.05f);
  }
}

TEST(Rigidbody, ALayerChangeTakesEffectInTheNextStep) {
  zktest::PhysicsScene w;
  w.water();
  w.box("Racer", {0, 0.5f, 0}, {3, 1, 3}, 50);
  // Placed exactly where it would rest, on the lower box's top at 1 with half its own height
  // added, so contact begins without a drop.
  Object* top = w.box("Top", {0, 1.5f, 0}, {1, 1, 1}, 10);
  auto* probe = top->addComponent<zktest::PhysicsProbe>();
  w.run(1);
  ASSERT_NEAR(top->transform().position().y, 1.5f, 0.05f);
  // The whole sequence is compared, so a contact that flickers between exit and enter while the
  // box rests would fail here.
  ASSERT_EQ(probe->sequence(), std::vector<std::string>{"collision enter"});
  // The measured height serves as the reference, since the settled box may lie slightly off 1.5.
  float resting = top->transform().position().y;

  top->setLayer(layers::kIgnoreCollision);
  EXPECT_EQ(probe->count("collision exit"), 0);  // nothing happens between steps
  w.steps(1);
  EXPECT_EQ(probe->count("collision exit"), 1);
  w.steps(4);
  // Five steps are 0.1 s, a fall of about 5 cm. The limit of 5 mm is enough to tell it from
  // settling.
  EXPECT_LT(top->transform().position().y, resting - 0.005f);  // no longer held up
  w.run(2);
  EXPECT_NEAR(top->transform().position().y, 0.5f, 0.05f);  // through the racer, onto the water
}

TEST(Rigidbody, CollidersOnChildObjectsMoveWithTheBody) {
  zktest::PhysicsScene w;
  w.water();
  Object* boat = w.scene().createObject("Boat");
  boat->transform().setPosition({0, 2, 0});
  boat->addComponent<Rigidbody>()->setMass(100);
  // Two pontoons under the deck, the body on the root: it rests on them.
  w.box("Left", {-1, 1.5f, 0}, {0.5f, 1, 3}, 0, 0, boat);
  w.box("Right", {1, 1.5f, 0}, {0.5f, 1, 3}, 0, 0, boat);
  w.run(3);
  // The pontoon centres lie 0.5 below the root and their bottoms another 0.5, so the root rests
  // 1.0 above the water.
  EXPECT_NEAR(boat->transform().position().y, 1.0f, 0.05f);
  EXPECT_LT(math::angle(boat->transform().rotation(), math::identity()), 1.0f);
  EXPECT_EQ(boat->find("Left")->getComponent<BoxCollider>()->attachedRigidbody(), body(boat));
}

TEST(Rigidbody, TheSameInputsGiveTheSameWorld) {
  // Builds a complete world on each call, so the two runs share no state.
  auto simulate = [] {
    zktest::PhysicsScene w;
    w.water();
    std::vector<Object*> crates;
    // The crates are staggered by up to 0.6 sideways and differ in mass, so they meet off centre
    // and the result depends on the order in which contacts are solved.
    for (int i = 0; i < 12; ++i)
      crates.push_back(w.box("Crate" + std::to_string(i), {0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 4)},
                             {1, 1, 1}, 5.0f + i));
    w.run(4);
    std::vector<float> state;
    for (Object* c : crates) {
      Vec3 p = c->transform().position();
      Quat q = c->transform().rotation();
      state.insert(state.end(), {p.x, p.y, p.z, q.x, q.y, q.z, q.w});
    }
    return state;
  };
  std::vector<float> a = simulate(), b = simulate();
  ASSERT_EQ(a.size(), b.size());
  // Compared without tolerance, seven floats for each crate: one differing bit means the runs have
  // parted.
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], b[i]) << i;
}

TEST(Rigidbody, ContentSetsBodyAndColliderFields) {
  zktest::PhysicsScene w;
  auto err = w.loadJson(R"({"objects": [
    {"name": "Water", "layer": "Water", "components": [{"type": "MeshCollider", "mesh": "plane", "size": [50, 1, 50]}]},
    {"name": "Boat", "position": [0, 2, 0], "components": [
      {"type": "Rigidbody", "mass": 800, "drag": 0.05, "constraints": 112, "centerOfMass": [0, -0.3, 0]},
      {"type": "BoxCollider", "size": [2, 1, 4], "center": [0, 0.5, 0]}],
     "children": [{"name": "Wheel", "position": [1, 3, 1.5], "components": [
      {"type": "WheelCollider", "radius": 0.35, "suspensionDistance": 0.2, "spring": 20000, "damper": 3000,
       "targetPosition": 0.4, "forwardStiffness": 1.5, "sidewaysStiffness": 2, "steerAngle": 10}]}]}]})");
  ASSERT_FALSE(err) << err->describe();
  Object* boat = w.scene().find("Boat");
  Rigidbody* rb = body(boat);
  EXPECT_FLOAT_EQ(rb->mass(), 800);
  EXPECT_FLOAT_EQ(rb->drag(), 0.05f);
  // Content stores the constraints as a plain number, 112, so changing the value of
  // kFreezeRotation would change what existing content means.
  EXPECT_EQ(rb->constraints(), unsigned(kFreezeRotation));
  EXPECT_EQ(rb->centerOfMass(), Vec3(0, -0.3f, 0));
  auto* wheel = boat->find("Wheel")->getComponent<WheelCollider>();
  ASSERT_NE(wheel, nullptr);
  EXPECT_FLOAT_EQ(wheel->radius, 0.35f);
  EXPECT_FLOAT_EQ(wheel->suspensionDistance, 0.2f);
  EXPECT_FLOAT_EQ(wheel->spring, 20000);
  EXPECT_FLOAT_EQ(wheel->damper, 3000);
  EXPECT_FLOAT_EQ(wheel->targetPosition, 0.4f);
  EXPECT_FLOAT_EQ(wheel->forwardStiffness, 1.5f);
  EXPECT_FLOAT_EQ(wheel->sidewaysStiffness, 2);
  EXPECT_FLOAT_EQ(wheel->steerAngle, 10);
  // Scripts read the body's fields through the registry.
  const TypeInfo* t = Registry::instance().find("Rigidbody");
  ASSERT_NE(t, nullptr);
  // The registry takes the component as an untyped target and returns a generic value, so this
  // also checks that the field is bound to the real mass.
  EXPECT_DOUBLE_EQ(t->field("mass")->get(rb).asNumber(), 800);
  w.run(2);
  // The box's centre sits 0.5 above the object: the object rests at the water line
  // (the wheel hangs too high to reach the water).
  EXPECT_NEAR(boat->transform().position().y, 0.0f, 0.05f);
}
