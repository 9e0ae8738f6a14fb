/*
 * Passes a path agent's calls on to the engine's NavSystem, which holds the path and writes the
 * agent's private state back. With no navigation system, setDestination returns false and
 * pathCorners gives an empty list.
 */
#include "engine/core/Reflect.h"
#include "engine/nav/Nav.h"

namespace engine {
namespace {

NavSystem* navOf(const Component& c) { return c.engine().nav(); }

}  // namespace

bool NavAgent::setDestination(Vec3 target) {
  NavSystem* nav = navOf(*this);
  // onMesh_ turns true only once NavSystem has placed the agent, so a request before that fails
  // and must be repeated.
  return nav && onMesh_ && nav->agentDestination(*this, target);
}

void NavAgent::resetPath() {
  if (NavSystem* nav = navOf(*this)) nav->agentReset(*this);
  hasDestination_ = false;
  desiredVelocity_ = Vec3(0);
}

void NavAgent::pathCorners(std::vector<Vec3>& out) const {
  out.clear();
  if (NavSystem* nav = navOf(*this)) nav->agentCorners(*this, out);
}

void NavAgent::onEnable() {
  if (NavSystem* nav = navOf(*this)) nav->agentEnabled(*this);
}

void NavAgent::onDisable() {
  if (NavSystem* nav = navOf(*this)) nav->agentDisabled(*this);
}

void NavAgent::reflect(TypeBuilder<NavAgent>& t) {
  t.field("radius", &NavAgent::radius)
      .field("speed", &NavAgent::speed)
      .field("angularSpeed", &NavAgent::angularSpeed)
      .field("acceleration", &NavAgent::acceleration)
      .field("height", &NavAgent::height)
      .field("avoidancePriority", &NavAgent::avoidancePriority);
}

void registerNavTypes() { registerType<NavAgent>("NavAgent"); }

}  // namespace engine
