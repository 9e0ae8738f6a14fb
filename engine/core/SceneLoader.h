#pragma once
// Building objects from content JSON (scenes and templates).
//
// An object:  {"name": "Boat", "tag": "Player", "layer": 10 | "Water", "active": true,
//              "position": [x, y, z], "rotation": [pitch, yaw, roll], "scale": [x, y, z],
//              "template": "PlayerVehicles/Speeder",   (optional: a copy of a template)
//              "components": [{"type": "Rigidbody", "enabled": true, "mass": 800}, ...],
//              "children": [ ...objects... ]}
// A scene:    {"objects": [ ...objects... ]}          content/scenes/NAME.json
// A template: one object                               content/templates/PATH.json
// Field values follow each field's type: numbers, strings, [x, y, z], colours, content
// paths to objects ("." the holder; in a template "a/b" below its root, "~" the root),
// asset paths ("materials/water"), lists of these.
#include "engine/core/Assets.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace engine {

class Object;
class Scene;
class Component;

class SceneLoader {
 public:
  /// Adds the objects of a scene document to `scene` (no lifecycle calls yet).
  static std::optional<LoadError> buildScene(Scene& scene, const nlohmann::json& doc,
                                             const std::string& file, std::vector<Object*>& created);
  /// Builds one template copy under `parent` (null: scene root); no lifecycle calls yet.
  static Object* buildTemplate(Scene& scene, const Template& t, Object* parent, LoadError* error,
                               std::vector<Object*>& created);
  /// Runs awake and then onEnable for what was built (in hierarchy order).
  static void activate(const std::vector<Object*>& created);

 private:
  static void discard(Scene& scene, std::vector<Object*>& created);
};

}  // namespace engine
