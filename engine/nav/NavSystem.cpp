/*
 * Keeps the running scene's navigation mesh and steers its agents over it with DetourCrowd. A
 * scene load only marks the mesh stale; the next physicsStep that finds an enabled agent builds
 * it. Each step then sends changed parameters, places agents at their objects, updates the crowd
 * and reads the desired velocities back. An agent's slot_ is its link into the crowd, and -1 means
 * it has none. The mesh, query and crowd are replaced together, which makes old slots and polygon
 * references worthless.
 */
#include "engine/nav/Nav.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshBuild.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

constexpr int kMaxPathPolys = 256;
// An object further than this from its agent's last place jumped (a respawn): its
// path is planned again from where it is now.
constexpr float kJumpDistance = 3.0f;

// Relies on x, y and z lying side by side in glm::vec3; the pointer lasts only as long as the
// vector passed in.
const float* v3(const Vec3& v) { return &v.x; }

dtCrowdAgentParams paramsOf(const NavAgent& a) {
  dtCrowdAgentParams p{};
  p.radius = std::max(a.radius, 0.01f);
  p.height = std::max(a.height, 0.01f);
  p.maxAcceleration = std::max(a.acceleration, 0.0f);
  p.maxSpeed = std::max(a.speed, 0.0f);
  p.collisionQueryRange = p.radius * 12.0f;
  p.pathOptimizationRange = p.radius * 30.0f;
  p.separationWeight = 2.0f;
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                  DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
  // Picks the avoidance preset that build() stores at index 3; the two numbers must agree.
  p.obstacleAvoidanceType = 3;
  p.queryFilterType = 0;
  return p;
}

// Compares the four values taken from the component; the remaining ones follow from the radius or
// are constants.
bool sameParams(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
  return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
         a.maxSpeed == b.maxSpeed;
}

}  // namespace

void NavSystem::MeshDeleter::operator()(dtNavMesh* m) const { dtFreeNavMesh(m); }
void NavSystem::QueryDeleter::operator()(dtNavMeshQuery* q) const { dtFreeNavMeshQuery(q); }
void NavSystem::CrowdDeleter::operator()(dtCrowd* c) const { dtFreeCrowd(c); }

std::unique_ptr<NavSystem> createNavSystem(Engine& engine, NavSettings settings) {
  auto nav = std::make_unique<NavSystem>(engine, settings);
  engine.addSystem(nav.get());
  engine.setNav(nav.get());
  return nav;
}

NavSystem::NavSystem(Engine& engine, NavSettings settings) : engine_(engine), settings_(settings) {
  agents_.reserve(static_cast<std::size_t>(settings_.maxAgents));
}

NavSystem::~NavSystem() {
  for (NavAgent* a : agents_) a->slot_ = -1;
  if (engine_.nav() == this) engine_.setNav(nullptr);
}

// ---- the mesh ------------------------------------------------------------------------------

void NavSystem::drop() {
  for (NavAgent* a : agents_) {
    // hasDestination_ and destination_ are left alone, so that addToCrowd can plan the same trip
    // on the next mesh.
    a->slot_ = -1;
    a->onMesh_ = false;
    a->desiredVelocity_ = Vec3(0);
  }
  // The crowd and the query point into the mesh, so they go first.
  crowd_.reset();
  query_.reset();
  mesh_.reset();
  polygons_ = 0;
}

bool NavSystem::build() {
  // Cleared before the attempt: a scene without water is tried and logged once, not at every
  // physics step.
  stale_ = false;
  drop();
  NavBuildInput input;
  gatherNavInput(engine_.scene(), input);
  NavBuildResult built = buildNavMesh(input, settings_);
  if (!built.mesh) {
    engine_.log("navigation: " + built.error + " in scene '" + engine_.scene().name() + "'");
    return false;
  }
  mesh_.reset(built.mesh);
  polygons_ = built.polygons;
  query_.reset(dtAllocNavMeshQuery());
  crowd_.reset(dtAllocCrowd());
  if (!query_ || dtStatusFailed(query_->init(mesh_.get(), 4096)) || !crowd_ ||
      !crowd_->init(settings_.maxAgents, std::max(settings_.agentRadius * 2, 2.0f), mesh_.get())) {
    engine_.log("navigation: cannot set up the mesh query or the crowd");
    drop();
    return false;
  }
  dtObstacleAvoidanceParams high = *crowd_->getObstacleAvoidanceParams(0);
  high.velBias = 0.5f;
  high.adaptiveDivs = 7;
  high.adaptiveRings = 3;
  high.adaptiveDepth = 3;
  crowd_->setObstacleAvoidanceParams(3, &high);
  // Agents enabled while there was no crowd join it here.
  for (NavAgent* a : agents_) addToCrowd(*a);
  return true;
}

