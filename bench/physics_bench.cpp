// Cost of one physics step of a race-sized world: 6 boats on four wheels each, 30
// floating props and 40 trigger volumes on a water plane with a few ramps.
//
//   PhysicsFrame      an engine frame of exactly one physics step: the boats' drivers and
//                     the props' bobbing (fixedUpdate), our step (wheels, drag, Bullet,
//                     write-back, contacts) and the trigger / collision events
//   PhysicsStepOnly   the same inputs written through the components, then our step and
//                     event dispatch, without the engine's frame
//   BulletDirect      the same world built on Bullet directly, its wheels on Bullet's
//                     btRaycastVehicle, the same inputs written straight into Bullet
//   Raycast*          ray-cast throughput through PhysicsWorld::raycast and through
//                     Bullet's rayTest (no layer or trigger filter) on the same world
// The overhead of our layer is PhysicsFrame (or PhysicsStepOnly) over BulletDirect.
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/BulletWorld.h"
#include "engine/physics/MeshShapes.h"
#include "engine/physics/Physics.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

namespace {

using engine::Vec3;

// Both worlds take their counts, places and inputs from here, so a change alters the two sides of
// the comparison together. The four ramps are the exception: each constructor has its own loop for
// them.
constexpr int kBoats = 6, kProps = 30, kTriggers = 40;
// PhysicsFrame relies on an engine frame of this length holding exactly one physics step, so it
// has to agree with the engine's fixed step.
constexpr float kStep = 0.02f;
// Two simulated seconds (100 * 0.02), run inside both constructors, so the first drop from the
// start heights stays out of the timings.
constexpr int kWarmupSteps = 100;
// Full edge lengths; Bullet's box wants half of them, hence the factor 0.5 in DirectWorld::boat.
const Vec3 kHull{2, 0.6f, 4};
// The order carries meaning: wheels 0 and 1 sit at +z and steer, 2 and 3 sit at -z and drive.
const Vec3 kWheelAt[4] = {{-0.9f, -0.3f, 1.5f}, {0.9f, -0.3f, 1.5f}, {-0.9f, -0.3f, -1.5f}, {0.9f, -0.3f, -1.5f}};

// Where things are, shared by both worlds.
Vec3 boatStart(int i) { return {-30.0f + 12.0f * i, 1.2f, 0}; }
// Rows of ten, where the integer division picks the row: prop 23 stands at x = -40 + 3 * 3 = -31
// and z = 15 + 4 * 2 = 23.
Vec3 propAt(int i) { return {-40.0f + 3.0f * (i % 10), 0.4f, 15.0f + 4.0f * (i / 10)}; }
Vec3 triggerAt(int i) { return {-60.0f + 12.0f * (i % 10), 2.8f, -30.0f + 15.0f * (i / 10)}; }
Vec3 rampAt(int i) { return {-50.0f + 33.0f * i, 0, 40}; }
// Degrees, swinging between -12 and 12. The boat number shifts the phase, so the boats don't steer
// in step.
float steerAt(int boat, float t) { return 12.0f * std::sin(0.3f * t + boat); }
// The sideways part is -0.2, 0 or 0.2 depending on i % 3. Both worlds overwrite the velocity
// before each step, so falling speed can't build up from one step to the next.
Vec3 propVelocity(int i, float t) { return {0.2f * ((i % 3) - 1), 0.4f * std::sin(2.0f * t + i), 0}; }

// ---- our world -------------------------------------------------------------------------

class Driver : public engine::Behaviour {
 public:
  int index = 0;
  // Filled in by OurWorld::boat after the component is added; this must be done before the first
  // frame, as drive() uses the pointers unchecked.
  engine::WheelCollider* wheels[4] = {};
  void fixedUpdate() override { drive(static_cast<float>(time().time)); }
  // Kept apart from fixedUpdate so that PhysicsStepOnly can give the same inputs with its own time
  // and without an engine frame.
  void drive(float t) {
    for (int w = 0; w < 2; ++w) wheels[w]->steerAngle = steerAt(index, t);
    for (int w = 2; w < 4; ++w) wheels[w]->motorTorque = 500;
  }
};

class Bobber : public engine::Behaviour {
 public:
  int index = 0;
  // Held from the start, so the bobbing that is timed needs no component lookup.
  engine::Rigidbody* rb = nullptr;
  void fixedUpdate() override { bob(static_cast<float>(time().time)); }
  void bob(float t) { rb->setVelocity(propVelocity(index, t)); }
};

// Gives the event dispatch real handlers to call. Stays count as well as enters and exits, so a
// body resting inside a volume keeps adding to the number.
class Counter : public engine::Behaviour {
 public:
  long long events = 0;
  void onTriggerEnter(engine::Collider&) override { ++events; }
  void onTriggerStay(engine::Collider&) override { ++events; }
  void onTriggerExit(engine::Collider&) override { ++events; }
  void onCollisionEnter(const engine::Collision&) override { ++events; }
};

struct OurWorld {
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::PhysicsWorld> physics;
  std::vector<Counter*> counters;
  std::vector<Driver*> drivers;
  std::vector<Bobber*> bobbers;

