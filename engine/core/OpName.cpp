/*
 * Keeps one process-wide table that maps each distinct name to a small id and back, so equal names
 * compare as equal integers.
 */
#include "engine/core/OpName.h"

#include <deque>
#include <unordered_map>

namespace engine {
namespace {
struct Interner {
  std::unordered_map<std::string, std::uint32_t> ids;
  std::deque<std::string> names{""};  // id 0: no name; deque keeps references stable
};
Interner& interner() {
  static Interner i;
  return i;
}
}  // namespace

OpName::OpName(std::string_view name) {
  Interner& in = interner();
  auto it = in.ids.find(std::string(name));
  if (it != in.ids.end()) {
    id_ = it->second;
    return;
  }
  // The table starts with one entry, so its size before the append is the next free id: the first
  // name gets 1.
  id_ = static_cast<std::uint32_t>(in.names.size());
  in.names.emplace_back(name);
  in.ids.emplace(std::string(name), id_);
}

const std::string& OpName::str() const { return interner().names[id_]; }

}  // namespace engine