void NavSystem::sceneUnloading(Scene&) {
  drop();
  stale_ = true;
}

void NavSystem::sceneLoaded(Scene&) { stale_ = true; }

bool NavSystem::snap(Vec3 p, Vec3 reach, unsigned int& ref, Vec3& out) const {
  if (!query_ || !crowd_) return false;
  dtPolyRef r = 0;
  float nearest[3];
  // Detour reports success even when the search box holds no polygon, leaving r at 0, so both are
  // tested. On failure ref and out stay untouched.
  if (dtStatusFailed(query_->findNearestPoly(v3(p), v3(reach), crowd_->getFilter(0), &r, nearest)) || !r) return false;
  ref = r;
  out = Vec3(nearest[0], nearest[1], nearest[2]);
  return true;
}

bool NavSystem::nearestPoint(Vec3 p, Vec3 reach, Vec3& out) const {
  unsigned int ref = 0;
  return snap(p, reach, ref, out);
}

bool NavSystem::findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const {
  corners.clear();
  unsigned int a = 0, b = 0;
  Vec3 start, end;
  Vec3 reach(settings_.agentRadius * 2, settings_.placementHeight, settings_.agentRadius * 2);
  if (!snap(from, reach, a, start) || !snap(to, reach, b, end)) return false;
  dtPolyRef path[kMaxPathPolys];
  int count = 0;
  // An unreachable end still succeeds: Detour returns the way to the polygon nearest to it, and
  // the corners stop there.
  if (dtStatusFailed(query_->findPath(a, b, v3(start), v3(end), crowd_->getFilter(0), path, &count, kMaxPathPolys)))
    return false;
  float straight[kMaxPathPolys * 3];
  int n = 0;
  query_->findStraightPath(v3(start), v3(end), path, count, straight, nullptr, nullptr, &n, kMaxPathPolys);
  for (int i = 0; i < n; ++i) corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
  return n > 0;
}

// ---- agents --------------------------------------------------------------------------------

void NavSystem::agentEnabled(NavAgent& a) {
  if (std::find(agents_.begin(), agents_.end(), &a) == agents_.end()) agents_.push_back(&a);
  if (crowd_) addToCrowd(a);
}

void NavSystem::agentDisabled(NavAgent& a) {
  if (crowd_ && a.slot_ >= 0) crowd_->removeAgent(a.slot_);
  // The destination is kept, so enabling the agent again plans a path to it.
  a.slot_ = -1;
  a.onMesh_ = false;
  a.desiredVelocity_ = Vec3(0);
  agents_.erase(std::remove(agents_.begin(), agents_.end(), &a), agents_.end());
}

void NavSystem::addToCrowd(NavAgent& a) {
  dtCrowdAgentParams p = paramsOf(a);
  Vec3 pos = a.transform().position();
  a.slot_ = crowd_->addAgent(v3(pos), &p);
  // The agent stays in agents_ with slot_ -1: physicsStep passes over it and its desired velocity
  // is zero.
  if (a.slot_ < 0) {
    engine_.log("navigation: more agents than the crowd holds (" + std::to_string(settings_.maxAgents) + ")");
    return;
  }
  placeAgent(a);
  if (a.hasDestination_) {
    // Without this, agentDestination would find the destination unchanged and return true without
    // asking the crowd for a path.
    a.hasDestination_ = false;  // plan again on the new mesh
    agentDestination(a, a.destination_);
  }
}

