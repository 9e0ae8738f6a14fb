#pragma once
// engine/physics internals: dynamic_cast of components, remembered per concrete type.
// Whether a component is a T, and where its T part sits, depends on its type alone; the
// cast itself walks the type's bases comparing type names on every call, and contact
// delivery and the wheels ask it for every component of the objects involved, every step.
#include "engine/core/Component.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <typeinfo>

namespace engine {

template <class T>
class ComponentCast {
 public:
  /// dynamic_cast<T*>(c), null for null.
  static T* of(Component* c) {
    if (!c) return nullptr;
    const std::type_info* type = &typeid(*c);
    // A handful of concrete types meet in a step: a small direct-mapped table answers
    // nearly every call; a type that finds its slot taken is cast afresh.
    Slot& slot = slots()[(reinterpret_cast<std::uintptr_t>(type) >> 4) % kSlots];
    if (slot.type != type) slot = {type, offsetFor(c)};
    if (slot.offset == kNotA) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + slot.offset);
  }

 private:
  static constexpr std::ptrdiff_t kNotA = std::numeric_limits<std::ptrdiff_t>::min();
  static constexpr std::size_t kSlots = 16;
  struct Slot {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = kNotA;
  };
  static Slot* slots() {
    static Slot cache[kSlots];
    return cache;
  }
  static std::ptrdiff_t offsetFor(Component* c) {
    T* t = dynamic_cast<T*>(c);
    return t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : kNotA;
  }
};

}  // namespace engine
