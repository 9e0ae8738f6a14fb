// World poses of nested transforms: translation, rotation and scale of every parent
// apply, and a cached pose follows when a parent moves.
#include "CoreFixture.h"

#include "engine/math/Math.h"

#include <cstring>

using engine::Quat;
using engine::Vec3;

namespace {

// The tolerance is absolute, so expected values should stay within a few units, where float
// rounding is well below 1e-5.
void expectNear(Vec3 got, Vec3 expected, const std::string& what) {
  EXPECT_NEAR(got.x, expected.x, 1e-5f) << what;
  EXPECT_NEAR(got.y, expected.y, 1e-5f) << what;
  EXPECT_NEAR(got.z, expected.z, 1e-5f) << what;
}

}  // namespace

TEST(Transform, ChildWorldPoseTakesEveryPartOfItsParent) {
  // Yaw 90 degrees turns the forward axis (+z) to the right (+x) and +x to -z.
  const Quat yaw90 = engine::math::euler({0, 90, 0});
  struct Case {
    const char* name;
    Vec3 parentPosition;
    Quat parentRotation;
    Vec3 parentScale;
    Vec3 childLocal;
    Vec3 expectedWorld;
  };
  // The last case shows the order scale, rotation, translation: (1, 0, 1) scaled by 2 is (2, 0,
  // 2), yaw 90 turns that to (2, 0, -2), and adding (1, 2, 3) gives (3, 2, 1).
  const Case cases[] = {
      {"translation only", {1, 2, 3}, Quat(1, 0, 0, 0), {1, 1, 1}, {1, 0, 0}, {2, 2, 3}},
      {"scale", {0, 0, 0}, Quat(1, 0, 0, 0), {2, 3, 4}, {1, 1, 1}, {2, 3, 4}},
      {"rotation", {0, 0, 0}, yaw90, {1, 1, 1}, {1, 0, 0}, {0, 0, -1}},
      {"all three", {1, 2, 3}, yaw90, {2, 2, 2}, {1, 0, 1}, {3, 2, 1}},
  };
  for (const Case& c : cases) {
    // A fresh world for each case keeps poses of the case before out of this one.
    coretest::CoreWorld w;
    engine::Engine& e = w.start();
    engine::Object* parent = e.scene().createObject("Parent");
    engine::Object* child = e.scene().createObject("Child", parent);
    parent->transform().setLocalPosition(c.parentPosition);
    parent->transform().setLocalRotation(c.parentRotation);
    parent->transform().setLocalScale(c.parentScale);
    child->transform().setLocalPosition(c.childLocal);
    expectNear(child->transform().position(), c.expectedWorld, c.name);
    // The parent's point mapping must agree with the child's own position, and the inverse mapping
    // must lead back to the local point.
    expectNear(parent->transform().transformPoint(c.childLocal), c.expectedWorld, c.name);
    expectNear(parent->transform().inverseTransformPoint(c.expectedWorld), c.childLocal, c.name);
    // The child's axes are the parent's: rotation does not pick up the scale.
    expectNear(child->transform().forward(), c.parentRotation * Vec3(0, 0, 1), c.name);
  }
}

TEST(Transform, CachedWorldPoseFollowsItsParentAndPhysics) {
  coretest::CoreWorld w;
  engine::Engine& e = w.start();
  engine::Object* root = e.scene().createObject("Root");
  engine::Object* mid = e.scene().createObject("Mid", root);
  engine::Object* leaf = e.scene().createObject("Leaf", mid);
  mid->transform().setLocalPosition({0, 1, 0});
  leaf->transform().setLocalPosition({0, 0, 2});
  // The offsets add up to (0, 1, 0) + (0, 0, 2). This read also comes before any move of the root,
  // so a world pose kept from it would be out of date below.
  expectNear(leaf->transform().position(), {0, 1, 2}, "first read");

  root->transform().setLocalPosition({5, 0, 0});
  // Only the root was written. The leaf is two levels down, so the change has to get past the
  // middle object to reach it.
  expectNear(leaf->transform().position(), {5, 1, 2}, "after the root moved");

  // A pose written back by physics dirties the children just the same.
  root->transform().setWorldPoseFromPhysics({0, 0, 0}, engine::math::euler({0, 90, 0}));
  // The root is back at the origin with a yaw of 90 degrees, which turns the leaf's offset (0, 1,
  // 2) into (2, 1, 0).
  expectNear(leaf->transform().position(), {2, 1, 0}, "after the physics write-back");
  expectNear(leaf->transform().right(), {0, 0, -1}, "axes after the physics write-back");
}

