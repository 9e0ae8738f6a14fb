#pragma once
// The saved game state: integers, floats and strings by key. Reads come from memory and
// writes are visible at once; flush() commits every pending change durably in one go.
#include "engine/core/Value.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Storage {
 public:
  virtual ~Storage() = default;

  /// The stored integer, or 0 (`fallback`) when the key is absent or holds another type.
  int getInt(const std::string& key, int fallback = 0) const;
  float getFloat(const std::string& key, float fallback = 0.0f) const;
  std::string getString(const std::string& key, const std::string& fallback = "") const;
  bool hasKey(const std::string& key) const;

  void setInt(const std::string& key, int v);
  void setFloat(const std::string& key, float v);
  void setString(const std::string& key, const std::string& v);

  /// Writes every pending change to durable storage now; false (and a log line) on failure.
  virtual bool flush() = 0;

  /// Every key with its value, sorted by key (for dumps and tests).
  std::vector<std::pair<std::string, Value>> all() const;

 protected:
  struct Entry {
    enum class Type { Int, Float, String } type;
    long long i = 0;
    double f = 0;
    std::string s;
  };
  std::map<std::string, Entry> values_;
  std::map<std::string, bool> dirty_;  // keys changed since the last flush
};

/// A store that keeps nothing on disk (tests).
class MemoryStorage final : public Storage {
 public:
  bool flush() override {
    dirty_.clear();
    ++flushes;
    return true;
  }
  int flushes = 0;
};

}  // namespace engine