  OurWorld() {
    engine::EngineConfig c;
    c.contentRoot = std::filesystem::temp_directory_path();
    engine = std::make_unique<engine::Engine>(c);
    physics = engine::createPhysicsWorld(*engine);
    engine::Scene& s = engine->resetScene("Bench");
    engine::Object* water = s.createObject("Water");
    water->setLayer(engine::layers::kWater);
    auto* plane = water->addComponent<engine::MeshCollider>();
    plane->size = {2000, 1, 2000};
    for (int i = 0; i < 4; ++i) {
      engine::Object* ramp = s.createObject("Ramp");
      ramp->transform().setPosition(rampAt(i));
      auto* m = ramp->addComponent<engine::MeshCollider>();
      m->mesh = "wedge";
      m->size = {6, 2, 10};
    }
    for (int i = 0; i < kBoats; ++i) boat(s, i);
    for (int i = 0; i < kProps; ++i) prop(s, i);
    for (int i = 0; i < kTriggers; ++i) {
      engine::Object* v = s.createObject("Volume");
      v->transform().setPosition(triggerAt(i));
      auto* box = v->addComponent<engine::BoxCollider>();
      box->size = {4, 4, 4};
      box->isTrigger = true;
      counters.push_back(v->addComponent<Counter>());
    }
    // Whole engine frames, so the components' first-frame work is done before timing and the
    // drivers and props are already moving.
    for (int i = 0; i < kWarmupSteps; ++i) engine->frame(kStep);
  }
  // The physics world was created on the engine and is taken down while the engine still exists.
  ~OurWorld() { physics.reset(); }

  void boat(engine::Scene& s, int i) {
    engine::Object* root = s.createObject("Boat");
    root->transform().setPosition(boatStart(i));
    auto* rb = root->addComponent<engine::Rigidbody>();
    rb->setMass(1200);
    rb->setDrag(0.05f);
    engine::Object* hull = s.createObject("Hull", root);
    // The box sits on a child of the object with the Rigidbody; DirectWorld mirrors this with a
    // one-box compound.
    hull->addComponent<engine::BoxCollider>()->size = kHull;
    auto* d = root->addComponent<Driver>();
    d->index = i;
    drivers.push_back(d);
    for (int w = 0; w < 4; ++w) {
      engine::Object* o = s.createObject("Wheel", root);
      o->transform().setLocalPosition(kWheelAt[w]);
      d->wheels[w] = o->addComponent<engine::WheelCollider>();
      d->wheels[w]->spring = 28000;
      d->wheels[w]->damper = 3600;
    }
    // Not added to counters, so what the boats count stays out of trigger_events while the calls
    // still cost time.
    root->addComponent<Counter>();
  }

  void prop(engine::Scene& s, int i) {
    engine::Object* o = s.createObject("Prop");
    o->transform().setPosition(propAt(i));
    auto* rb = o->addComponent<engine::Rigidbody>();
    rb->setMass(20);
    o->addComponent<engine::BoxCollider>()->size = {0.8f, 0.8f, 0.8f};
    auto* b = o->addComponent<Bobber>();
    b->index = i;
    b->rb = rb;
    bobbers.push_back(b);
  }

  // The step, the event dispatch and the raw Bullet world are reached through the concrete class.
  // The cast is unchecked and holds as long as createPhysicsWorld returns a BulletWorld.
  engine::BulletWorld& bullet() { return *static_cast<engine::BulletWorld*>(physics.get()); }
};

// ---- the same world on Bullet alone ---------------------------------------------------------

struct DirectWorld {
  // Members are built in the order they are declared: the world needs the four parts before it,
  // and the vehicle raycaster needs the world.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  btDefaultVehicleRaycaster raycaster{&world};
  btRaycastVehicle::btVehicleTuning tuning;
  // Bullet keeps plain pointers to shapes, meshes and bodies and owns none of them; these vectors
  // do.
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btTriangleMesh>> meshes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
  std::vector<btRigidBody*> props;
  float time = 0;

