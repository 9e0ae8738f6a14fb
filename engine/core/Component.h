#pragma once
// A piece of data or behaviour attached to an object. Engine components (colliders,
// renderers, UI elements) and game behaviours share this base and its lifecycle.
#include "engine/core/Handle.h"

namespace engine {

class Object;
class Transform;
class Scene;
class Engine;
struct TypeInfo;

class Component : public Tracked {
 public:
  Component() = default;
  ~Component() override = default;

  Object& object() const { return *object_; }
  Transform& transform() const;
  Scene& scene() const;
  Engine& engine() const;

  /// The enabled flag of this component (a disabled component gets no callbacks).
  bool enabled() const { return enabled_; }
  void setEnabled(bool on);
  /// Enabled, awake and on an object that is active in the hierarchy.
  bool isLive() const { return live_; }

  /// The registered type of this component (null for unregistered helper types).
  const TypeInfo* type() const { return type_; }

  // Lifecycle, called by the engine. Overridden by engine components and behaviours.
  virtual void awake() {}
  virtual void onEnable() {}
  virtual void onDisable() {}
  virtual void onDestroy() {}
  /// The object's transform was written by game code (physics bodies follow at once).
  virtual void onTransformWritten() {}
  /// The object's layer changed.
  virtual void onLayerChanged() {}

 protected:
  /// Set by components that want onTransformWritten / onLayerChanged.
  void listenToObject();

 private:
  friend class Object;
  friend class Engine;
  friend class Lifecycle;
  Object* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;
  bool destroyed_ = false;
  bool listens_ = false;

 protected:
  unsigned hooks_ = 0;  // which per-frame hooks a behaviour overrides
};

}  // namespace engine
