#pragma once
// The course path of a main race: a closed Catmull-Rom curve through the course's path
// points. Racers' progress trackers place their look-ahead targets on it and measure
// how far along the course each racer is.
//
// Content (one per race scene, usually on the object that holds the path points):
//   waypointList  the path points in driving order (content paths of objects). The
//                 first point should sit on the finish line and the grid just behind it,
//                 so that a lap is measured from the line. At least two points.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

#include <vector>

namespace engine {
template <class T>
class TypeBuilder;
}

namespace zelkar {

class WaypointCircuit : public engine::Behaviour {
 public:
  /// A place on the course and the direction the course runs there.
  struct RoutePoint {
    engine::Vec3 position{0};
    engine::Vec3 direction{0, 0, 1};
  };

  std::vector<engine::Handle<engine::Object>> waypointList;

  // Cached on creation: one more entry than there are points, the last closing the loop.
  std::vector<engine::Vec3> points;
  std::vector<float> distances;
  int numPoints = 0;
  /// Length of the closed course; 0 until first needed.
  float Length = 0;

  // The four points and the parameter of the last position query.
  int p0n = 0, p1n = 0, p2n = 0, p3n = 0;
  float i = 0;
  engine::Vec3 P0{0}, P1{0}, P2{0}, P3{0};

  /// The place on the curve `dist` metres from the first point (wrapping both ways).
  engine::Vec3 GetRoutePosition(float dist);
  /// The place at `dist` with the direction toward the place 0.1 further on.
  RoutePoint GetRoutePoint(float dist);
  /// Cumulative distance of the last path point (a lap is "whole" near it).
  float lastPointDistance() const;
  /// Whether the course has enough points to measure anything.
  bool usable() const { return numPoints > 1 && !distances.empty(); }

  /// Builds the cache from waypointList (on creation; again after changing the list).
  void CachePositionsAndDistances();

  void awake() override { CachePositionsAndDistances(); }

  static void reflect(engine::TypeBuilder<WaypointCircuit>& t);

 private:
  // The cumulative distances rise along the course (no empty entry in the list), so a
  // position query may search them by halves: racers ask several times a frame.
  bool rising_ = false;
  // The point the last query found.
  int lastPoint_ = 0;

  bool endsSegment(int point, int last, float dist) const;
};

}  // namespace zelkar
