#include "race/ProgressTracker.h"

#include <algorithm>

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"

namespace zelkar {

using engine::Vec3;

void ProgressTracker::awake() {
  target = scene().createObject("pt");
  circuit = scene().findObjectOfType<WaypointCircuit>();
  _statistics = object().getComponent<Statistics>();
  if (Statistics* s = _statistics.get()) s->target = target;
}

void ProgressTracker::start() {
  if (engine::Object* t = target.get()) {
    const Statistics* s = _statistics.get();
    t->setName((s ? s->racerName : object().name()) + " Progress Tracker");
  }
  // Measuring speed from where the racer stands, not from the world origin.
  lastPosition = transform().position();
}

void ProgressTracker::update() {
  RaceManager* race = RaceManager::instance.get();
  WaypointCircuit* c = circuit.get();
  if (!race || !c || !c->usable()) return;
  const float dt = time().deltaTime;
  const Vec3 position = transform().position();
  if (dt > 0) speed = engine::math::lerp(speed, engine::math::distance(lastPosition, position) / dt, dt);
  moveTarget(*c);
  followProgress(*c, position);
  if (Statistics* s = _statistics.get()) s->passedAllNodes = lapDist >= c->lastPointDistance() - lookAheadForSpeedOffset;
  lastPosition = position;
  updateCompletion(*c, race->totalLaps);
}

void ProgressTracker::moveTarget(WaypointCircuit& c) {
  engine::Object* t = target.get();
  if (!t) return;
  Vec3 aim = c.GetRoutePosition(progressDistance + lookAheadForTargetOffset + lookAheadForTargetFactor * speed);
  WaypointCircuit::RoutePoint facing =
      c.GetRoutePoint(progressDistance + lookAheadForSpeedOffset + lookAheadForSpeedFactor * speed);
  t->transform().setPositionAndRotation(aim, engine::math::lookRotation(facing.direction));
}

void ProgressTracker::followProgress(WaypointCircuit& c, Vec3 position) {
  // Half of the gap each frame: the progress point chases the racer smoothly and
  // settles where the gap stands at right angles to the course.
  progressPoint = c.GetRoutePoint(progressDistance);
  const Vec3 delta = progressPoint.position - position;
  const float along = engine::math::dot(delta, progressPoint.direction);
  const float step = engine::math::length(delta) * 0.5f;
  if (along < 0) {  // the racer is ahead of its progress point
    progressDistance += step;
    lapDist += step;
  }
  if (along > 1) {  // the racer is behind it
    progressDistance -= step;
    lapDist -= step;
  }
}

namespace {
constexpr float kUnfinishedMax = 99.99f;
}  // namespace

void ProgressTracker::updateCompletion(WaypointCircuit& c, int totalLaps) {
  const Statistics* s = _statistics.get();
  if (s && s->knockedOut && !s->finishedRace) return;  // frozen where it dropped out
  float completion = 100.0f;
  if (!s || !s->finishedRace) {
    const float whole = c.Length * static_cast<float>(totalLaps);
    if (whole <= 0) return;
    // The look-ahead runs past the line before the last lap counts: a racer still
    // racing must never rank with a finished one, or a later finisher could take a
    // first place (and its reward) from the winner.
    completion = std::min(progressDistance / whole * 100.0f, kUnfinishedMax);
  }
  raceCompletion = static_cast<float>(engine::math::roundTwoDecimalsHalfEven(completion));
}

void ProgressTracker::reflect(engine::TypeBuilder<ProgressTracker>& t) {
  using C = ProgressTracker;
  t.field("circuit", &C::circuit)
      .field("lookAheadForTargetOffset", &C::lookAheadForTargetOffset)
      .field("lookAheadForTargetFactor", &C::lookAheadForTargetFactor)
      .field("lookAheadForSpeedOffset", &C::lookAheadForSpeedOffset)
      .field("lookAheadForSpeedFactor", &C::lookAheadForSpeedFactor)
      .field("target", &C::target)
      .field("_statistics", &C::_statistics)
      .field("progressDistance", &C::progressDistance)
      .field("lapDist", &C::lapDist)
      .field("raceCompletion", &C::raceCompletion)
      .field("lastPosition", &C::lastPosition)
      .field("speed", &C::speed);
}

}  // namespace zelkar
