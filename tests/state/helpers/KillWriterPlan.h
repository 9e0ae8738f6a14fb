#pragma once
// What the kill writer writes, shared by the writer and the test that kills it.
// Round r confirms kConfirmedPerRound keys (ints, floats and strings in turn) with one
// flush and reports it; then it rewrites all kPendingKeys keys to the same new number and
// flushes, over and over, until it is killed. Every round uses the same file.
#include <fmt/format.h>

#include <string>

namespace kill_plan {

inline constexpr int kConfirmedPerRound = 24;
inline constexpr int kPendingKeys = 16;

inline std::string confirmedKey(int round, int i) { return fmt::format("round {} / value {}", round, i); }
inline int intValue(int round, int i) { return round * 1000 + i; }
// Eighths are exact in a float, so the value must come back bit for bit.
inline float floatValue(int round, int i) { return static_cast<float>(round) + static_cast<float>(i) / 8.0f; }
inline std::string stringValue(int round, int i) {
  return fmt::format("Zandor's \"round {}\"; lap {} \xe8\xb5\x9b\xe8\x89\x87", round, i);
}

inline std::string pendingKey(int j) { return fmt::format("pending {}", j); }
/// The number of pending batch k of a round: tells the rounds apart after a kill.
inline int pendingValue(int round, int k) { return round * 1000000 + k; }

}  // namespace kill_plan
