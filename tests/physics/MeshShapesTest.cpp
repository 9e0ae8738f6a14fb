// The procedural shapes that colliders, navigation and the renderer share.
#include "engine/physics/MeshShapes.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace engine;

namespace {

struct Bounds {
  // The limits start inside out, so the first point replaces both. A mesh without points keeps lo
  // above hi and fails any comparison with a real box.
  Vec3 lo{1e30f}, hi{-1e30f};
};

Bounds boundsOf(const shapes::ShapeMesh& m) {
  Bounds b;
  for (Vec3 p : m.positions) {
    b.lo = glm::min(b.lo, p);
    b.hi = glm::max(b.hi, p);
  }
  return b;
}

void expectNear(Vec3 a, Vec3 b, float eps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

// A point inside a convex mesh: the area-weighted centre of its surface.
Vec3 insidePoint(const shapes::ShapeMesh& m) {
  Vec3 sum(0);
  float area = 0;
  for (std::size_t t = 0; t < m.indices.size(); t += 3) {
    Vec3 a = m.positions[m.indices[t]], b = m.positions[m.indices[t + 1]], c = m.positions[m.indices[t + 2]];
    // The cross product is twice the triangle's area, and the factor cancels in the final
    // division. Without the weight, finely divided parts would pull the centre toward themselves.
    // A mesh with no area would divide zero by zero.
    float w = glm::length(glm::cross(b - a, c - a));
    sum += (a + b + c) / 3.0f * w;
    area += w;
  }
  return sum / area;
}

TEST(MeshShapes, EveryShapeFillsItsSizeAndFacesOutward) {
  const Vec3 size{2, 3, 4};
  // lo and hi are stated per shape because not all are centred: the wedge stands on y = 0 and
  // rises to its full height of 3, where the box reaches from -1.5 to 1.5.
  struct Case {
    const char* name;
    Vec3 size, lo, hi;
    bool convex;
  } cases[] = {
      {"box", size, -size / 2.0f, size / 2.0f, true},
      {"crate", size, -size / 2.0f, size / 2.0f, true},
      {"wedge", size, {-1, 0, -2}, {1, 3, 2}, true},
      {"cylinder", size, -size / 2.0f, size / 2.0f, true},
      {"cone", size, -size / 2.0f, {1, 1.5f, 2}, true},
      {"sphere", size, -size / 2.0f, size / 2.0f, true},
      {"buoy", size, -size / 2.0f, size / 2.0f, true},
      {"hull", size, -size / 2.0f, size / 2.0f, true},
      {"torus", {4, 1, 6}, {-2, -0.5f, -3}, {2, 0.5f, 3}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shapes::ShapeMesh m;
    ASSERT_TRUE(shapes::buildShapeMesh(c.name, c.size, m));
    ASSERT_GT(m.triangleCount(), 0u);
    ASSERT_EQ(m.indices.size() % 3, 0u);
    EXPECT_EQ(m.normals.size(), m.positions.size());
    EXPECT_EQ(m.uvs.size(), m.positions.size());
    Bounds b = boundsOf(m);
    // Round shapes touch their box only at a few segment points.
    expectNear(b.lo, c.lo, 0.02f * glm::length(c.size));
    // The slack is 2 % of the size's diagonal: about 0.11 for 2 x 3 x 4, whose diagonal is 5.39.
    expectNear(b.hi, c.hi, 0.02f * glm::length(c.size));
    Vec3 centre = insidePoint(m);
    int inward = 0;
    for (std::size_t t = 0; t < m.indices.size(); t += 3) {
      Vec3 a = m.positions[m.indices[t]], p = m.positions[m.indices[t + 1]], q = m.positions[m.indices[t + 2]];
      // The length is twice the area, so zero would mean a collapsed triangle. The direction
      // follows the winding and serves both checks below.
      Vec3 face = glm::cross(p - a, q - a);
      EXPECT_GT(glm::length(face), 0.0f);
      // The torus is left out because the faces around its hole look toward the centre and still
      // point out of the solid. Its winding is tested only against its normals.
      if (c.convex && glm::dot(face, (a + p + q) / 3.0f - centre) <= 0) ++inward;
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(glm::length(m.normals[m.indices[t + k]]), 1.0f, 1e-4f);
        EXPECT_GT(glm::dot(m.normals[m.indices[t + k]], face), 0.0f);  // normals agree with the winding
      }
    }
    EXPECT_EQ(inward, 0);
  }
}

TEST(MeshShapes, PlaneLiesFlatAndFacesUp) {
  shapes::ShapeMesh m;
  // The height of 1 has no effect: both corners are expected at y = 0.
  ASSERT_TRUE(shapes::buildShapeMesh("plane", {10, 1, 6}, m));
  EXPECT_EQ(m.triangleCount(), 2u);
  Bounds b = boundsOf(m);
  expectNear(b.lo, {-5, 0, -3}, 1e-6f);
  expectNear(b.hi, {5, 0, 3}, 1e-6f);
  for (Vec3 n : m.normals) expectNear(n, {0, 1, 0}, 1e-6f);
}

TEST(MeshShapes, WedgeRisesAlongForward) {
  std::vector<Vec3> tris;
  ASSERT_TRUE(shapes::appendShapeTriangles("wedge", {4, 2, 10}, tris));
  for (Vec3 p : tris) {
    if (p.z < -4.99f) {
      EXPECT_NEAR(p.y, 0.0f, 1e-6f);  // the low end lies on the water
    }
    // The ramp line climbs from 0 at z = -5 through 1 at z = 0 to the full 2 at z = 5.
    EXPECT_LE(p.y, 2.0f * (p.z + 5) / 10 + 1e-5f);    // never above the ramp line
  }
  // The bound above would also hold for a flat shape, so the highest point must lie at the far
  // end.
  EXPECT_NEAR(std::max_element(tris.begin(), tris.end(), [](Vec3 a, Vec3 b) { return a.y < b.y; })->z, 5.0f, 1e-6f);
}

TEST(MeshShapes, UnknownNamesGiveNothing) {
  shapes::ShapeMesh m;
  // The leftover point shows that a failed build empties the mesh, so a caller who reuses one
  // loses its old contents even when the name is unknown.
  m.positions.push_back({1, 2, 3});
  EXPECT_FALSE(shapes::buildShapeMesh("dragon", {1, 1, 1}, m));
  EXPECT_TRUE(m.positions.empty());
  EXPECT_FALSE(shapes::isKnownShape("dragon"));
  EXPECT_TRUE(shapes::isKnownShape("wedge"));
  std::vector<Vec3> tris;
  EXPECT_FALSE(shapes::appendShapeTriangles("dragon", {1, 1, 1}, tris));
  EXPECT_TRUE(tris.empty());
}
