#pragma once
// Finding components by their registered type name, for classes of other subsystems
// that the race only knows by name (the opponent driver, the ad facade): the race keeps
// working before those subsystems exist, and uses them as soon as they register.
#include <string_view>

namespace engine {
class Component;
class Engine;
class Object;
struct TypeInfo;
}  // namespace engine

namespace zelkar {

/// The registered type of that name (null when no subsystem registered it).
const engine::TypeInfo* registeredType(std::string_view name);
/// The first component on `o` whose type is `type` or derives from it.
engine::Component* componentOfType(const engine::Object& o, const engine::TypeInfo& type);
/// The first such component in the scene or among the objects kept across scene loads.
engine::Component* findComponentOfType(engine::Engine& e, const engine::TypeInfo& type);

}  // namespace zelkar
