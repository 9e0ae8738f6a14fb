#pragma once
// The three settings stored as text, and their two boolean spellings:
//   "Sound Status", "Vibration": "True" / "False" (capitalised);
//   "Steering":                  "true" / "false" (lower case).
// Readers compare exactly, so "true" in "Sound Status" is not "on", and an absent key is
// neither value. The menu rewrites sound and vibration to one of their two spellings at
// every start (normaliseSettingsAtMenuStart); steering is never rewritten, only read.
#include "engine/storage/Storage.h"

#include <string>
#include <string_view>

namespace state {

inline constexpr std::string_view kTrueText = "True";
inline constexpr std::string_view kFalseText = "False";
inline constexpr std::string_view kLowerTrueText = "true";
inline constexpr std::string_view kLowerFalseText = "false";

/// True only when `key` holds exactly "True".
bool isTrue(const engine::Storage& storage, const std::string& key);
/// True only when `key` holds exactly "False".
bool isFalse(const engine::Storage& storage, const std::string& key);
/// Writes "True" or "False".
void writeTrueFalse(engine::Storage& storage, const std::string& key, bool value);

/// True only when `key` holds exactly "true".
bool isLowerTrue(const engine::Storage& storage, const std::string& key);
/// True only when `key` holds exactly "false".
bool isLowerFalse(const engine::Storage& storage, const std::string& key);
/// Writes "true" or "false".
void writeLowerTrueFalse(engine::Storage& storage, const std::string& key, bool value);

/// "Sound Status" is exactly "True": button clicks make their sound.
bool soundOn(const engine::Storage& storage);
/// "Vibration" is exactly "True": collisions vibrate the device.
bool vibrationOn(const engine::Storage& storage);
/// "Steering" is exactly "false": steering-wheel control; anything else, absent included,
/// means the on-screen buttons.
bool steeringWheelChosen(const engine::Storage& storage);
/// Writes "Steering": "false" for the steering wheel, "true" for the on-screen buttons.
void writeSteeringWheelChosen(engine::Storage& storage, bool wheel);

struct MenuStartSettings {
  bool sound = true;
  bool vibration = true;
};

/// Menu start: "Sound Status" stays "False" when it is "False" and becomes "True" for any
/// other value (absent included), then a flush; the same for "Vibration", then a second
/// flush. Returns whether each is on afterwards.
MenuStartSettings normaliseSettingsAtMenuStart(engine::Storage& storage);

}  // namespace state
