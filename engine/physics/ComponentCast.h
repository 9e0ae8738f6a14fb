#pragma once
// engine/physics internals: dynamic_cast of components, remembered per concrete type.
// Whether a component is a T, and where its T part sits, depends on its type alone; the
// cast itself walks the type's bases comparing type names on every call, and contact
// delivery and the wheels ask it for every component of the objects involved, every step.
#include "engine/core/Component.h"

#include <cstddef>
#include <limits>
#include <typeinfo>
#include <unordered_map>

namespace engine {

template <class T>
class ComponentCast {
 public:
  /// dynamic_cast<T*>(c), null for null.
  static T* of(Component* c) {
    if (!c) return nullptr;
    auto& known = table();
    const std::type_info* type = &typeid(*c);
    auto it = known.find(type);
    if (it == known.end()) {
      T* t = dynamic_cast<T*>(c);
      const std::ptrdiff_t offset =
          t ? reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(c) : kNotA;
      it = known.emplace(type, offset).first;
    }
    if (it->second == kNotA) return nullptr;
    return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + it->second);
  }

 private:
  static constexpr std::ptrdiff_t kNotA = std::numeric_limits<std::ptrdiff_t>::min();
  static std::unordered_map<const std::type_info*, std::ptrdiff_t>& table() {
    static std::unordered_map<const std::type_info*, std::ptrdiff_t> known;
    return known;
  }
};

}  // namespace engine