  DirectWorld() {
    world.setGravity({0, -9.81f, 0});
    staticMesh("plane", {2000, 1, 2000}, {0, 0, 0});
    for (int i = 0; i < 4; ++i) staticMesh("wedge", {6, 2, 10}, rampAt(i));
    for (int i = 0; i < kBoats; ++i) boat(i);
    for (int i = 0; i < kProps; ++i) prop(i);
    for (int i = 0; i < kTriggers; ++i) trigger(i);
    for (int i = 0; i < kWarmupSteps; ++i) step();
  }

  void staticMesh(const char* name, Vec3 size, Vec3 at) {
    std::vector<Vec3> tris;
    engine::shapes::appendShapeTriangles(name, size, tris);
    auto mesh = std::make_unique<btTriangleMesh>();
    // Three points in a row make one triangle. The points come from the engine's own shape code,
    // so both worlds collide with the same geometry.
    for (std::size_t i = 0; i < tris.size(); i += 3)
      mesh->addTriangle(engine::toBt(tris[i]), engine::toBt(tris[i + 1]), engine::toBt(tris[i + 2]));
    // The shape refers to the triangle mesh without copying it, so the mesh is kept in meshes as
    // well.
    auto shape = std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape.get());
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), engine::toBt(at)));
    // The mask leaves out the static group, so the plane, the ramps and the trigger volumes are
    // never paired with one another.
    world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    meshes.push_back(std::move(mesh));
    shapes.push_back(std::move(shape));
    objects.push_back(std::move(o));
  }

  btRigidBody* body(Vec3 halfExtents, float mass, Vec3 at) {
    auto box = std::make_unique<btBoxShape>(engine::toBt(halfExtents));
    auto compound = std::make_unique<btCompoundShape>();
    compound->addChildShape(btTransform::getIdentity(), box.get());
    btVector3 inertia;
    compound->calculateLocalInertia(mass, inertia);
    auto b = std::make_unique<btRigidBody>(mass, nullptr, compound.get(), inertia);
    b->setWorldTransform(btTransform(btQuaternion::getIdentity(), engine::toBt(at)));
    // Without this Bullet would put resting bodies to sleep, and sleeping bodies cost almost
    // nothing to step.
    b->forceActivationState(DISABLE_DEACTIVATION);
    world.addRigidBody(b.get());
    btRigidBody* raw = b.get();
    // Moving a unique_ptr leaves the object where it is, so the pointers Bullet already holds stay
    // good.
    shapes.push_back(std::move(box));
    shapes.push_back(std::move(compound));
    bodies.push_back(std::move(b));
    return raw;
  }

  void boat(int i) {
    btRigidBody* b = body(kHull * 0.5f, 1200, boatStart(i));
    b->setDamping(0.05f, 0.05f);
    auto v = std::make_unique<btRaycastVehicle>(tuning, b, &raycaster);
    // Axis numbers for right, up and forward: x, y and z.
    v->setCoordinateSystem(0, 1, 2);
    // Wheel rays point down from the same places as in OurWorld, with a rest length of 0.3 and a
    // radius of 0.4. That radius appears again in step(), so change both together.
    for (int w = 0; w < 4; ++w)
      v->addWheel(engine::toBt(kWheelAt[w]), {0, -1, 0}, {-1, 0, 0}, 0.3f, 0.4f, tuning, w < 2);
    // As an action, the vehicle is updated by Bullet inside stepSimulation; step() just sets its
    // inputs.
    world.addAction(v.get());
    vehicles.push_back(std::move(v));
  }

  void prop(int i) { props.push_back(body({0.4f, 0.4f, 0.4f}, 20, propAt(i))); }

  void trigger(int i) {
    auto shape = std::make_unique<btBoxShape>(btVector3(2, 2, 2));
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shape.get());
    // Overlaps are still found, but the volume pushes nothing away.
    o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), engine::toBt(triggerAt(i))));
    world.addCollisionObject(o.get(), btBroadphaseProxy::StaticFilter,
                             btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    shapes.push_back(std::move(shape));
    objects.push_back(std::move(o));
  }

  void step() {
    time += kStep;
    for (int i = 0; i < kBoats; ++i) {
      btRaycastVehicle& v = *vehicles[i];
      // Bullet takes radians, so the full 12 degrees become about 0.21.
      for (int w = 0; w < 2; ++w) v.setSteeringValue(steerAt(i, time) * engine::math::kDeg2Rad, w);
      // Bullet takes a force where the engine's wheel takes a torque: 500 / 0.4 = 1250 at the rim.
      for (int w = 2; w < 4; ++w) v.applyEngineForce(500 / 0.4f, w);
    }
    for (int i = 0; i < kProps; ++i) props[i]->setLinearVelocity(engine::toBt(propVelocity(i, time)));
    // With 0 substeps Bullet advances once by exactly kStep, without saving up time or
    // interpolating.
    world.stepSimulation(kStep, 0);
  }
};

