/*
 * Turns a scene's colliders into a one-tile Detour mesh. gatherNavInput sorts their triangles into
 * water and obstacles; buildNavMesh then runs the Recast stages over the water alone, each reading
 * the result of the one before, and cuts the obstacles out between compacting and erosion. A stage
 * that fails returns early with a null mesh and an error text, and the Recast objects made so far
 * free themselves.
 */
#include "engine/nav/NavMeshBuild.h"

#include "engine/core/Layers.h"
#include "engine/core/Scene.h"
#include "engine/physics/ColliderGeometry.h"
#include "engine/physics/Physics.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine {
namespace {

// Recast objects come from its own allocator, so each type needs its matching free function
// instead of delete.
struct RecastFree {
  void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
  void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
  void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
  void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
  void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
template <class T>
using RcPtr = std::unique_ptr<T, RecastFree>;

// A collider of another shape on the water layer is not water, so gatherNavInput files it under
// obstacles.
bool isWater(const Collider& c) {
  return c.object().layer() == layers::kWater &&
         (dynamic_cast<const MeshCollider*>(&c) || dynamic_cast<const BoxCollider*>(&c));
}

// Turns metres into Recast's cell counts, rounding height and radius up and climb down so that the
// agent never gets more room than asked. With the default settings and a level 500 m wide, cs =
// max(0.3, 0.5) = 0.5, walkableRadius = 1 / 0.5 = 2, walkableHeight = 1 / 0.2 = 5 and
// walkableClimb = floor(2.5) = 2.
rcConfig configFor(const NavSettings& s, const float* bmin, const float* bmax) {
  rcConfig cfg{};
  float extent = std::max(bmax[0] - bmin[0], bmax[2] - bmin[2]);
  cfg.cs = s.cellSize > 0 ? s.cellSize : std::max(0.3f, extent / 1000.0f);
  cfg.ch = s.cellHeight;
  cfg.walkableSlopeAngle = s.maxSlope;
  cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
  cfg.walkableClimb = static_cast<int>(std::floor(s.maxClimb / cfg.ch));
  cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
  cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
  cfg.maxSimplificationError = 1.3f;
  // Region areas count cells, not square metres: with cs 0.5, an isolated patch under 64 cells (16
  // square metres) is dropped.
  cfg.minRegionArea = 8 * 8;
  cfg.mergeRegionArea = 20 * 20;
  cfg.maxVertsPerPoly = 6;
  cfg.detailSampleDist = cfg.cs * 6;
  cfg.detailSampleMaxError = cfg.ch;
  rcVcopy(cfg.bmin, bmin);
  rcVcopy(cfg.bmax, bmax);
  rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
  return cfg;
}

// Obstacles are surfaces to Recast, and the water plane runs on under an island: so
// instead of rasterising them, each obstacle triangle cuts its footprint out of the
// water lying between an agent's height under its collider's lowest point and the
// triangle's top. A box in the water blocks its whole footprint; a bridge higher than
// an agent does not; the parts of a bank below the water line leave it open.
void cutObstacles(rcContext& ctx, const NavBuildInput& in, const NavSettings& s, rcCompactHeightfield& chf) {
  for (std::size_t t = 0; t < in.floors.size(); ++t) {
    float verts[9];
    float top = -1e30f;
    for (int k = 0; k < 3; ++k) {
      const Vec3& p = in.obstacles[t * 3 + k];
      verts[k * 3] = p.x;
      verts[k * 3 + 1] = p.y;
      verts[k * 3 + 2] = p.z;
      top = std::max(top, p.y);
    }
    // Take water at y 0 and an agent 1 high. A box from -1 to 2 cuts through its top face, whose
    // range -2..2 holds the water; its bottom face, -2..-1, misses. A bridge with its lowest point
    // at 4 starts at 3 and cuts nothing.
    rcMarkConvexPolyArea(&ctx, verts, 3, in.floors[t] - s.agentHeight, top, RC_NULL_AREA, chf);
  }
}

}  // namespace

void gatherNavInput(Scene& scene, NavBuildInput& out) {
  scene.forEachObject([&](Object& o) {
    if (!o.activeInHierarchy()) return;
    for (const auto& comp : o.components()) {
      auto* c = dynamic_cast<const Collider*>(comp.get());
      // The mesh is not updated when things move, so colliders with a body stay out of it.
      if (!c || !c->isLive() || c->isTrigger || c->attachedRigidbody()) continue;
      if (isWater(*c)) {
        appendColliderTriangles(*c, out.water);
        continue;
      }
      std::size_t first = out.obstacles.size();
      appendColliderTriangles(*c, out.obstacles);
      float floor = 1e30f;
      for (std::size_t i = first; i < out.obstacles.size(); ++i) floor = std::min(floor, out.obstacles[i].y);
      // resize fills just the new entries, so earlier colliders keep their own floor: after two
      // boxes of 12 triangles, entries 12 to 23 hold the second one's.
      out.floors.resize(out.obstacles.size() / 3, floor);
    }
  });
}

NavBuildResult buildNavMesh(const NavBuildInput& in, const NavSettings& s) {
  NavBuildResult result;
  if (in.water.size() < 3) {
    result.error = "no water surface (solid mesh or box collider on layer 10) to build on";
    return result;
  }
  std::vector<float> verts;
  verts.reserve(in.water.size() * 3);
  for (Vec3 p : in.water) verts.insert(verts.end(), {p.x, p.y, p.z});
  const int nv = static_cast<int>(in.water.size());
  const int nt = nv / 3;
  std::vector<int> tris(static_cast<std::size_t>(nt) * 3);
  // The triangles share no points, so each index is simply its own position.
  for (int i = 0; i < nt * 3; ++i) tris[i] = i;

  float bmin[3], bmax[3];
  rcCalcBounds(verts.data(), nv, bmin, bmax);
  // Flat water has no height of its own; the padding gives the grid a vertical extent around it.
  // Water at y 0 with agent height 1 spans -1..2.
  bmin[1] -= 1.0f;
  bmax[1] += s.agentHeight + 1.0f;
  rcConfig cfg = configFor(s, bmin, bmax);
  rcContext ctx(false);

  RcPtr<rcHeightfield> hf(rcAllocHeightfield());
  if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) {
    result.error = "cannot allocate the heightfield";
    return result;
  }
  // Marking raises only triangles that face up within the slope limit; the others keep the null
  // area and never become walkable.
  std::vector<unsigned char> areas(nt, RC_NULL_AREA);
  rcMarkWalkableTriangles(&ctx, cfg.walkableSlopeAngle, verts.data(), nv, tris.data(), nt, areas.data());
  if (!rcRasterizeTriangles(&ctx, verts.data(), nv, tris.data(), areas.data(), nt, *hf, cfg.walkableClimb)) {
    result.error = "cannot rasterise the water";
    return result;
  }
  // These filters clear the area of unfit spans, so they must run before the compact heightfield,
  // which keeps only walkable ones.
  rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
  rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
  rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

  RcPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
  if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) {
    result.error = "cannot build the compact heightfield";
    return result;
  }
  cutObstacles(ctx, in, s, *chf);
  // Erosion treats the cut footprints as walls: paths keep an agent's radius from them.
  if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) || !rcBuildDistanceField(&ctx, *chf) ||
      !rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) {
    result.error = "cannot build the regions";
    return result;
  }
  RcPtr<rcContourSet> cset(rcAllocContourSet());
  RcPtr<rcPolyMesh> pmesh(rcAllocPolyMesh());
  RcPtr<rcPolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
  if (!cset || !pmesh || !dmesh ||
      !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) ||
      !rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) ||
      !rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh)) {
    result.error = "cannot build the polygon mesh";
    return result;
  }
  if (pmesh->npolys == 0) {
    result.error = "the water is all blocked or too narrow for an agent";
    return result;
  }
  // Detour's default filter only walks polygons with a flag set.
  for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? 1 : 0;

  dtNavMeshCreateParams params{};
  params.verts = pmesh->verts;
  params.vertCount = pmesh->nverts;
  params.polys = pmesh->polys;
  params.polyAreas = pmesh->areas;
  params.polyFlags = pmesh->flags;
  params.polyCount = pmesh->npolys;
  params.nvp = pmesh->nvp;
  params.detailMeshes = dmesh->meshes;
  params.detailVerts = dmesh->verts;
  params.detailVertsCount = dmesh->nverts;
  params.detailTris = dmesh->tris;
  params.detailTriCount = dmesh->ntris;
  // Detour wants these three in world units, not in the cell counts held by cfg.
  params.walkableHeight = s.agentHeight;
  params.walkableRadius = s.agentRadius;
  params.walkableClimb = s.maxClimb;
  rcVcopy(params.bmin, pmesh->bmin);
  rcVcopy(params.bmax, pmesh->bmax);
  params.cs = cfg.cs;
  params.ch = cfg.ch;
  params.buildBvTree = true;
  unsigned char* data = nullptr;
  int size = 0;
  if (!dtCreateNavMeshData(&params, &data, &size)) {
    result.error = "cannot create the Detour mesh data (too many vertices for one tile?)";
    return result;
  }
  dtNavMesh* mesh = dtAllocNavMesh();
  if (!mesh || dtStatusFailed(mesh->init(data, size, DT_TILE_FREE_DATA))) {
    // DT_TILE_FREE_DATA hands data to the mesh only when init succeeds, so on failure both are
    // freed here; both calls accept null.
    dtFree(data);
    dtFreeNavMesh(mesh);
    result.error = "cannot initialise the Detour mesh";
    return result;
  }
  result.mesh = mesh;
  result.polygons = pmesh->npolys;
  return result;
}

}  // namespace engine
