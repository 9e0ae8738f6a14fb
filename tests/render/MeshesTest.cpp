// The procedural meshes: well-formed, facing outward, and the same size as the collider
// shapes of the same name.
#include "engine/physics/MeshShapes.h"
#include "engine/render/Meshes.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Builds meshes by name at several levels of detail and checks the returned corners as plain
// geometry. The constant tables drive the loops, and faceNormal works a triangle's direction out
// from its corner order alone, so winding and stored normals are checked independently of each
// other. Some tests judge a mesh by itself, others against the collider shape or against another
// level of detail. The tests share only constants, so they can run in any order.
const char* const kNames[] = {"plane", "box", "crate", "wedge", "cylinder", "cone", "buoy", "sphere", "torus", "hull"};
const MeshDetail kDetails[] = {MeshDetail::Full, MeshDetail::Coarse, MeshDetail::Far};
// Indexed by the enum's integer value, so the order here must follow MeshDetail's.
const char* const kDetailNames[] = {"full", "coarse", "far"};

// The cross product of two edges leaving corner i, which must be the first of its triangle. Its
// length is twice the area: corners (0,0,0), (0,0,1), (1,0,0) give (0,1,0) for an area of 0.5.
// Swapping two corners flips the sign.
Vec3 faceNormal(const MeshData& m, std::size_t i) {
  return glm::cross(m.vertices[i + 1].position - m.vertices[i].position, m.vertices[i + 2].position - m.vertices[i].position);
}

}  // namespace

TEST(Meshes, EveryMeshIsATriangleListWithOutwardFlatNormals) {
  for (MeshDetail detail : kDetails)
  for (const char* name : kNames) {
    SCOPED_TRACE(std::string(name) + " " + kDetailNames[static_cast<int>(detail)]);
    MeshData m;
    ASSERT_TRUE(buildMesh(name, m, 0.1f, detail));
    ASSERT_FALSE(m.vertices.empty());
    // Stops the test here if it fails, because the loop below reads corners i + 1 and i + 2
    // unchecked.
    ASSERT_EQ(m.vertices.size() % 3, 0u);
    int covered = 0;
    for (const MeshPart& p : m.parts) {
      // With the total checked after the loop, this rules out gaps and overlaps: each part starts
      // where the one before ended.
      EXPECT_EQ(p.firstVertex, covered) << "parts follow each other";
      EXPECT_EQ(p.vertexCount % 3, 0);
      covered += p.vertexCount;
    }
    EXPECT_EQ(covered, static_cast<int>(m.vertices.size()));
    for (std::size_t i = 0; i < m.vertices.size(); i += 3) {
      Vec3 n = math::normalized(faceNormal(m, i));
      // For unit normals, 0.999 allows about 2.6 degrees of difference. A triangle wound the wrong
      // way gives about -1.
      for (std::size_t k = 0; k < 3; ++k) ASSERT_GT(glm::dot(n, m.vertices[i + k].normal), 0.999f) << "triangle " << i / 3;
    }
  }
  MeshData none;
  EXPECT_FALSE(buildMesh("teapot", none));
  EXPECT_TRUE(none.vertices.empty());
}

// The plane is not in the table because it is open: its area vectors add up to its own area, not
// to zero.
TEST(Meshes, ClosedMeshesHaveNoHolesAndConvexOnesFaceAwayFromTheirCentre) {
  struct Case {
    const char* name;
    bool convex;
  } cases[] = {{"box", true},   {"crate", false}, {"wedge", true}, {"cylinder", true},
               {"cone", true},  {"sphere", true}, {"torus", false}};
  for (MeshDetail detail : kDetails)
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + kDetailNames[static_cast<int>(detail)]);
    MeshData m;
    ASSERT_TRUE(buildMesh(c.name, m, 0.2f, detail));
    Vec3 sum(0), centre = (m.boundsMin + m.boundsMax) * 0.5f;
    for (std::size_t i = 0; i < m.vertices.size(); i += 3) {
      Vec3 area = faceNormal(m, i) * 0.5f;
      sum += area;  // the area vectors of a closed surface cancel
      Vec3 mid = (m.vertices[i].position + m.vertices[i + 1].position + m.vertices[i + 2].position) / 3.0f;
      // Holds only for convex shapes. The faces around a torus's hole point toward the centre and
      // would fail.
      if (c.convex) {
        EXPECT_GT(glm::dot(area, mid - centre), 0.0f) << "triangle " << i / 3;
      }
    }
    // A missing triangle of area 0.5 would leave a sum of length 0.5, and a reversed one twice
    // that.
    EXPECT_LT(glm::length(sum), 1e-4f);
  }
}

