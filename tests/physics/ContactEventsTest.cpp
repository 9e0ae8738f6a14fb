// Trigger enter / stay / exit and collision enter / exit: order, both sides, exits when
// a collider leaves, contact points, and delivery to the body's object.
#include "physics/PhysicsScene.h"

using namespace engine;
using zktest::body;
using zktest::PhysicsProbe;
using Seq = std::vector<std::string>;

namespace {

// A volume at the origin and a box gliding through it along +x at 5 m/s, no gravity.
struct Glide {
  zktest::PhysicsScene w;
  Object* volume;
  Object* boat;
  PhysicsProbe* volumeProbe;
  PhysicsProbe* boatProbe;

  Glide() {
    // Both boxes are centred on y = z = 0, so only x decides the overlap: half sizes 1 and 0.5
    // make them touch while the boat's centre is between -1.5 and +1.5.
    volume = w.box("Volume", {0, 0, 0}, {2, 2, 2});
    volume->getComponent<BoxCollider>()->isTrigger = true;
    volumeProbe = volume->addComponent<PhysicsProbe>();
    // The fourth argument, 10 here, gives the boat a body to set a speed on. The volume leaves it
    // out and stays static.
    boat = w.box("Boat", {-4, 0, 0}, {1, 1, 1}, 10);
    boatProbe = boat->addComponent<PhysicsProbe>();
    // With gravity the boat would drop 1.5 m, clear of the volume, in about 0.55 s, while it needs
    // 0.5 s just to reach it.
    body(boat)->setUseGravity(false);
    body(boat)->setVelocity({5, 0, 0});
  }
};

}  // namespace

TEST(Triggers, EnterOnceStayEachStepExitOnce_OnBothSides) {
  Glide g;
  g.w.steps(100);  // 2 s: from x = -4 to x = +6
  for (PhysicsProbe* p : {g.volumeProbe, g.boatProbe}) {
    EXPECT_EQ(p->sequence(), (Seq{"trigger enter", "trigger stay", "trigger exit"}));
    // sequence() folds repeats into one entry, as the single "trigger stay" for some thirty steps
    // shows. A doubled enter would pass it, so the counts are checked as well.
    EXPECT_EQ(p->count("trigger enter"), 1);
    EXPECT_EQ(p->count("trigger exit"), 1);
    // Overlap from x = -1.5 to +1.5 (3 m at 5 m/s = 0.6 s = 30 steps), give or take a
    // step of Bullet's contact margin at each end.
    EXPECT_NEAR(p->count("trigger stay"), 30, 3);
  }
  EXPECT_EQ(g.volumeProbe->first("trigger enter")->other, "Boat");
  EXPECT_EQ(g.boatProbe->first("trigger enter")->other, "Volume");
  // The trigger does not push: the boat glides on untouched.
  EXPECT_NEAR(body(g.boat)->velocity().x, 5.0f, 1e-4f);
}

