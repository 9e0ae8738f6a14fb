// Ray casts: first hit, length, layer mask, the trigger choice, and what a hit names.
#include "physics/PhysicsScene.h"

using namespace engine;
using zktest::body;

namespace {

// Along +z from the origin at height 1: a trigger volume at 2.5, a box on "Ignore
// Raycast" at 4, a racer at 6 (its collider on a child object), over a water plane.
struct Range {
  zktest::PhysicsScene w;
  Object* water;
  Object* volume;
  // Its near face is at 4 - 0.5 = 3.5, ahead of the hull's, so a mask that lets this layer through
  // reports it first.
  Object* shy;
  Object* racer;
  Object* hull;

  // No step is run here, so tests that cast straight away query colliders that have only just been
  // created.
  Range() {
    water = w.water();
    volume = w.box("Volume", {0, 1, 2.5f}, {1, 1, 1});
    volume->getComponent<BoxCollider>()->isTrigger = true;
    shy = w.box("Shy", {0, 1, 4}, {1, 1, 1}, 0, layers::kIgnoreRaycast);
    racer = w.scene().createObject("Racer");
    racer->transform().setPosition({0, 1, 6});
    // Without gravity the racer stays at height 1 while steps run, level with the rays cast at it.
    racer->addComponent<Rigidbody>()->setUseGravity(false);
    // With mass 0 the hull gets no body of its own and belongs to the racer's. The position is set
    // in world space after parenting, so its near face is at z = 6 - 0.5 = 5.5.
    hull = w.box("Hull", {0, 1, 6}, {1, 1, 1}, 0, 0, racer);
  }
};

}  // namespace

TEST(Raycast, FirstHitHonoursTheMaskTheTriggerChoiceAndTheLength) {
  struct Case {
    const char* what;
    unsigned mask;
    QueryTriggers triggers;
    float length;
    const char* expected;  // object name, or null for no hit
    // The near face of the expected box, its centre less half its depth: 2.5 - 0.5 = 2 for the
    // volume. Not read when no hit is expected.
    float distance;
  } cases[] = {
      {"default layers skip triggers and Ignore Raycast", layers::kDefaultRaycastLayers, QueryTriggers::Ignore, 100,
       "Hull", 5.5f},
      {"triggers asked for", layers::kDefaultRaycastLayers, QueryTriggers::Collide, 100, "Volume", 2.0f},
      {"every layer", layers::kAllLayers, QueryTriggers::Ignore, 100, "Shy", 3.5f},
      {"too short", layers::kDefaultRaycastLayers, QueryTriggers::Ignore, 5, nullptr, 0},
      {"a mask without the racer's layer", 1u << layers::kWater, QueryTriggers::Ignore, 100, nullptr, 0},
  };
  Range r;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaycastHit hit;
    bool got = r.w.physics().raycast({0, 1, 0}, {0, 0, 1}, c.length, hit, c.mask, c.triggers);
    if (!c.expected) {
      EXPECT_FALSE(got);
      continue;
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(hit.object->name(), c.expected);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // The ray starts at z = 0 along unit +z, so the hit's z equals its distance.
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    EXPECT_LT(glm::length(hit.normal - Vec3(0, 0, -1)), 1e-3f);
  }
}

TEST(Raycast, AHitNamesColliderObjectRootAndBody) {
  Range r;
  RaycastHit hit;
  ASSERT_TRUE(r.w.physics().raycast({0, 1, 0}, {0, 0, 2}, 100, hit));  // direction need not be unit length
  EXPECT_EQ(hit.collider, r.hull->getComponent<BoxCollider>());
  EXPECT_EQ(hit.object, r.hull);
  EXPECT_EQ(hit.root, r.racer);
  EXPECT_EQ(hit.rigidbody, body(r.racer));

  // Straight down from height 5, well to the side of the boxes, onto the plane at y = 0.
  ASSERT_TRUE(r.w.physics().raycast({10, 5, 10}, {0, -1, 0}, 10, hit, 1u << layers::kWater));
  EXPECT_EQ(hit.object, r.water);
  EXPECT_EQ(hit.root, r.water);
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);
  EXPECT_LT(glm::length(hit.normal - Vec3(0, 1, 0)), 1e-3f);
}