TEST(Transform, WorldToLocalFollowsEveryKindOfMove) {
  // Each move comes after a read of the mapping before it, so a mapping kept from the
  // pose before would show.
  coretest::CoreWorld w;
  engine::Engine& e = w.start();
  engine::Object* root = e.scene().createObject("Root");
  engine::Object* leaf = e.scene().createObject("Leaf", root);
  leaf->transform().setLocalPosition({0, 0, 2});
  const Vec3 point{3, 1, 4};
  struct Step {
    const char* name;
    void (*move)(engine::Object& root, engine::Object& leaf);
  };
  // The steps run in this order on the same two objects and add up: the root is already moved and
  // turned when it is scaled.
  const Step steps[] = {
      {"leaf moved", [](engine::Object&, engine::Object& l) { l.transform().setLocalPosition({1, 0, 2}); }},
      {"root moved", [](engine::Object& r, engine::Object&) { r.transform().setLocalPosition({5, 0, 0}); }},
      {"root turned",
       [](engine::Object& r, engine::Object&) { r.transform().setLocalRotation(engine::math::euler({0, 90, 0})); }},
      {"root scaled", [](engine::Object& r, engine::Object&) { r.transform().setLocalScale({2, 2, 2}); }},
      {"physics write-back",
       [](engine::Object& r, engine::Object&) { r.transform().setWorldPoseFromPhysics({0, 3, 0}, Quat(1, 0, 0, 0)); }},
  };
  for (const Step& s : steps) {
    (void)leaf->transform().inverseTransformPoint(point);
    s.move(*root, *leaf);
    // After the first step, for example, the root is still at the origin and the leaf at (1, 0,
    // 2), so the point (3, 1, 4) maps to (2, 1, 2).
    const Vec3 local = leaf->transform().inverseTransformPoint(point);
    // Two checks on one result: mapping it forward must give the point again, and it must match
    // what a plain inversion of the current matrix gives.
    expectNear(Vec3(leaf->transform().localToWorld() * engine::Vec4(local, 1)), point, s.name);
    expectNear(local, Vec3(glm::inverse(leaf->transform().localToWorld()) * engine::Vec4(point, 1)), s.name);
  }
}

TEST(Transform, MatrixReadAfterThePoseIsTheMatrixReadAtOnce) {
  // Two equal chains take the same moves; one is read for its pose before its matrix,
  // the other for its matrix only. The matrices must agree to the bit, also when a move
  // comes between the two reads.
  coretest::CoreWorld w;
  engine::Engine& e = w.start();
  struct Chain {
    engine::Object* root;
    engine::Object* mid;
    engine::Object* leaf;
  };
  // Both chains get the same local values in the same order. The turned, unevenly scaled middle
  // object and fractions without an exact float form make a different order of arithmetic likely
  // to show in the last bits.
  auto makeChain = [&](const char* name) {
    Chain c{e.scene().createObject(name), nullptr, nullptr};
    c.mid = e.scene().createObject("Mid", c.root);
    c.leaf = e.scene().createObject("Leaf", c.mid);
    c.mid->transform().setLocalPosition({0.3f, 1.1f, -0.7f});
    c.mid->transform().setLocalRotation(engine::math::euler({10, 20, 30}));
    c.mid->transform().setLocalScale({1.5f, 0.5f, 2});
    c.leaf->transform().setLocalPosition({-0.9f, 0.2f, 1.3f});
    c.leaf->transform().setLocalRotation(engine::math::euler({0, -35, 5}));
    return c;
  };
  Chain poseFirst = makeChain("PoseFirst"), matrixOnly = makeChain("MatrixOnly");
  struct Move {
    const char* name;
    void (*apply)(const Chain& c);
    // When true, the pose-first chain is moved after its pose was read and before its matrix is
    // read, so the pose it has already worked out no longer holds.
    bool betweenReads;
  };
  const Move moves[] = {
      {"root moved", [](const Chain& c) { c.root->transform().setLocalPosition({5, 0.25f, -3}); }, false},
      {"root turned by physics",
       [](const Chain& c) { c.root->transform().setWorldPoseFromPhysics({1, 2, 3}, engine::math::euler({3, 50, -7})); },
       true},
      {"mid scaled", [](const Chain& c) { c.mid->transform().setLocalScale({0.75f, 1, 1.25f}); }, true},
      {"leaf turned", [](const Chain& c) { c.leaf->transform().rotate({0, 1, 0}, 12.5f); }, false},
  };
  // Moves add up over the loop, and each chain gets each move exactly once; only the moment
  // differs for the pose-first chain. Applying one twice would break the comparison for relative
  // moves such as rotate.
  for (const Move& m : moves) {
    m.apply(matrixOnly);
    if (!m.betweenReads) m.apply(poseFirst);
    // Position and rotation are read before the matrix on this chain only. The other chain must
    // not have its pose read ahead of its matrix, or the two would no longer take different paths.
    const Vec3 pose = poseFirst.leaf->transform().position();
    (void)poseFirst.leaf->transform().rotation();
    if (m.betweenReads) m.apply(poseFirst);
    const engine::Mat4 expected = matrixOnly.leaf->transform().localToWorld();
    const engine::Mat4 got = poseFirst.leaf->transform().localToWorld();
    // Compares bytes, which is stricter than comparing floats: 0.0 and -0.0 are equal as floats
    // but differ here.
    EXPECT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << m.name;
    // Column 3 of the matrix holds the translation, so the position read after the matrix must
    // equal it exactly, with no tolerance.
    EXPECT_EQ(poseFirst.leaf->transform().position(), Vec3(expected[3])) << m.name;
    // With a move between the reads, the saved pose describes the chain before that move and has
    // nothing to match in the new matrix.
    if (!m.betweenReads) {
      EXPECT_EQ(pose, Vec3(expected[3])) << m.name;
    }
    EXPECT_EQ(poseFirst.leaf->transform().lossyScale(), matrixOnly.leaf->transform().lossyScale()) << m.name;
  }
}
