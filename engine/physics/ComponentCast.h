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
    // A few dozen concrete types meet in a race, and each keeps the slot it first took:
    // a table where types pushed each other out cast again and again (a boat's
    // components meet a trigger's every step).
    std::size_t i = (reinterpret_cast<std::uintptr_t>(type) >> 3) * 0x9E3779B97F4A7C15ull >> (64 - kSlotBits);
    for (std::size_t probe = 0; probe < kSlots; ++probe, i = (i + 1) & (kSlots - 1)) {
      Slot& slot = slots()[i];
      if (!slot.type) slot = {type, offsetFor(c)};
      if (slot.type != type) continue;
      if (slot.offset == kNotA) return nullptr;
      return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + slot.offset);
    }
    return dynamic_cast<T*>(c);  // the table is full
  }

 private:
  static constexpr std::ptrdiff_t kNotA = std::numeric_limits<std::ptrdiff_t>::min();
  static constexpr int kSlotBits = 7;
  static constexpr std::size_t kSlots = std::size_t(1) << kSlotBits;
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