void NavSystem::placeAgent(NavAgent& a) {
  // The object leads: the agent is put where its object stands on the mesh. Off the
  // mesh (a boat in the air) the agent waits where it last stood.
  Vec3 pos = a.transform().position();
  float r = std::max(a.radius, 0.01f);
  Vec3 reach(std::max(r, settings_.agentRadius) + 0.5f, settings_.placementHeight, std::max(r, settings_.agentRadius) + 0.5f);
  unsigned int ref = 0;
  Vec3 onMesh;
  bool found = snap(pos, reach, ref, onMesh);
  Vec2 off(onMesh.x - pos.x, onMesh.z - pos.z);
  // The search box is half a metre wider than the tolerance, and height does not count here. With
  // radius 0.5 and agentRadius 1, an object 1.3 m from the shore is found, so its agent still
  // follows along the edge, but onMesh_ is false because 1.3 > 1.
  a.onMesh_ = found && glm::length(off) <= std::max(r, settings_.agentRadius);
  if (!found) return;
  dtCrowdAgent* ag = crowd_->getEditableAgent(a.slot_);
  if (!ag || !ag->active) return;
  if (ag->state != DT_CROWDAGENT_STATE_WALKING || dtVdist(ag->npos, v3(onMesh)) > kJumpDistance) {
    ag->corridor.reset(ref, v3(onMesh));
    ag->boundary.reset();
    ag->state = DT_CROWDAGENT_STATE_WALKING;
    dtVcopy(ag->npos, v3(onMesh));
    dtVset(ag->vel, 0, 0, 0);
    // Resetting the corridor threw the path away, so the target the crowd still holds is requested
    // again.
    if (a.hasDestination_ && ag->targetRef) crowd_->requestMoveTarget(a.slot_, ag->targetRef, ag->targetPos);
    return;
  }
  ag->corridor.movePosition(v3(onMesh), query_.get(), crowd_->getFilter(0));
  // movePosition slides along the mesh and may stop at an edge short of onMesh, so the position is
  // read back from the corridor.
  dtVcopy(ag->npos, ag->corridor.getPos());
}

void NavSystem::updateParams(NavAgent& a) {
  const dtCrowdAgent* ag = crowd_->getAgent(a.slot_);
  dtCrowdAgentParams p = paramsOf(a);
  if (ag && !sameParams(ag->params, p)) crowd_->updateAgentParameters(a.slot_, &p);
}

bool NavSystem::agentDestination(NavAgent& a, Vec3 target) {
  if (!crowd_ || a.slot_ < 0) return false;
  unsigned int ref = 0;
  Vec3 snapped;
  Vec3 reach(std::max(settings_.agentRadius * 4, 4.0f), settings_.placementHeight * 4, std::max(settings_.agentRadius * 4, 4.0f));
  if (!snap(target, reach, ref, snapped)) return false;
  // The opponents ask again every step; the same destination keeps the path it has.
  if (a.hasDestination_ && glm::length(snapped - a.destination_) < 0.01f) return true;
  // The destination is recorded only after the crowd accepts it; a refusal leaves the earlier one
  // in force.
  if (!crowd_->requestMoveTarget(a.slot_, ref, v3(snapped))) return false;
  a.hasDestination_ = true;
  a.destination_ = snapped;
  return true;
}

void NavSystem::agentReset(NavAgent& a) {
  if (crowd_ && a.slot_ >= 0) crowd_->resetMoveTarget(a.slot_);
  a.hasDestination_ = false;
  a.desiredVelocity_ = Vec3(0);
}

void NavSystem::agentCorners(const NavAgent& a, std::vector<Vec3>& out) const {
  out.clear();
  const dtCrowdAgent* ag = crowd_ && a.slot_ >= 0 ? crowd_->getAgent(a.slot_) : nullptr;
  if (!ag || !a.hasDestination_) return;
  // These are the next few corners the crowd worked out at its last update, not the whole route.
  for (int i = 0; i < ag->ncorners; ++i)
    out.emplace_back(ag->cornerVerts[i * 3], ag->cornerVerts[i * 3 + 1], ag->cornerVerts[i * 3 + 2]);
}

void NavSystem::physicsStep(float dt) {
  // Only scenes with path agents (the ring races) pay for a navigation mesh.
  if (stale_ && !agents_.empty()) build();
  // Written as a negation so that a NaN step is turned away as well.
  if (!crowd_ || !(dt > 0)) return;
  for (NavAgent* a : agents_)
    if (a->slot_ >= 0) {
      updateParams(*a);
      placeAgent(*a);
    }
  // This also moves the crowd's own copy of each agent; the next placeAgent pulls it back to the
  // object.
  crowd_->update(dt, nullptr);
  for (NavAgent* a : agents_) {
    const dtCrowdAgent* ag = a->slot_ >= 0 ? crowd_->getAgent(a->slot_) : nullptr;
    // nvel is the velocity picked by avoidance, before the crowd limits the change by
    // acceleration.
    a->desiredVelocity_ = ag && a->hasDestination_ ? Vec3(ag->nvel[0], ag->nvel[1], ag->nvel[2]) : Vec3(0);
  }
}

}  // namespace engine
