// The course path: a closed Catmull-Rom curve through the path points, measured along
// its straight segments.
#include "race/WaypointCircuit.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

using zelkar::WaypointCircuit;

namespace {

// Corners of a 100 x 100 square, driven +z first.
const char* kSquare = R"({"objects": [
  {"name": "Path", "components": [{"type": "WaypointCircuit",
      "waypointList": ["Path/A", "Path/B", "Path/C", "Path/D"]}],
   "children": [{"name": "A", "position": [0, 0, 0]}, {"name": "B", "position": [0, 0, 100]},
                {"name": "C", "position": [100, 0, 100]}, {"name": "D", "position": [100, 0, 0]}]}]})";

WaypointCircuit* circuitOf(zktest::TestWorld& w) { return w.scene().findObjectOfType<WaypointCircuit>(); }

void expectNear(engine::Vec3 a, engine::Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

}  // namespace

TEST(WaypointCircuit, TheSquareIsCachedWithItsClosingSegment) {
  zktest::TestWorld w(false);
  w.loadJson(kSquare);
  WaypointCircuit* c = circuitOf(w);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->numPoints, 4);
  ASSERT_EQ(c->distances.size(), 5u);
  EXPECT_FLOAT_EQ(c->distances[0], 0);
  EXPECT_FLOAT_EQ(c->distances[3], 300);
  EXPECT_FLOAT_EQ(c->distances[4], 400);
  expectNear(c->points[4], {0, 0, 0});  // the last entry closes the loop at the first point
  EXPECT_FLOAT_EQ(c->Length, 0) << "the length is taken when first needed";
  c->GetRoutePosition(10);
  EXPECT_FLOAT_EQ(c->Length, 400);
  EXPECT_FLOAT_EQ(c->lastPointDistance(), 300);
}

TEST(WaypointCircuit, RoutePositionsWrapAroundTheSquare) {
  zktest::TestWorld w(false);
  w.loadJson(kSquare);
  WaypointCircuit* c = circuitOf(w);
  ASSERT_TRUE(c);
  struct Case {
    float distance;
    engine::Vec3 expected;
  } corners[] = {{0, {0, 0, 0}}, {100, {0, 0, 100}}, {200, {100, 0, 100}}, {300, {100, 0, 0}}, {400, {0, 0, 0}},
                 {800, {0, 0, 0}}, {-100, {100, 0, 0}}};
  for (const Case& k : corners) {
    SCOPED_TRACE(k.distance);
    expectNear(c->GetRoutePosition(k.distance), k.expected);
  }
  struct Same {
    float a, b;
  } same[] = {{450, 50}, {-50, 350}, {1250, 50}, {-350, 50}};
  for (const Same& s : same) {
    SCOPED_TRACE(s.a);
    expectNear(c->GetRoutePosition(s.a), c->GetRoutePosition(s.b));
  }
}

TEST(WaypointCircuit, MidSegmentFollowsTheCatmullRomCurve) {
  zktest::TestWorld w(false);
  w.loadJson(kSquare);
  WaypointCircuit* c = circuitOf(w);
  ASSERT_TRUE(c);
  // Half-way from A to B, with D before and C after: the curve bows out by 12.5.
  expectNear(c->GetRoutePosition(50), {-12.5f, 0, 50});
  EXPECT_EQ(c->p0n, 3);
  EXPECT_EQ(c->p1n, 0);
  EXPECT_EQ(c->p2n, 1);
  EXPECT_EQ(c->p3n, 2);
  EXPECT_FLOAT_EQ(c->i, 0.5f);
  WaypointCircuit::RoutePoint p = c->GetRoutePoint(50);
  EXPECT_NEAR(p.direction.z, 1.0f, 1e-3f) << "the course runs +z half-way along the first side";
  EXPECT_NEAR(engine::math::length(p.direction), 1.0f, 1e-5f);
}

TEST(WaypointCircuit, TooFewPointsAreNotCached) {
  zktest::TestWorld w(false);
  w.loadJson(R"({"objects": [{"name": "Path", "components": [{"type": "WaypointCircuit",
      "waypointList": ["Path/A"]}], "children": [{"name": "A", "position": [3, 0, 4]}]}]})");
  WaypointCircuit* c = circuitOf(w);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->numPoints, 0);
  EXPECT_TRUE(c->distances.empty());
  EXPECT_FALSE(c->usable());
  expectNear(c->GetRoutePosition(12), {0, 0, 0});
}

// Whatever was asked before, a query lands on the segment a scan from the first point
// finds: the first point at or past the distance, wrapped onto the lap.
TEST(WaypointCircuit, SegmentsDoNotDependOnTheQueryBefore) {
  zktest::TestWorld w(false);
  w.loadJson(kSquare);
  WaypointCircuit* c = circuitOf(w);
  ASSERT_TRUE(c);
  // Runs forward over a corner, backward over one, exactly onto corners, and jumps.
  const float queries[] = {10, 99.9f, 100, 100.1f, 150, 99.95f, 0, 0.05f, 399.9f, 400, 250, 50, 300, 300,
                           -0.1f, 200.05f, 200, 1e-4f, 350, 120};
  for (float q : queries) {
    SCOPED_TRACE(q);
    c->GetRoutePosition(q);
    float d = q - std::floor(q / 400) * 400;
    int expected = 0;
    while (expected < 4 && c->distances[expected] < d) ++expected;
    EXPECT_EQ(c->p2n, expected % 4);
    EXPECT_EQ(c->p1n, (expected - 1 + 4) % 4);
  }
}