TEST(Raycast, ARayFromInsideAColliderDoesNotHitIt) {
  Range r;
  RaycastHit hit;
  // Starts at the hull's centre. The mask admits the hull's layer too, so only the start inside it
  // keeps it from being the hit.
  ASSERT_TRUE(r.w.physics().raycast({0, 1, 6}, {0, 0, -1}, 100, hit, layers::kAllLayers));
  EXPECT_EQ(hit.object, r.shy);  // not the hull it starts in
}

TEST(Raycast, ALayerChangeIsSeenByTheNextRay) {
  Range r;
  // No step runs between a layer change and the ray that must see it.
  r.hull->setLayer(layers::kIgnoreRaycast);
  RaycastHit hit;
  EXPECT_FALSE(r.w.physics().raycast({0, 1, 0}, {0, 0, 1}, 100, hit));
  r.hull->setLayer(layers::kDefault);
  EXPECT_TRUE(r.w.physics().raycast({0, 1, 0}, {0, 0, 1}, 100, hit));
}

TEST(Raycast, RaysFollowBodiesTheStepHasMoved) {
  Range r;
  body(r.racer)->setVelocity({10, 0, 0});
  r.w.steps(10);  // 2 m to the side
  RaycastHit hit;
  // The hull now spans x from 1.5 to 2.5, which leaves the old lane at x = 0 empty.
  EXPECT_FALSE(r.w.physics().raycast({0, 1, 0}, {0, 0, 1}, 100, hit));
  ASSERT_TRUE(r.w.physics().raycast({2, 1, 0}, {0, 0, 1}, 100, hit));
  EXPECT_EQ(hit.object, r.hull);
}

TEST(Raycast, ARayNamesTheChildColliderItHitsOnABodyOfSeveral) {
  zktest::PhysicsScene w;
  Object* raft = w.scene().createObject("Raft");
  raft->transform().setPosition({0, 1, 6});
  raft->addComponent<Rigidbody>()->setUseGravity(false);
  // World positions, staggered in depth so that each child gives its own distance and a mix-up
  // shows there as well as in the name.
  Object* parts[] = {w.box("Left", {-2, 1, 6}, {1, 1, 1}, 0, 0, raft), w.box("Middle", {0, 1, 6.5f}, {1, 1, 1}, 0, 0, raft),
                     w.box("Right", {2, 1, 7}, {1, 1, 1}, 0, 0, raft)};
  const struct {
    float x;
    Object* expected;
    float distance;
  } cases[] = {{-2, parts[0], 5.5f}, {0, parts[1], 6.0f}, {2, parts[2], 6.5f}, {1, nullptr, 0}};
  // The last ray, at x = 1, passes through the gap between Middle, which ends at 0.5, and Right,
  // which starts at 1.5.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    RaycastHit hit;
    bool got = w.physics().raycast({c.x, 1, 0}, {0, 0, 1}, 100, hit);
    ASSERT_EQ(got, c.expected != nullptr);
    if (!got) continue;
    EXPECT_EQ(hit.object, c.expected);
    EXPECT_EQ(hit.root, raft);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
  }
}

TEST(Raycast, ShapeChangesAreSeenOnceAnnouncedOrAfterAScaleWrite) {
  zktest::PhysicsScene w;
  Object* wall = w.box("Wall", {0, 1, 6}, {1, 1, 1});
  w.steps(1);
  RaycastHit hit;
  // A miss gives -1, which no expected distance comes near, so it fails the check.
  auto distance = [&] { return w.physics().raycast({0, 1, 0}, {0, 0, 1}, 100, hit) ? hit.distance : -1.0f; };
  ASSERT_NEAR(distance(), 5.5f, 1e-3f);

  auto* box = wall->getComponent<BoxCollider>();
  box->size = {1, 1, 3};
  // The size is a plain field, so the write has to be announced. The near face moves to 6 - 1.5 =
  // 4.5.
  box->shapeChanged();
  EXPECT_NEAR(distance(), 4.5f, 1e-3f);
  // The same distance after a step shows that stepping keeps the new shape.
  w.steps(1);
  EXPECT_NEAR(distance(), 4.5f, 1e-3f);

  // Depth 3 scaled by 2 puts the near face at 6 - 3 = 3. A scale write needs no shapeChanged call.
  wall->transform().setLocalScale({1, 1, 2});  // 6 m deep now
  EXPECT_NEAR(distance(), 3.0f, 1e-3f);
  w.steps(1);
  EXPECT_NEAR(distance(), 3.0f, 1e-3f);
}
