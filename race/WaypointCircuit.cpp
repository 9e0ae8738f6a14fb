#include "race/WaypointCircuit.h"

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

#include <algorithm>
#include <cmath>

namespace zelkar {

using engine::Vec3;

void WaypointCircuit::CachePositionsAndDistances() {
  const int n = static_cast<int>(waypointList.size());
  if (n <= 1) return;  // a course of one point or none measures nothing
  numPoints = n;
  Length = 0;
  points.assign(n + 1, Vec3(0));
  distances.assign(n + 1, 0.0f);
  float accumulated = 0;
  for (int k = 0; k <= n; ++k) {
    engine::Object* a = waypointList[k % n].get();
    engine::Object* b = waypointList[(k + 1) % n].get();
    if (!a || !b) continue;  // an empty entry is skipped
    Vec3 pa = a->transform().position();
    points[k] = pa;
    distances[k] = accumulated;
    accumulated += engine::math::distance(pa, b->transform().position());
  }
  rising_ = std::is_sorted(distances.begin(), distances.end());
  lastPoint_ = 0;
}

float WaypointCircuit::lastPointDistance() const {
  return usable() ? distances[numPoints - 1] : 0.0f;
}

namespace {
// k % n for the k >= 0 a query makes: they stay below 2n, where a subtraction does what
// a division would (four per query, several queries per racer per frame).
int wrapIndex(int k, int n) { return k < n ? k : (k < 2 * n ? k - n : k % n); }
}  // namespace

bool WaypointCircuit::endsSegment(int point, int last, float dist) const {
  // What the search by halves answers: every distance before `point` short of `dist`,
  // and `point` the last one or at or past `dist` (the distances rise).
  if (point < 0 || point > last) return false;
  return (point == 0 || distances[point - 1] < dist) && (point == last || distances[point] >= dist);
}

Vec3 WaypointCircuit::GetRoutePosition(float dist) {
  if (!usable()) return Vec3(0);
  if (Length == 0) Length = distances.back();
  if (Length <= 0) return points[0];

  dist = std::clamp(dist - std::floor(dist / Length) * Length, 0.0f, Length);
  const int n = numPoints;
  int point = 0;
  const int last = static_cast<int>(distances.size()) - 1;
  if (rising_ && last >= 0) {
    // The first point at or past `dist` (the last one if none is), as the scan finds it.
    // A racer's queries of a frame lie close together: the segment of the last query, or
    // the one after it, usually holds this one too, and is tested before searching.
    if (endsSegment(lastPoint_, last, dist))
      point = lastPoint_;
    else if (endsSegment(lastPoint_ + 1, last, dist))
      point = lastPoint_ + 1;
    else
      point = static_cast<int>(std::lower_bound(distances.begin(), distances.begin() + last, dist) - distances.begin());
    lastPoint_ = point;
  } else {
    while (point < last && distances[point] < dist) ++point;
  }

  p1n = wrapIndex(point - 1 + n, n);
  p2n = point;
  i = engine::math::inverseLerp(distances[p1n], distances[p2n], dist);
  p0n = wrapIndex(point - 2 + n, n);
  p3n = wrapIndex(point + 1, n);
  p2n = wrapIndex(p2n, n);
  P0 = points[p0n];
  P1 = points[p1n];
  P2 = points[p2n];
  P3 = points[p3n];

  // Catmull-Rom through P1 (i = 0) and P2 (i = 1).
  const float i2 = i * i;
  const float i3 = i2 * i;
  return 0.5f * (2.0f * P1 + (P2 - P0) * i + (2.0f * P0 - 5.0f * P1 + 4.0f * P2 - P3) * i2 +
                 (3.0f * P1 - P0 - 3.0f * P2 + P3) * i3);
}

WaypointCircuit::RoutePoint WaypointCircuit::GetRoutePoint(float dist) {
  RoutePoint r;
  r.position = GetRoutePosition(dist);
  Vec3 ahead = GetRoutePosition(dist + 0.1f);
  Vec3 dir = engine::math::normalized(ahead - r.position);
  if (dir != Vec3(0)) r.direction = dir;
  return r;
}

void WaypointCircuit::reflect(engine::TypeBuilder<WaypointCircuit>& t) {
  using C = WaypointCircuit;
  t.field("waypointList", &C::waypointList)
      .field("points", &C::points)
      .field("distances", &C::distances)
      .field("numPoints", &C::numPoints)
      .field("Length", &C::Length)
      .field("p0n", &C::p0n)
      .field("p1n", &C::p1n)
      .field("p2n", &C::p2n)
      .field("p3n", &C::p3n)
      .field("i", &C::i)
      .field("P0", &C::P0)
      .field("P1", &C::P1)
      .field("P2", &C::P2)
      .field("P3", &C::P3);
}

}  // namespace zelkar
