#pragma once
// Generation-checked references to objects and components. A handle to something that
// has been destroyed resolves to nothing instead of dangling.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

/// Base of everything a handle can point at (objects and components).
class Tracked {
 public:
  Tracked();
  virtual ~Tracked();
  Tracked(const Tracked&) = delete;
  Tracked& operator=(const Tracked&) = delete;

  std::uint32_t slot() const { return slot_; }
  std::uint32_t generation() const { return generation_; }

  /// What lives in a slot now, if its generation still matches.
  static Tracked* resolve(std::uint32_t slot, std::uint32_t generation) {
    // Inline: every handle read in the game comes through here, many times a frame.
    if (slot >= slotCount_) return nullptr;
    const Slot& s = slots_[slot];
    return s.generation == generation ? s.ptr : nullptr;
  }

  struct Slot {
    Tracked* ptr = nullptr;
    std::uint32_t generation = 0;
  };

 private:
  // A view of the process-wide slot table (kept in Handle.cpp), renewed whenever the
  // table grows.
  static inline const Slot* slots_ = nullptr;
  static inline std::uint32_t slotCount_ = 0;

  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

/// A reference held across frames; `get()` is null once the target is gone.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* p) {  // NOLINT: implicit on purpose, handles are made from pointers everywhere
    if (p) {
      slot_ = static_cast<const Tracked*>(p)->slot();
      generation_ = static_cast<const Tracked*>(p)->generation();
    }
  }
  template <class U>
    requires std::is_base_of_v<T, U>
  Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.get())) {}

  T* get() const {
    if (generation_ == 0) return nullptr;
    return static_cast<T*>(Tracked::resolve(slot_, generation_));
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& o) const { return slot_ == o.slot_ && generation_ == o.generation_; }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { slot_ = generation_ = 0; }

 private:
  std::uint32_t slot_ = 0;
  std::uint32_t generation_ = 0;
};

}  // namespace engine