TEST(Meshes, DimensionsMatchTheColliderShapes) {
  for (MeshDetail detail : kDetails)
  for (const char* name : kNames) {
    SCOPED_TRACE(std::string(name) + " " + kDetailNames[static_cast<int>(detail)]);
    float tube = 0.15f;
    MeshData m;
    ASSERT_TRUE(buildMesh(name, m, tube, detail));
    MeshData fine;
    ASSERT_TRUE(buildMesh(name, fine, tube));
    EXPECT_EQ(m.parts.size(), fine.parts.size()) << "materials keep their places far away";
    shapes::ShapeMesh s;
    // The collider takes the torus's tube thickness as its y size, while buildMesh takes it as an
    // argument, so both get the same value.
    Vec3 size = std::string(name) == "torus" ? Vec3(1, tube, 1) : Vec3(1);
    ASSERT_TRUE(shapes::buildShapeMesh(name, size, s));
    Vec3 lo = s.positions[0], hi = s.positions[0];
    for (Vec3 p : s.positions) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    // The fewest faces make round shapes hexagons, which reach the full width only at
    // their corners (cos 30 degrees of it between them): a few pixels off at most.
    float slack = detail == MeshDetail::Far ? 0.07f : 0.02f;
    // A hexagon of radius 0.5 reaches 0.5 * cos 30 = 0.433 across its flats, 0.067 short, which
    // just fits the 0.07 slack.
    for (int k = 0; k < 3; ++k) {
      EXPECT_NEAR(m.boundsMin[k], lo[k], slack) << "axis " << k;
      EXPECT_NEAR(m.boundsMax[k], hi[k], slack) << "axis " << k;
    }
  }
}

TEST(Meshes, FartherDetailsHaveFewerTriangles) {
  // Round and many-sided shapes lose faces at each step; boxes and ramps have none to lose.
  struct Case {
    const char* name;
    bool shrinks;
  } cases[] = {{"box", false}, {"crate", false}, {"wedge", false}, {"cylinder", true}, {"cone", true},
               {"buoy", true}, {"sphere", true}, {"torus", true}, {"hull", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t counts[3];
    // Relies on kDetails running from finest to coarsest, so a higher index must never have more
    // triangles.
    for (int d = 0; d < 3; ++d) {
      MeshData m;
      ASSERT_TRUE(buildMesh(c.name, m, 0.1f, kDetails[d]));
      counts[d] = m.vertices.size() / 3;
    }
    EXPECT_LE(counts[1], counts[0]);
    EXPECT_LE(counts[2], counts[1]);
    if (c.shrinks) {
      EXPECT_LT(counts[1], counts[0]);
      EXPECT_LT(counts[2], counts[1]);
    }
  }
  MeshData crate, box;
  ASSERT_TRUE(buildMesh("crate", crate, 0.1f, MeshDetail::Coarse));
  ASSERT_TRUE(buildMesh("box", box));
  EXPECT_EQ(crate.vertices.size(), box.vertices.size()) << "a far crate is a textured box";
}

TEST(Meshes, PlaneAndWedgeLieWhereRampsAndWaterExpect) {
  MeshData plane, wedge;
  ASSERT_TRUE(buildMesh("plane", plane));
  ASSERT_TRUE(buildMesh("wedge", wedge));
  for (const MeshVertex& v : plane.vertices) {
    EXPECT_EQ(v.position.y, 0.0f);
    EXPECT_EQ(v.normal, Vec3(0, 1, 0));
  }
  // The ramp's top edge is at +z, its foot at -z on the ground.
  for (const MeshVertex& v : wedge.vertices) {
    // Picks out the top edge by height, leaving the wedge's lower corners free to lie at either
    // end.
    if (v.position.y > 0.99f) {
      EXPECT_FLOAT_EQ(v.position.z, 0.5f);
    }
    EXPECT_GE(v.position.y, 0.0f);
  }
}

TEST(Meshes, FarBallsAndRingsKeepTheirCornersOnTheRoundSurface) {
  // With the fewest faces the outline is still the round shape's, cut between corners.
  MeshData ball, ring;
  ASSERT_TRUE(buildMesh("sphere", ball, 0.1f, MeshDetail::Far));
  ASSERT_TRUE(buildMesh("torus", ring, 0.2f, MeshDetail::Far));
  for (const MeshVertex& v : ball.vertices) EXPECT_NEAR(glm::length(v.position), 0.5f, 1e-5f);
  for (const MeshVertex& v : ring.vertices) {
    // Drops the height and pushes the point out to the circle of radius 0.4, which is 0.5 less the
    // tube's radius of 0.1. An outer corner at (0.5,0,0) and an inner one at (0.3,0,0) both map to
    // (0.4,0,0), 0.1 away.
    Vec3 p = v.position, onCircle = math::normalized(Vec3(p.x, 0, p.z)) * 0.4f;  // the tube's middle
    EXPECT_NEAR(glm::length(p - onCircle), 0.1f, 1e-5f);
  }
}
