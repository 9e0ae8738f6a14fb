#pragma once
// Navigation for the opponents on Recast/Detour. At scene load a navigation mesh is
// built from the level's water surfaces (solid mesh and box colliders without a body on
// layer 10 "Water"), with the footprints of static obstacles (every other solid collider
// without a body) cut out of it and the rest shrunk by the agents' radius; Detour
// answers path queries on it and DetourCrowd steers the agents.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/math/Math.h"

#include <memory>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtCrowd;

namespace engine {

template <class T>
class TypeBuilder;
class NavSystem;

/// A path agent that follows its object. The object moves itself (an opponent boat
/// under its own physics); each physics step the agent is placed where its object is,
/// and tells which way to go next along a path to its destination.
class NavAgent : public Component {
 public:
  float radius = 0.5f;
  float speed = 3.5f;          // the length of the desired velocity on the open path
  float angularSpeed = 120;    // degrees per second; kept for content (the object turns itself)
  float acceleration = 8;
  float height = 2;
  /// 0 (most important) to 99. DetourCrowd has no priorities: kept for content.
  int avoidancePriority = 50;

  /// Asks for a path to the mesh point nearest `target`. False when the agent is not
  /// on the mesh or no part of the mesh lies near the target.
  bool setDestination(Vec3 target);
  /// Where the current path leads (the destination snapped onto the mesh).
  Vec3 destination() const { return destination_; }
  bool hasDestination() const { return hasDestination_; }
  /// Drops the destination; the desired velocity falls to zero.
  void resetPath();
  /// The agent stands on the mesh: a mesh polygon lies within its radius of the
  /// object's position (and within the system's placement height above or below).
  bool isOnNavMesh() const { return onMesh_; }
  /// The velocity the agent wants now (world frame), after avoiding other agents; zero
  /// without a destination or once there. It lasts from one physics step to the next.
  Vec3 desiredVelocity() const { return desiredVelocity_; }
  /// Straight-line corners of the path ahead, ending at the destination or at the
  /// farthest reachable point.
  void pathCorners(std::vector<Vec3>& out) const;

  void onEnable() override;
  void onDisable() override;

  static void reflect(TypeBuilder<NavAgent>& t);

 private:
  friend class NavSystem;
  int slot_ = -1;  // in the crowd; -1 while not in one
  bool onMesh_ = false;
  bool hasDestination_ = false;
  Vec3 destination_{0};
  Vec3 desiredVelocity_{0};
};

struct NavSettings {
  float agentRadius = 1.0f;     // the mesh keeps this far from obstacles and shores
  float agentHeight = 1.0f;     // an obstacle this far above the water still blocks it
  float maxClimb = 0.5f;
  float maxSlope = 45.0f;       // degrees
  float cellSize = 0;           // 0: chosen from the level's size (at most ~1000 cells a side)
  float cellHeight = 0.2f;
  float placementHeight = 2.0f; // how far above or below the mesh an agent still stands on it
  int maxAgents = 64;
};

/// The navigation mesh of the running scene and the crowd of its agents.
class NavSystem : public FrameSystem {
 public:
  explicit NavSystem(Engine& engine, NavSettings settings = {});
  ~NavSystem() override;
  NavSystem(const NavSystem&) = delete;
  NavSystem& operator=(const NavSystem&) = delete;

  /// Builds the mesh of the current scene now. Otherwise it is built at the first
  /// physics step after a scene loads (when every collider is in place). False when the
  /// scene has no water to build on, or Recast fails (the log says why).
  bool build();
  bool hasMesh() const { return mesh_ != nullptr; }
  int polygonCount() const { return polygons_; }
  const NavSettings& settings() const { return settings_; }

  /// The mesh point nearest `p` within `reach` (half extents of the search box).
  bool nearestPoint(Vec3 p, Vec3 reach, Vec3& out) const;
  /// Straight-line corners of a path between two mesh points; false when either end
  /// is off the mesh. The last corner is the end, or the closest reachable point.
  bool findPath(Vec3 from, Vec3 to, std::vector<Vec3>& corners) const;

  /// Places agents at their objects, then steps the crowd.
  void physicsStep(float dt) override;
  void sceneUnloading(Scene&) override;
  void sceneLoaded(Scene&) override;

  // NavAgent's side.
  void agentEnabled(NavAgent& a);
  void agentDisabled(NavAgent& a);
  bool agentDestination(NavAgent& a, Vec3 target);
  void agentReset(NavAgent& a);
  void agentCorners(const NavAgent& a, std::vector<Vec3>& out) const;

 private:
  struct MeshDeleter {
    void operator()(dtNavMesh* m) const;
  };
  struct QueryDeleter {
    void operator()(dtNavMeshQuery* q) const;
  };
  struct CrowdDeleter {
    void operator()(dtCrowd* c) const;
  };

  void drop();
  void addToCrowd(NavAgent& a);
  void placeAgent(NavAgent& a);
  void updateParams(NavAgent& a);
  bool snap(Vec3 p, Vec3 reach, unsigned& ref, Vec3& out) const;

  Engine& engine_;
  NavSettings settings_;
  std::unique_ptr<dtNavMesh, MeshDeleter> mesh_;
  std::unique_ptr<dtNavMeshQuery, QueryDeleter> query_;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
  std::vector<NavAgent*> agents_;  // enabled agents, in enable order
  int polygons_ = 0;
  bool stale_ = true;  // a scene came in since the last build
};

/// Creates the navigation system and adds it to the engine (after the physics world,
/// so that agents see the poses of the step that just ran). Declare it after the engine.
std::unique_ptr<NavSystem> createNavSystem(Engine& engine, NavSettings settings = {});

/// Registers "NavAgent" (registerPhysicsTypes calls it too).
void registerNavTypes();

}  // namespace engine
