#include "engine/core/Handle.h"

#include <cassert>

namespace engine {
namespace {

using Slot = Tracked::Slot;

// One table for the whole process: slots are reused, generations only grow, so a stale
// handle never matches a newer occupant. Main thread only, like the rest of the game.
struct SlotTable {
  std::vector<Slot> slots{Slot{}};  // slot 0 stays empty
  std::vector<std::uint32_t> free;
};

SlotTable& table() {
  static SlotTable t;
  return t;
}

std::uint32_t nextGeneration = 1;

}  // namespace

Tracked::Tracked() {
  SlotTable& t = table();
  if (!t.free.empty()) {
    slot_ = t.free.back();
    t.free.pop_back();
  } else {
    slot_ = static_cast<std::uint32_t>(t.slots.size());
    t.slots.push_back({});
    slots_ = t.slots.data();
    slotCount_ = static_cast<std::uint32_t>(t.slots.size());
  }
  generation_ = nextGeneration++;
  t.slots[slot_] = {this, generation_};
}

Tracked::~Tracked() {
  SlotTable& t = table();
  assert(t.slots[slot_].ptr == this);
  t.slots[slot_] = {};
  t.free.push_back(slot_);
}

}  // namespace engine
