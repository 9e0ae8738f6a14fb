#include "state/Settings.h"

#include "state/Keys.h"

namespace state {

namespace {

// Exact, case-sensitive: "TRUE", " True" and "true" are not "True".
bool holds(const engine::Storage& storage, const std::string& key, std::string_view text) {
  return storage.getString(key) == text;
}

// "False" stays "False"; everything else, a lower-case "false" too, is switched on. The
// value is written back either way so the stored text is always one of the two spellings.
bool normalise(engine::Storage& storage, const std::string& key) {
  const bool on = !isFalse(storage, key);
  writeTrueFalse(storage, key, on);
  storage.flush();
  return on;
}

}  // namespace

bool isTrue(const engine::Storage& storage, const std::string& key) { return holds(storage, key, kTrueText); }
bool isFalse(const engine::Storage& storage, const std::string& key) { return holds(storage, key, kFalseText); }

void writeTrueFalse(engine::Storage& storage, const std::string& key, bool value) {
  storage.setString(key, std::string(value ? kTrueText : kFalseText));
}

bool isLowerTrue(const engine::Storage& storage, const std::string& key) {
  return holds(storage, key, kLowerTrueText);
}

bool isLowerFalse(const engine::Storage& storage, const std::string& key) {
  return holds(storage, key, kLowerFalseText);
}

void writeLowerTrueFalse(engine::Storage& storage, const std::string& key, bool value) {
  storage.setString(key, std::string(value ? kLowerTrueText : kLowerFalseText));
}

bool soundOn(const engine::Storage& storage) { return isTrue(storage, kSoundStatus); }
bool vibrationOn(const engine::Storage& storage) { return isTrue(storage, kVibration); }
bool steeringWheelChosen(const engine::Storage& storage) { return isLowerFalse(storage, kSteering); }

void writeSteeringWheelChosen(engine::Storage& storage, bool wheel) {
  writeLowerTrueFalse(storage, kSteering, !wheel);
}

MenuStartSettings normaliseSettingsAtMenuStart(engine::Storage& storage) {
  MenuStartSettings result;
  result.sound = normalise(storage, kSoundStatus);
  result.vibration = normalise(storage, kVibration);
  return result;
}

}  // namespace state
