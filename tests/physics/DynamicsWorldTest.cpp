// The dynamics world leaves out work for bodies at rest and bounds that come out the
// same; every body must still move, sleep and wake exactly as in Bullet's own world, to
// the bit: poses, predicted poses, speeds, sleep states and broadphase bounds (in the
// step and after it), step after step.
#include "engine/physics/DynamicsWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <vector>

using namespace engine;

namespace {

// One world with a floor and a few crates dropped onto it and onto each other.
template <class World>
struct Pile {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  World world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape floorShape{btVector3(20, 0.5f, 20)};
  btBoxShape crateShape{btVector3(0.5f, 0.5f, 0.5f)};
  std::unique_ptr<btRigidBody> floor;
  std::vector<std::unique_ptr<btRigidBody>> crates;

  explicit Pile(float damping) {
    world.setForceUpdateAllAabbs(false);
    btRigidBody::btRigidBodyConstructionInfo still(0, nullptr, &floorShape);
    still.m_startWorldTransform.setOrigin(btVector3(0, -0.5f, 0));
    floor = std::make_unique<btRigidBody>(still);
    world.addRigidBody(floor.get());
    btVector3 inertia;
    crateShape.calculateLocalInertia(2, inertia);
    for (int i = 0; i < 4; ++i) {
      btRigidBody::btRigidBodyConstructionInfo info(2, nullptr, &crateShape, inertia);
      info.m_startWorldTransform.setOrigin(btVector3(i % 2 * 0.4f + i * 3.0f, 0.6f + i * 0.8f, i * 0.3f));
      info.m_startWorldTransform.setRotation(btQuaternion(btVector3(0.3f, 1, 0.1f).normalized(), 0.2f * i));
      info.m_linearDamping = damping;
      info.m_angularDamping = damping;
      crates.push_back(std::make_unique<btRigidBody>(info));
      crates.back()->setSleepingThresholds(0.2f, 0.2f);
      world.addRigidBody(crates.back().get());
    }
  }
};

bool sameBits(const btVector3& a, const btVector3& b) { return std::memcmp(a.m_floats, b.m_floats, 12) == 0; }

bool sameBits(const btTransform& a, const btTransform& b) {
  return sameBits(a.getOrigin(), b.getOrigin()) && sameBits(a.getBasis()[0], b.getBasis()[0]) &&
         sameBits(a.getBasis()[1], b.getBasis()[1]) && sameBits(a.getBasis()[2], b.getBasis()[2]);
}

// What game code does to the pile at some step, the same in both worlds.
enum class Poke { None, Push, MoveAsleep, SpeedAsleep };

struct Case {
  const char* name;
  float damping;
  Poke poke;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

void poke(std::vector<std::unique_ptr<btRigidBody>>& crates, btCollisionWorld& world, Poke p) {
  btRigidBody& c = *crates[1];
  switch (p) {
    case Poke::None: break;
    case Poke::Push:  // wakes it, and it wakes what it hits
      c.activate(true);
      c.applyCentralImpulse(btVector3(-9, 4, 0.5f));
      break;
    case Poke::MoveAsleep: {  // moved without waking: its next prediction starts elsewhere
      btTransform t = c.getWorldTransform();
      t.setOrigin(t.getOrigin() + btVector3(0.25f, 0, -0.125f));
      c.setWorldTransform(t);
      world.updateSingleAabb(&c);
      break;
    }
    case Poke::SpeedAsleep:  // a speed given while asleep is predicted with, though not moved by
      c.setLinearVelocity(btVector3(0.5f, 0, 0));
      c.setAngularVelocity(btVector3(0, 0.25f, 0));
      break;
  }
}

class DynamicsWorldTest : public ::testing::TestWithParam<Case> {};

TEST_P(DynamicsWorldTest, StepsAsBulletsOwnWorld) {
  const Case& k = GetParam();
  Pile<btDiscreteDynamicsWorld> plain(k.damping);
  Pile<DynamicsWorld> ours(k.damping);
  int stepsAllAsleep = 0;
  for (int step = 0; step < 700; ++step) {
    if (step == 450) {
      poke(plain.crates, plain.world, k.poke);
      poke(ours.crates, ours.world, k.poke);
    }
    plain.world.stepSimulation(0.02f, 0);
    ours.world.stepSimulation(0.02f, 0);
    bool allAsleep = true;
    for (std::size_t i = 0; i < plain.crates.size(); ++i) {
      const btRigidBody& a = *plain.crates[i];
      const btRigidBody& b = *ours.crates[i];
      ASSERT_TRUE(sameBits(a.getWorldTransform(), b.getWorldTransform())) << "crate " << i << " step " << step;
      ASSERT_TRUE(sameBits(a.getInterpolationWorldTransform(), b.getInterpolationWorldTransform()))
          << "crate " << i << " step " << step;
      ASSERT_TRUE(sameBits(a.getLinearVelocity(), b.getLinearVelocity())) << "crate " << i << " step " << step;
      ASSERT_TRUE(sameBits(a.getAngularVelocity(), b.getAngularVelocity())) << "crate " << i << " step " << step;
      ASSERT_EQ(a.getActivationState(), b.getActivationState()) << "crate " << i << " step " << step;
      ASSERT_TRUE(sameBits(a.getBroadphaseHandle()->m_aabbMin, b.getBroadphaseHandle()->m_aabbMin));
      ASSERT_TRUE(sameBits(a.getBroadphaseHandle()->m_aabbMax, b.getBroadphaseHandle()->m_aabbMax));
      allAsleep &= a.getActivationState() == ISLAND_SLEEPING;
    }
    stepsAllAsleep += allAsleep;
    // Rays ask for the bounds of the poses the step ended at (both worlds bound them so).
    plain.world.updateAabbs();
    ours.world.updateAabbs();
    for (std::size_t i = 0; i < plain.crates.size(); ++i) {
      const btBroadphaseProxy* a = plain.crates[i]->getBroadphaseHandle();
      const btBroadphaseProxy* b = ours.crates[i]->getBroadphaseHandle();
      ASSERT_TRUE(sameBits(a->m_aabbMin, b->m_aabbMin) && sameBits(a->m_aabbMax, b->m_aabbMax))
          << "crate " << i << " step " << step << " after the step";
    }
  }
  // The comparison only means something if the pile did come to rest for a while.
  EXPECT_GT(stepsAllAsleep, 50);
}

INSTANTIATE_TEST_SUITE_P(Piles, DynamicsWorldTest,
                         ::testing::Values(Case{"Resting", 0, Poke::None}, Case{"Damped", 0.3f, Poke::None},
                                           Case{"Pushed", 0, Poke::Push}, Case{"DampedPushed", 0.3f, Poke::Push},
                                           Case{"MovedAsleep", 0, Poke::MoveAsleep},
                                           Case{"SpeedAsleep", 0.3f, Poke::SpeedAsleep}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
