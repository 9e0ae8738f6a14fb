// Shared corners: every triangle keeps its corners, winding, texture and (on its last
// corner, which lights it) its normal, with fewer corners than one per face corner;
// the form drawn without a texture shares by position alone.
#include "engine/render/IndexedMesh.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

using namespace engine;

namespace {

const char* const kNames[] = {"plane", "box", "crate", "wedge", "cylinder", "cone", "buoy", "sphere", "torus", "hull"};
const MeshDetail kDetails[] = {MeshDetail::Full, MeshDetail::Coarse, MeshDetail::Far};

// Corners with the same position, normal and texture coordinate: what a mesh needs
// without taking the light from one corner.
std::size_t distinctCorners(const MeshData& m) {
  std::set<std::tuple<float, float, float, float, float, float, float, float>> seen;
  for (const MeshVertex& v : m.vertices)
    seen.insert({v.position.x, v.position.y, v.position.z, v.normal.x, v.normal.y, v.normal.z, v.uv.x, v.uv.y});
  return seen.size();
}

}  // namespace

TEST(IndexedMesh, EveryTriangleKeepsItsCornersInTurnAndItsNormalOnTheLast) {
  for (IndexedMesh::Uv form : {IndexedMesh::Uv::Kept, IndexedMesh::Uv::Dropped})
  for (MeshDetail detail : kDetails)
    for (const char* name : kNames) {
      bool kept = form == IndexedMesh::Uv::Kept;
      SCOPED_TRACE(std::string(name) + " detail " + std::to_string(static_cast<int>(detail)) + (kept ? " textured" : " plain"));
      MeshData data;
      ASSERT_TRUE(buildMesh(name, data, 0.2f, detail));
      IndexedMesh m = IndexedMesh::build(data, form);
      ASSERT_EQ(m.indices.size(), data.vertices.size());
      ASSERT_EQ(m.parts.size(), data.parts.size());
      for (std::size_t p = 0; p < data.parts.size(); ++p) {
        EXPECT_EQ(m.parts[p].firstIndex, data.parts[p].firstVertex);
        EXPECT_EQ(m.parts[p].indexCount, data.parts[p].vertexCount);
      }
      for (std::size_t t = 0; t < data.vertices.size(); t += 3) {
        const MeshVertex* src = &data.vertices[t];
        const MeshVertex* out[3];
        for (int k = 0; k < 3; ++k) out[k] = &m.vertices.at(m.indices[t + static_cast<std::size_t>(k)]);
        // The drawn triangle is the source one turned: same cycle of corners.
        int turn = 0;
        while (turn < 3 && out[0]->position != src[turn].position) ++turn;
        ASSERT_LT(turn, 3) << "triangle " << t / 3;
        for (int k = 0; k < 3; ++k) {
          const MeshVertex& s = src[(turn + k) % 3];
          EXPECT_EQ(out[k]->position, s.position) << "triangle " << t / 3 << " corner " << k;
          EXPECT_EQ(out[k]->uv, kept ? s.uv : Vec2(0)) << "triangle " << t / 3 << " corner " << k;
        }
        EXPECT_EQ(out[2]->normal, src[0].normal) << "triangle " << t / 3 << " is lit by its last corner";
      }
      EXPECT_LE(m.vertices.size(), distinctCorners(data));
    }
}

TEST(IndexedMesh, RoundMeshesNeedFewerCornersThanFlatFacesWould) {
  struct Case {
    const char* name;
    MeshDetail detail;
    float atMost;  // of the corners flat faces need
  };
  // Round meshes share along their sides; boxy ones only where faces meet at matching
  // texture coordinates.
  const Case cases[] = {{"cylinder", MeshDetail::Full, 0.75f}, {"sphere", MeshDetail::Full, 0.75f},
                        {"torus", MeshDetail::Coarse, 0.75f},  {"buoy", MeshDetail::Full, 0.75f},
                        {"hull", MeshDetail::Full, 0.75f},     {"sphere", MeshDetail::Far, 0.75f},
                        {"box", MeshDetail::Full, 0.75f},      {"cone", MeshDetail::Far, 0.9f},
                        {"crate", MeshDetail::Full, 0.9f},     {"wedge", MeshDetail::Full, 0.9f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MeshData data;
    ASSERT_TRUE(buildMesh(c.name, data, 0.2f, c.detail));
    std::size_t before = distinctCorners(data), after = IndexedMesh::build(data).vertices.size();
    EXPECT_LT(static_cast<float>(after), static_cast<float>(before) * c.atMost) << before << " corners became " << after;
    // Without a texture, a cap shares the corners of the side it closes.
    std::size_t plain = IndexedMesh::build(data, IndexedMesh::Uv::Dropped).vertices.size();
    EXPECT_LE(plain, after);
    if (c.name == std::string("cylinder")) {
      EXPECT_LT(plain * 4, after * 3) << after << " textured, " << plain << " plain";
    }
  }
}
