/*
 * Changes who drives a racer by enabling, disabling or adding components on its object. Each
 * function looks up what it needs at the moment of the call and passes over what the racer lacks.
 */
#include "race/RacerDrivers.h"

#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "race/PlayerControl.h"
#include "race/TypeLookup.h"
#include "vehicle/VantorCarController.h"

#include <spdlog/spdlog.h>

namespace zelkar {

namespace {
constexpr std::string_view kOpponentDriver = "OpponentControl";
}

void setVehicleControllable(engine::Object& racer, bool on) {
  if (auto* v = racer.getComponent<VantorCarController>()) v->canControl = on;
}

void switchOffDriver(engine::Object& racer) {
  if (auto* p = racer.getComponent<PlayerControl>()) p->setEnabled(false);
  if (const engine::TypeInfo* t = registeredType(kOpponentDriver))
    if (engine::Component* c = componentOfType(racer, *t)) c->setEnabled(false);
  setVehicleControllable(racer, false);
}

// Leaves PlayerControl and the can-control flag untouched; switchOffDriver() and
// setVehicleControllable() deal with those.
bool handOverToOpponentDriver(engine::Object& racer) {
  const engine::TypeInfo* t = registeredType(kOpponentDriver);
  if (!t || !t->factory) {
    spdlog::debug("no opponent driver registered: '{}' keeps its driver", racer.name());
    return false;
  }
  // An opponent driver already on the racer is enabled again, so a repeated hand-over does not add
  // a second one.
  if (engine::Component* c = componentOfType(racer, *t)) {
    c->setEnabled(true);
  } else {
    racer.addComponent(t->factory(), t, t->hooks);
  }
  return true;
}

bool callOpponentDriver(engine::Object& racer, std::string_view op, const engine::Value& arg) {
  const engine::TypeInfo* t = registeredType(kOpponentDriver);
  engine::Component* c = t ? componentOfType(racer, *t) : nullptr;
  // The null test comes first, so a racer without the driver gives false and no call is made.
  return c && engine::Registry::call(*c, engine::OpName(op), arg);
}

}  // namespace zelkar
