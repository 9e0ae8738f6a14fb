#pragma once
// Names of operations that are scheduled or bound by name, interned to small ids once so
// per-frame code never compares strings.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class OpName {
 public:
  OpName() = default;
  /// Interns `name` (the first use of a name gives it a new id).
  explicit OpName(std::string_view name);
  std::uint32_t id() const { return id_; }
  const std::string& str() const;
  bool valid() const { return id_ != 0; }
  bool operator==(const OpName&) const = default;

 private:
  std::uint32_t id_ = 0;
};

}  // namespace engine
