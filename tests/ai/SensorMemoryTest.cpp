// A sweep that keeps its last readings must read exactly what a fresh sweep reads: after
// game code moves, adds, disables or relabels something between two steps, after the
// racer record goes away, and frame after frame of a boat driving at 60 frames a second
// (where one frame in six runs no physics step).
#include "ai/OpponentSensors.h"
#include "race/Statistics.h"
#include "tests/ai/OpponentWorld.h"

#include <functional>

using zelkar::OpponentSensors;
using zelkar::SensorLayout;
using zelkar::SensorReadings;
using zktest::OpponentWorld;

namespace {

SensorReadings fresh(OpponentWorld& o, const SensorLayout& layout) {
  SensorReadings r{};
  OpponentSensors::sweep(*o.w.engine().physics(), o.boat(), layout, r);
  return r;
}

SensorReadings kept(OpponentWorld& o, const SensorLayout& layout, OpponentSensors::Memory& memory) {
  SensorReadings r{};
  OpponentSensors::sweep(*o.w.engine().physics(), o.boat(), layout, r, memory);
  return r;
}

void expectSame(const SensorReadings& got, const SensorReadings& want) {
  for (int i = 0; i < zelkar::kSensorRayCount; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].hit, want[i].hit);
    EXPECT_EQ(got[i].racer, want[i].racer);
  }
}

bool anyHit(const SensorReadings& r) {
  for (const auto& x : r)
    if (x.hit) return true;
  return false;
}

/// The driver's own layout, as its sweep uses it.
SensorLayout layoutOf(OpponentWorld& o) {
  const zelkar::OpponentControl& d = o.driver();
  return {d.forwardDistance, d.forwardLateralDistance, d.sidewayDistance, d.angleDistance, d.sensorHeight};
}

}  // namespace

TEST(SensorMemory, ChangesBetweenTwoStepsAreSeenAsAFreshSweepSeesThem) {
  struct Case {
    const char* what;
    std::function<void(OpponentWorld&, engine::Object&)> change;
    bool readingsChange;  // the change must show, or the case proves nothing
    bool racer = true;    // what the box on the ray is at first
  } cases[] = {
      {"the racer moved off the ray", [](OpponentWorld& o, engine::Object& other) {
         const engine::Vec2 at = o.along(-60, 5);
         other.transform().setPosition(o.boat().transform().transformPoint({at.x, 0, at.y}));
       }, true},
      {"its collider disabled", [](OpponentWorld&, engine::Object& other) {
         other.getComponent<engine::BoxCollider>()->setEnabled(false);
       }, true},
      {"a racer added on the left", [](OpponentWorld& o, engine::Object&) {
         const engine::Vec2 at = o.along(-30, 5);
         o.addBox("Left", at.x, at.y, true, {0.8f, 1, 0.8f});
       }, true},
      {"respawning: layer IgnoreCollision", [](OpponentWorld&, engine::Object& other) {
         other.setLayer(engine::layers::kIgnoreCollision);
       }, true},
      {"a buoy becomes a racer", [](OpponentWorld&, engine::Object& other) {
         other.addComponent<zelkar::Statistics>();  // nothing in the physics world changes
       }, true, false},
      {"nothing at all", [](OpponentWorld&, engine::Object&) {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpponentWorld o;
    o.startRace();
    const engine::Vec2 at = o.along(30, 5);
    engine::Object* other = o.addBox("Other", at.x, at.y, c.racer, {0.8f, 1, 0.8f});
    o.frames(1);
    const SensorLayout layout = layoutOf(o);
    OpponentSensors::Memory memory;
    const SensorReadings before = kept(o, layout, memory);
    expectSame(before, fresh(o, layout));
    ASSERT_TRUE(anyHit(before));
    c.change(o, *other);  // no physics step in between
    const SensorReadings after = kept(o, layout, memory);
    expectSame(after, fresh(o, layout));
    bool changed = false;
    for (int i = 0; i < zelkar::kSensorRayCount; ++i)
      changed |= after[i].hit != before[i].hit || after[i].racer != before[i].racer;
    EXPECT_EQ(changed, c.readingsChange);
  }
}

TEST(SensorMemory, AnotherLayoutCastsAgain) {
  OpponentWorld o;
  o.startRace();
  const engine::Vec2 at = o.along(0, 12);
  o.addBox("Ahead", at.x, at.y, true, {2, 1, 0.8f});
  o.frames(1);
  OpponentSensors::Memory memory;
  SensorLayout layout = layoutOf(o);
  EXPECT_TRUE(kept(o, layout, memory)[0].hit);
  layout.forwardDistance = 8;  // now short of it
  const SensorReadings shorter = kept(o, layout, memory);
  EXPECT_FALSE(shorter[0].hit);
  expectSame(shorter, fresh(o, layout));
}

TEST(SensorMemory, FrameAfterFrameOfDrivingItReadsWhatAFreshSweepReads) {
  OpponentWorld o;
  o.startRace();
  o.aimAt(0, 40);
  // Racers and buoys along the way and beside it.
  for (int i = 0; i < 8; ++i) {
    const engine::Vec2 at = o.along(i % 2 ? 25.0f : -25.0f, 6.0f + 4.0f * i);
    o.addBox("Obstacle", at.x, at.y, i % 3 != 0, {0.8f, 1, 0.8f});
  }
  const SensorLayout layout = layoutOf(o);
  OpponentSensors::Memory memory;
  int hits = 0;
  for (int frame = 0; frame < 180; ++frame) {
    o.w.frames(1, 60);
    SCOPED_TRACE(frame);
    const SensorReadings got = kept(o, layout, memory);
    expectSame(got, fresh(o, layout));
    hits += anyHit(got);
  }
  EXPECT_GT(hits, 20);  // the boat met the obstacles
}
