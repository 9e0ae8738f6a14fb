/*
 * Resolves a type name through the engine's registry, then finds a component by testing each one
 * with isA, so asking for a base type also matches derived ones.
 */
#include "race/TypeLookup.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/core/Scene.h"

namespace zelkar {

const engine::TypeInfo* registeredType(std::string_view name) { return engine::Registry::instance().find(name); }

engine::Component* componentOfType(const engine::Object& o, const engine::TypeInfo& type) {
  for (const auto& c : o.components())
    if (c->type() && c->type()->isA(&type)) return c.get();
  return nullptr;
}

engine::Component* findComponentOfType(engine::Engine& e, const engine::TypeInfo& type) {
  engine::Component* found = nullptr;
  auto look = [&](engine::Object& o) {
    // The callback cannot stop the walk, so this test keeps the first match from being
    // overwritten.
    if (!found) found = componentOfType(o, type);
  };
  e.scene().forEachObject(look);
  if (!found) e.persistentScene().forEachObject(look);
  return found;
}

}  // namespace zelkar
