#pragma once
// Engine-internal: awake / onEnable / onDisable / onDestroy bookkeeping.
#include <vector>

namespace engine {

class Component;
class Object;

class Lifecycle {
 public:
  /// While suspended (a scene or template being built), added components get no calls.
  static void suspend() { ++suspended_; }
  static void resume() { --suspended_; }
  static bool suspended() { return suspended_ > 0; }

  /// Awakes every not-yet-awake component of an active object.
  static void awakeObject(Object& o);
  /// Brings a component's live state (enabled, awake, active) up to date, calling
  /// onEnable / onDisable on a change.
  static void refresh(Component& c);
  static void refreshObject(Object& o);
  /// Everything below `o` whose active-in-hierarchy flag changed: awake and enable.
  static void activateTree(const std::vector<Object*>& objects);
  /// Disables, calls onDestroy and marks destroyed everything below and on `o`.
  static void destroyTree(Object& o);

 private:
  static inline int suspended_ = 0;
};

}  // namespace engine
