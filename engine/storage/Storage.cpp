#include "engine/storage/Storage.h"

namespace engine {

// A key written as one type reads as the fallback when asked for as another, exactly as
// if it were absent: readers never see a value they did not write.
int Storage::getInt(const std::string& key, int fallback) const {
  auto it = values_.find(key);
  if (it == values_.end() || it->second.type != Entry::Type::Int) return fallback;
  return static_cast<int>(it->second.i);
}

float Storage::getFloat(const std::string& key, float fallback) const {
  auto it = values_.find(key);
  if (it == values_.end() || it->second.type != Entry::Type::Float) return fallback;
  return static_cast<float>(it->second.f);
}

std::string Storage::getString(const std::string& key, const std::string& fallback) const {
  auto it = values_.find(key);
  if (it == values_.end() || it->second.type != Entry::Type::String) return fallback;
  return it->second.s;
}

bool Storage::hasKey(const std::string& key) const { return values_.count(key) != 0; }

// A write replaces the whole entry, type included: the game gives every key one type, so a
// change of type only ever comes from a script or a test, and the last write wins.
void Storage::setInt(const std::string& key, int v) {
  Entry& e = values_[key];
  e.type = Entry::Type::Int;
  e.i = v;
  e.f = 0;
  e.s.clear();
  dirty_[key] = true;
}

void Storage::setFloat(const std::string& key, float v) {
  Entry& e = values_[key];
  e.type = Entry::Type::Float;
  e.i = 0;
  e.f = v;
  e.s.clear();
  dirty_[key] = true;
}

void Storage::setString(const std::string& key, const std::string& v) {
  Entry& e = values_[key];
  e.type = Entry::Type::String;
  e.i = 0;
  e.f = 0;
  e.s = v;
  dirty_[key] = true;
}

std::vector<std::pair<std::string, Value>> Storage::all() const {
  std::vector<std::pair<std::string, Value>> out;
  out.reserve(values_.size());
  for (const auto& [key, e] : values_) {
    switch (e.type) {
      case Entry::Type::Int: out.emplace_back(key, Value::integer(e.i)); break;
      case Entry::Type::Float: out.emplace_back(key, Value::number(e.f)); break;
      case Entry::Type::String: out.emplace_back(key, Value::string(e.s)); break;
    }
  }
  return out;
}

}  // namespace engine
