#pragma once
// Game logic attached to objects. A behaviour overrides only the hooks it uses; only
// behaviours that override a per-frame hook are put on that hook's list, so idle
// behaviours cost nothing per frame.
#include "engine/core/Component.h"
#include "engine/core/OpName.h"
#include "engine/core/Routine.h"

#include <type_traits>

namespace engine {

class Collider;
struct Collision;
struct PointerEvent;
struct Time;

enum HookBits : unsigned {
  kHookStart = 1u << 0,
  kHookUpdate = 1u << 1,
  kHookFixedUpdate = 1u << 2,
  kHookLateUpdate = 1u << 3,
  kHookPointer = 1u << 4,  // overrides onPointerDown, onPointerUp or onDrag
};

class Behaviour : public Component {
 public:
  // Hooks (public so the engine can tell which ones a class overrides).
  virtual void start() {}
  virtual void update() {}
  virtual void fixedUpdate() {}
  virtual void lateUpdate() {}
  virtual void onTriggerEnter(Collider&) {}
  virtual void onTriggerStay(Collider&) {}
  virtual void onTriggerExit(Collider&) {}
  virtual void onCollisionEnter(const Collision&) {}
  virtual void onCollisionExit(const Collision&) {}
  virtual void onPointerDown(const PointerEvent&) {}
  virtual void onPointerUp(const PointerEvent&) {}
  virtual void onDrag(const PointerEvent&) {}

  /// Runs the named operation of this behaviour once, `delay` seconds of scaled time
  /// from now. Requests are never merged: each runs at its own time.
  void invoke(OpName op, float delay);
  /// Runs the operation after `delay`, then every `rate` seconds.
  void invokeRepeating(OpName op, float delay, float rate);
  /// Withdraws every pending request of this behaviour / of one operation.
  void cancelInvoke();
  void cancelInvoke(OpName op);
  bool isInvoking(OpName op) const;
  bool isInvoking() const;

  /// Starts a step routine; its first step runs at once.
  void startRoutine(Routine r);
  /// Starts the registered routine operation of that name.
  void startRoutine(OpName op);
  void stopAllRoutines();

  /// The game clock (shortcut for engine().time()).
  const Time& time() const;

  bool started() const { return started_; }
  /// Whether this behaviour's class overrides a pointer hook (the interface routes
  /// presses, drags and releases only to those).
  bool listensToPointer() const { return (hooks_ & kHookPointer) != 0; }

 private:
  friend class Engine;
  friend class Lifecycle;
  bool started_ = false;
};

/// Which per-frame hooks T overrides, found from the type of &T::hook.
template <class T>
constexpr unsigned hookMaskOf() {
  if constexpr (!std::is_base_of_v<Behaviour, T>) {
    return 0;
  } else {
    unsigned m = 0;
    if constexpr (!std::is_same_v<decltype(&T::start), void (Behaviour::*)()>) m |= kHookStart;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Behaviour::*)()>) m |= kHookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Behaviour::*)()>) m |= kHookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Behaviour::*)()>) m |= kHookLateUpdate;
    using PointerHook = void (Behaviour::*)(const PointerEvent&);
    if constexpr (!std::is_same_v<decltype(&T::onPointerDown), PointerHook> ||
                  !std::is_same_v<decltype(&T::onPointerUp), PointerHook> ||
                  !std::is_same_v<decltype(&T::onDrag), PointerHook>)
      m |= kHookPointer;
    return m;
  }
}

}  // namespace engine
