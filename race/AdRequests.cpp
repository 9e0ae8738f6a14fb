/*
 * Asks the ad facade to load and then show the selection interstitial. The facade is reached
 * through reflection alone: its type, unit id field and operations are looked up by name, and a
 * missing type or component ends the request quietly.
 */
#include "race/AdRequests.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Registry.h"
#include "race/TypeLookup.h"

#include <string>

namespace zelkar {

namespace {

const char* const kUnitField = "interOnSelectionAdUnitId";

// The facade's own field wins even when its string is empty; the settings type is consulted only
// when the facade has no such field.
std::string selectionUnitId(const engine::Component& plugin) {
  if (const engine::FieldInfo* f = plugin.type()->field(kUnitField)) return f->get(&plugin).s;
  // A class-wide field belongs to no instance, so it is read with a null object.
  if (const engine::TypeInfo* settings = registeredType("MediationSettings"))
    if (const engine::FieldInfo* f = settings->field(kUnitField); f && f->classWide) return f->get(nullptr).s;
  return {};
}

void callWithUnit(engine::Component& plugin, const char* opName, const std::string& unit) {
  const engine::OpName op(opName);
  const engine::OpInfo* info = plugin.type()->op(op);
  // An operation the facade lacks is skipped, and the other call still goes ahead.
  if (!info) return;
  engine::Registry::call(plugin, op, info->arg == engine::ArgKind::String ? engine::Value::string(unit) : engine::Value{});
}

}  // namespace

void requestSelectionInterstitial(engine::Engine& e, std::string_view facadeType) {
  const engine::TypeInfo* ads = registeredType(facadeType);
  if (!ads) return;
  engine::Component* plugin = findComponentOfType(e, *ads);
  if (!plugin) return;
  // Read once so that both calls name the same unit.
  const std::string unit = selectionUnitId(*plugin);
  callWithUnit(*plugin, "requestInterstitialPreLoadAd", unit);
  callWithUnit(*plugin, "showInterstitialPreLoadAd", unit);
}

}  // namespace zelkar