// ---- benchmarks ----------------------------------------------------------------------------

void PhysicsFrame(benchmark::State& state) {
  OurWorld w;
  for (auto _ : state) w.engine->frame(kStep);
  // The counters have run since the warm-up and grow with the iterations, so totals of runs of
  // different length don't compare.
  long long events = 0;
  for (Counter* c : w.counters) events += c->events;
  state.counters["trigger_events"] = static_cast<double>(events);
}
BENCHMARK(PhysicsFrame)->Unit(benchmark::kMicrosecond);

void PhysicsStepOnly(benchmark::State& state) {
  OurWorld w;
  engine::BulletWorld& b = w.bullet();
  // Starts from the engine's clock after the warm-up, so steering and bobbing go on without a
  // jump. The engine's clock then stands still while t moves on.
  float t = static_cast<float>(w.engine->time().time);
  for (auto _ : state) {
    t += kStep;
    for (Driver* d : w.drivers) d->drive(t);
    for (Bobber* p : w.bobbers) p->bob(t);
    // Inputs go in before the step, and dispatch follows it to hand out the events that step
    // produced.
    b.physicsStep(kStep);
    b.dispatchPhysicsEvents();
  }
}
BENCHMARK(PhysicsStepOnly)->Unit(benchmark::kMicrosecond);

void BulletDirect(benchmark::State& state) {
  DirectWorld w;
  for (auto _ : state) w.step();
}
BENCHMARK(BulletDirect)->Unit(benchmark::kMicrosecond);

// Rays over the course: down onto the water and the props, and level through the boats.
void rayAt(int i, Vec3& from, Vec3& dir) {
  // The strides 37 and 53 share no factor with 120 and 80, so the starts scatter over every whole
  // x from -60 to 59 and z from -30 to 49. Ray 5 starts at x = 5, z = -5 and, being odd, points
  // down.
  float x = -60.0f + static_cast<float>((i * 37) % 120), z = -30.0f + static_cast<float>((i * 53) % 80);
  if (i % 2) {
    from = {x, 10, z};
    dir = {0, -1, 0};
  } else {
    from = {x, 1, z};
    // The heading turns by 0.2 radians from one level ray to the next, since these have even
    // numbers.
    dir = engine::math::normalized(Vec3(std::sin(0.1f * i), 0, std::cos(0.1f * i)));
  }
}

void RaycastOurs(benchmark::State& state) {
  OurWorld w;
  engine::RaycastHit hit;
  int i = 0, hits = 0;
  for (auto _ : state) {
    Vec3 from, dir;
    rayAt(i++, from, dir);
    // The world isn't stepped in this loop, so the rays meet a frozen scene and the time is that
    // of the query.
    hits += w.physics->raycast(from, dir, 20, hit);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(RaycastOurs);

void RaycastBullet(benchmark::State& state) {
  // Built the same way as for RaycastOurs, so both benchmarks send the same rays into equally
  // built worlds.
  OurWorld w;
  btDiscreteDynamicsWorld& d = w.bullet().dynamics();
  int i = 0, hits = 0;
  for (auto _ : state) {
    Vec3 from, dir;
    rayAt(i++, from, dir);
    // Bullet takes two end points instead of a direction and a length; the factor 20 matches the
    // distance given to raycast.
    btVector3 a = engine::toBt(from), b = engine::toBt(from + dir * 20.0f);
    // A new callback for each ray, because it remembers the closest hit so far and would turn down
    // farther hits of later rays.
    btCollisionWorld::ClosestRayResultCallback cb(a, b);
    d.rayTest(a, b, cb);
    hits += cb.hasHit();
  }
  state.SetItemsProcessed(state.iterations());
  // Trigger volumes aren't filtered out here, so this share can differ from the one in
  // RaycastOurs.
  state.counters["hit_share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(RaycastBullet);

}  // namespace

BENCHMARK_MAIN();