TEST(Triggers, ExitFiresWhenTheColliderLeavesTheWorld) {
  struct Case {
    const char* what;
    // The lambdas below capture nothing, so they convert to this plain function pointer. Scene and
    // boat come in as arguments because each case builds its own.
    void (*leave)(zktest::PhysicsScene&, Object* boat);
  } cases[] = {
      {"collider disabled", [](zktest::PhysicsScene&, Object* b) { b->getComponent<BoxCollider>()->setEnabled(false); }},
      {"object deactivated", [](zktest::PhysicsScene&, Object* b) { b->setActive(false); }},
      {"object destroyed", [](zktest::PhysicsScene& w, Object* b) { w.engine().destroy(b); w.run(1.0 / 60); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Glide g;
    // At rest the boat cannot drift out of the volume, so the exit below can only come from the
    // way it leaves.
    body(g.boat)->setVelocity({0, 0, 0});
    g.boat->transform().setPosition({0, 0, 0});  // parked inside the volume
    g.w.steps(10);
    ASSERT_EQ(g.volumeProbe->sequence(), (Seq{"trigger enter", "trigger stay"}));
    c.leave(g.w, g.boat);
    // The exit is due at once: the first two cases take no physics step after leaving, and the
    // third runs a single frame of 1/60 s, shorter than a 0.02 s step. Only the volume's probe is
    // read from here on, because in the third case the boat's probe is destroyed with the boat.
    EXPECT_EQ(g.volumeProbe->sequence(), (Seq{"trigger enter", "trigger stay", "trigger exit"}));
    std::size_t before = g.volumeProbe->events.size();
    g.w.steps(10);
    EXPECT_EQ(g.volumeProbe->events.size(), before);  // nothing more once it is gone
  }
}

TEST(Triggers, ExitOnDisableIsSeenByTheLeavingSideToo) {
  Glide g;
  body(g.boat)->setVelocity({0, 0, 0});
  g.boat->transform().setPosition({0, 0, 0});
  g.w.steps(3);
  g.volume->getComponent<BoxCollider>()->setEnabled(false);  // the volume switches off
  EXPECT_EQ(g.boatProbe->sequence(), (Seq{"trigger enter", "trigger stay", "trigger exit"}));
  // Switching the volume on again starts a new overlap although neither box has moved. The
  // sequence then ends in an enter with no stay after it, because the step that reports an enter
  // does not report a stay too.
  g.volume->getComponent<BoxCollider>()->setEnabled(true);
  g.w.steps(1);
  EXPECT_EQ(g.boatProbe->sequence(), (Seq{"trigger enter", "trigger stay", "trigger exit", "trigger enter"}));
}

TEST(Triggers, ABodysObjectHearsTheTriggersOfItsChildColliders) {
  zktest::PhysicsScene w;
  Object* volume = w.box("inAir", {0, 0, 0}, {2, 2, 2});
  volume->getComponent<BoxCollider>()->isTrigger = true;
  Object* boat = w.scene().createObject("Boat");
  boat->transform().setPosition({-4, 0, 0});
  boat->addComponent<Rigidbody>()->setUseGravity(false);
  auto* rootProbe = boat->addComponent<PhysicsProbe>();
  // The hull has a collider but no body of its own, while the boat has a body but no collider. One
  // overlap must therefore reach two objects: the one that owns the collider and the one that owns
  // the body.
  Object* hull = w.box("Hull", {-4, 0, 0}, {1, 1, 1}, 0, 0, boat);
  auto* hullProbe = hull->addComponent<PhysicsProbe>();
  body(boat)->setVelocity({5, 0, 0});
  w.steps(100);
  for (PhysicsProbe* p : {rootProbe, hullProbe}) {
    EXPECT_EQ(p->sequence(), (Seq{"trigger enter", "trigger stay", "trigger exit"}));
    EXPECT_EQ(p->first("trigger enter")->other, "inAir");
  }
}

TEST(Triggers, ATriggerRidingOnABodyMeetsSceneryButNotItsOwnBody) {
  zktest::PhysicsScene w;
  Object* wall = w.box("Wall", {0, 3, 0}, {2, 1, 2});  // static, above the hull's path
  auto* wallProbe = wall->addComponent<PhysicsProbe>();
  Object* boat = w.scene().createObject("Boat");
  boat->transform().setPosition({-4, 0, 0});
  boat->addComponent<Rigidbody>()->setUseGravity(false);
  auto* boatProbe = boat->addComponent<PhysicsProbe>();
  w.box("Hull", {-4, 0, 0}, {1, 1, 1}, 0, 0, boat);
  // The sensor spans y = -0.5 to 3.5 and the wall 2.5 to 3.5, so they overlap by 1 m in height as
  // the boat passes. The hull's top is at 0.5 and stays 2 m below the wall.
  Object* sensor = w.box("Sensor", {-4, 1.5f, 0}, {1, 4, 1}, 0, 0, boat);  // reaches up to the wall, overlaps the hull
  sensor->getComponent<BoxCollider>()->isTrigger = true;
  body(boat)->setVelocity({5, 0, 0});
  w.steps(100);
  // Hull and sensor overlap during the whole run. If that pair were reported, the boat would hear
  // "Hull" or "Sensor" as the other side, which the loop over the events rules out.
  EXPECT_EQ(boatProbe->sequence(), (Seq{"trigger enter", "trigger stay", "trigger exit"}));
  for (const PhysicsProbe::Event& e : boatProbe->events) EXPECT_EQ(e.other, "Wall");
  EXPECT_EQ(wallProbe->sequence(), (Seq{"trigger enter", "trigger stay", "trigger exit"}));
  // The wall is told the object of the collider that met it, not the object that holds the body.
  EXPECT_EQ(wallProbe->first("trigger enter")->other, "Sensor");
  EXPECT_NEAR(body(boat)->velocity().x, 5.0f, 1e-4f);  // the hull passed under the wall
}

TEST(Triggers, StaticVolumesDoNotFireOnStaticScenery) {
  zktest::PhysicsScene w;
  w.water();  // the volume sits on the water plane
  // Neither side belongs to a body here. The static wall in the test above did get its events,
  // because the sensor that met it rode on one.
  Object* volume = w.box("Volume", {0, 0, 0}, {2, 2, 2});
  volume->getComponent<BoxCollider>()->isTrigger = true;
  auto* probe = volume->addComponent<PhysicsProbe>();
  w.steps(10);
  EXPECT_TRUE(probe->events.empty());
}

TEST(Triggers, EventsComeInTheOrderTheCollidersWereEnabled) {
  zktest::PhysicsScene w;
  std::vector<std::string> log;
  class Logger : public Behaviour {
   public:
    // All three objects write to one shared log, since separate probes could not show the order
    // between objects. The pointer must be set before the first step, because the callback uses it
    // unchecked.
    std::vector<std::string>* log = nullptr;
    void onTriggerEnter(Collider& c) override { log->push_back(object().name() + "<" + c.object().name()); }
  };
  Object* a = w.box("A", {0, 0, 0}, {2, 2, 2});
  Object* b = w.box("B", {0, 0, 0}, {2, 2, 2});
  for (Object* v : {a, b}) v->getComponent<BoxCollider>()->isTrigger = true;
  Object* boat = w.box("Boat", {0, 0, 0}, {1, 1, 1}, 10);
  body(boat)->setUseGravity(false);
  for (Object* o : {a, b, boat}) o->addComponent<Logger>()->log = &log;
  w.steps(1);
  // Pairs come in the order their colliders were enabled, and within a pair the earlier one hears
  // first. A and B fill the same space, yet no "A<B" appears, as both are static.
  EXPECT_EQ(log, (Seq{"A<Boat", "Boat<A", "B<Boat", "Boat<B"}));
}

TEST(Collisions, EnterCarriesContactPointNormalAndImpactSpeed_OnBothSides) {
  zktest::PhysicsScene w;
  Object* ground = w.box("Ground", {0, -0.5f, 0}, {10, 1, 10});  // top face at y = 0
  auto* groundProbe = ground->addComponent<PhysicsProbe>();
  Object* crate = w.box("Crate", {0, 2.5f, 0}, {1, 1, 1}, 5);  // falls 2 m
  auto* crateProbe = crate->addComponent<PhysicsProbe>();
  // The fall takes about 0.64 s, so the crate then lies on the ground for more than a second. The
  // lone enter shows that resting contact sends neither stays nor an exit.
  w.run(2);

  ASSERT_EQ(crateProbe->sequence(), (Seq{"collision enter"}));
  const Collision& c = crateProbe->first("collision enter")->collision;
  EXPECT_EQ(c.object, ground);
  EXPECT_EQ(c.rigidbody, nullptr);
  ASSERT_FALSE(c.contacts.empty());
  for (const ContactPoint& p : c.contacts) {
    EXPECT_NEAR(p.point.y, 0.0f, 0.05f);
    EXPECT_LT(glm::length(p.normal - Vec3(0, 1, 0)), 1e-3f);  // away from the ground, toward the crate
    EXPECT_EQ(&p.thisCollider->object(), crate);
    EXPECT_EQ(&p.otherCollider->object(), ground);
  }
  // A fall of 2 m ends at sqrt(2 * 9.81 * 2) = 6.26 m/s. The 10 % slack covers stepping, as each
  // 0.02 s step adds about 0.2 m/s.
  float impact = std::sqrt(2 * 9.81f * 2.0f);
  EXPECT_NEAR(c.relativeSpeed(), impact, 0.1f * impact);
  EXPECT_GT(c.relativeVelocity.y, 0);  // the ground, seen from the falling crate, comes up

  ASSERT_EQ(groundProbe->sequence(), (Seq{"collision enter"}));
  const Collision& g = groundProbe->first("collision enter")->collision;
  EXPECT_EQ(g.object, crate);
  EXPECT_EQ(g.rigidbody, body(crate));
  ASSERT_FALSE(g.contacts.empty());
  // Each side gets the normal that points toward itself, so the ground sees the crate's normal
  // reversed. The speed has no direction and must agree on both sides.
  EXPECT_LT(glm::length(g.contacts[0].normal - Vec3(0, -1, 0)), 1e-3f);
  EXPECT_NEAR(g.relativeSpeed(), c.relativeSpeed(), 1e-4f);

  // Two steps of falling from y = 10 cannot bring the crate back, so the contact ends once and
  // stays ended.
  crate->transform().setPosition({0, 10, 0});  // lifted away
  w.steps(2);
  EXPECT_EQ(crateProbe->sequence(), (Seq{"collision enter", "collision exit"}));
  EXPECT_EQ(groundProbe->sequence(), (Seq{"collision enter", "collision exit"}));
  EXPECT_TRUE(crateProbe->events.back().collision.contacts.empty());
}

TEST(Collisions, AChildColliderNamesItselfInTheContactsAndTheBodyHearsIt) {
  zktest::PhysicsScene w;
  w.box("Crate", {0, 0.5f, 3}, {1, 1, 1}, 0);
  Object* boat = w.scene().createObject("Boat");
  boat->addComponent<Rigidbody>()->setUseGravity(false);
  auto* rootProbe = boat->addComponent<PhysicsProbe>();
  // The bow's front is at z = 0.5 and the crate's near face at 2.5, so at 4 m/s they meet after
  // 0.5 s, halfway through the run.
  w.box("Bow", {0, 0.5f, 0}, {1, 1, 1}, 0, 0, boat);
  body(boat)->setVelocity({0, 0, 4});
  w.run(1);
  const PhysicsProbe::Event* e = rootProbe->first("collision enter");
  // first() gives null when no such event came, so this must stop the test before e is read.
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->other, "Crate");
  ASSERT_FALSE(e->collision.contacts.empty());
  EXPECT_EQ(e->collision.contacts[0].thisCollider->object().name(), "Bow");
  EXPECT_LT(glm::length(e->collision.contacts[0].normal - Vec3(0, 0, -1)), 1e-3f);
}

TEST(Collisions, KinematicAndStaticCollidersDoNotCollideWithEachOther) {
  zktest::PhysicsScene w;
  Object* wall = w.box("Wall", {0, 0, 0}, {1, 1, 1});
  auto* probe = wall->addComponent<PhysicsProbe>();
  Object* mover = w.box("Mover", {0, 0, 0.5f}, {1, 1, 1}, 1);
  // This comes before the first step, so the 0.5 m overlap is never stepped with a body that the
  // solver moves.
  body(mover)->setKinematic(true);
  w.steps(5);
  EXPECT_TRUE(probe->events.empty());
  body(mover)->setKinematic(false);  // a body the solver moves collides again
  body(mover)->setUseGravity(false);
  w.steps(2);
  // Nothing was moved by hand, so the change of kind alone must start the collision. Only enters
  // are counted; whether the solver has already pushed the boxes apart is left open.
  EXPECT_EQ(probe->count("collision enter"), 1);
}
