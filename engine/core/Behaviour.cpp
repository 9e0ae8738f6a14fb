/*
 * Forwards timing and routine requests to the engine, which holds the pending calls and running
 * routines, so a behaviour keeps no list of its own.
 */
#include "engine/core/Behaviour.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

#include <spdlog/spdlog.h>

namespace engine {

// The negative rate marks a single run: the engine re-arms a call only when its rate is 0 or more.
void Behaviour::invoke(OpName op, float delay) { engine().schedule(*this, op, delay, -1.0f); }

void Behaviour::invokeRepeating(OpName op, float delay, float rate) { engine().schedule(*this, op, delay, rate); }

// nullopt matches every operation of this behaviour.
void Behaviour::cancelInvoke() { engine().cancelScheduled(*this, std::nullopt); }

void Behaviour::cancelInvoke(OpName op) { engine().cancelScheduled(*this, op); }

bool Behaviour::isInvoking(OpName op) const { return object().engine().isScheduled(*this, op); }

bool Behaviour::isInvoking() const { return object().engine().isScheduled(*this, std::nullopt); }

void Behaviour::startRoutine(Routine r) {
  // Like the common engines: a routine cannot start on an inactive object.
  if (!object().activeInHierarchy()) {
    spdlog::debug("routine not started: '{}' is inactive", object().path());
    return;
  }
  engine().startRoutine(*this, std::move(r));
}

void Behaviour::startRoutine(OpName op) {
  if (!Registry::startRoutine(*this, op))
    spdlog::warn("no routine '{}' on '{}'", op.str(), object().path());
}

// During the engine's routine pass this only marks the routines; their frames are freed when the
// pass ends.
void Behaviour::stopAllRoutines() { engine().stopRoutines(*this); }

const Time& Behaviour::time() const { return object().engine().time(); }

}  // namespace engine
