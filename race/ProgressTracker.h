#pragma once
// Follows one racer along the course path: moves a look-ahead target ahead of it (the
// opponent drivers steer toward it, the racer's statistics register path nodes with
// it), measures the distance covered, tells whether the lap is whole, and computes the
// racer's race completion in percent, which ranks the field.
//
// Added by the race manager to every racer it spawns. Needs the scene's WaypointCircuit.
// The target is a new root object, named "pt" and then "<racer name> Progress Tracker".
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "race/WaypointCircuit.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace zelkar {

class Statistics;

class ProgressTracker : public engine::Behaviour {
 public:
  engine::Handle<WaypointCircuit> circuit;
  float lookAheadForTargetOffset = 20;
  float lookAheadForTargetFactor = 0.1f;
  float lookAheadForSpeedOffset = 20;
  float lookAheadForSpeedFactor = 0.5f;
  engine::Handle<engine::Object> target;
  engine::Handle<Statistics> _statistics;

  /// Distance along the course since the start, all laps.
  float progressDistance = 0;
  /// Distance along the course in this lap (the lap count sets it back to 0).
  float lapDist = 0;
  /// Percent of the whole race, two decimals.
  float raceCompletion = 0;
  engine::Vec3 lastPosition{0};
  /// Smoothed speed, metres per second.
  float speed = 0;
  WaypointCircuit::RoutePoint progressPoint;

  void awake() override;
  void start() override;
  void update() override;

  static void reflect(engine::TypeBuilder<ProgressTracker>& t);

 private:
  void moveTarget(WaypointCircuit& c);
  void followProgress(WaypointCircuit& c, engine::Vec3 position);
  void updateCompletion(WaypointCircuit& c, int totalLaps);
};

}  // namespace zelkar
