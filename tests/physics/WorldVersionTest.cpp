// The world's version tells callers when a ray may find something new: every step and
// every change game code makes to bodies and colliders moves it on; rays, reads and
// frames without a step leave it where it is.
#include "physics/PhysicsScene.h"

#include <functional>

using namespace engine;

namespace {

struct Little {
  zktest::PhysicsScene w;
  Object* crate;
  Object* bank;

  Little() {
    w.water();
    bank = w.box("Bank", {10, 1, 0}, {2, 2, 8});
    crate = w.box("Crate", {0, 3, 0}, {1, 1, 1}, 5);
    w.steps(1);  // shapes of the new colliders checked
  }
  std::uint64_t version() { return w.physics().worldVersion(); }
};

}  // namespace

TEST(WorldVersion, EveryChangeGameCodeMakesMovesItOn) {
  struct Case {
    const char* what;
    std::function<void(Little&)> change;
  } cases[] = {
      {"a physics step", [](Little& s) { s.w.steps(1); }},
      {"a body moved", [](Little& s) { s.crate->transform().setPosition({1, 3, 0}); }},
      {"scenery moved", [](Little& s) { s.bank->transform().setPosition({11, 1, 0}); }},
      {"a collider added", [](Little& s) { s.w.box("Rock", {-5, 1, 0}, {1, 1, 1}); }},
      {"a collider disabled", [](Little& s) { s.bank->getComponent<BoxCollider>()->setEnabled(false); }},
      {"a body disabled", [](Little& s) { s.crate->getComponent<Rigidbody>()->setEnabled(false); }},
      {"an object deactivated", [](Little& s) { s.crate->setActive(false); }},
      {"a layer changed", [](Little& s) { s.bank->setLayer(layers::kIgnoreRaycast); }},
      {"a shape announced", [](Little& s) {
         s.bank->getComponent<BoxCollider>()->size = {3, 2, 8};
         s.bank->getComponent<BoxCollider>()->shapeChanged();
       }},
      {"a body made kinematic", [](Little& s) { s.crate->getComponent<Rigidbody>()->setKinematic(true); }},
      {"the layer matrix", [](Little& s) { s.w.physics().setLayersCollide(0, 4, false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Little s;
    const std::uint64_t before = s.version();
    c.change(s);
    EXPECT_NE(s.version(), before);
  }
}

TEST(WorldVersion, RaysReadsAndFramesWithoutAStepLeaveItAlone) {
  Little s;
  s.w.steps(3);
  const std::uint64_t before = s.version();
  RaycastHit hit;
  EXPECT_TRUE(s.w.physics().raycast({0, 10, 0}, {0, -1, 0}, 20, hit, layers::kAllLayers));
  EXPECT_TRUE(s.w.physics().raycast({0, 1, -3}, {1, 0, 0}, 30, hit, layers::kAllLayers));
  (void)s.crate->getComponent<Rigidbody>()->velocity();
  (void)s.crate->transform().position();
  s.crate->getComponent<Rigidbody>()->setVelocity({0, 0, 1});  // felt at the next step only
  s.w.engine().frame(0.005);  // a quarter step: no physics step runs
  EXPECT_EQ(s.version(), before);
  s.w.engine().frame(0.02);
  EXPECT_NE(s.version(), before);
}

TEST(WorldVersion, AColliderAwaitingItsShapeCheckKeepsItMoving) {
  // Shape fields of a collider enabled since the last step may still change without
  // notice (code sets them right after adding it), and the next ray reads them.
  Little s;
  auto* box = s.w.box("New", {0, 1, 5}, {1, 1, 1})->getComponent<BoxCollider>();
  const std::uint64_t first = s.version();
  RaycastHit hit;
  EXPECT_FALSE(s.w.physics().raycast({3, 1, 8}, {-1, 0, 0}, 6, hit, layers::kAllLayers));
  box->size = {1, 1, 8};  // now it reaches z = 9
  EXPECT_NE(s.version(), first);
  EXPECT_TRUE(s.w.physics().raycast({3, 1, 8}, {-1, 0, 0}, 6, hit, layers::kAllLayers));
  EXPECT_NE(s.version(), s.version());  // each reading differs while it waits
  s.w.steps(1);                          // the step checks it
  const std::uint64_t settled = s.version();
  EXPECT_EQ(s.version(), settled);
}
