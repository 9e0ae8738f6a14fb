#pragma once
// Every key of the saved game state, letter for letter. Menus and races share no memory:
// whatever crosses a scene change or a restart goes through these keys, so their texts
// live here once and the rest of the game names them through these constants.
//
// Value families:
//   - integers: counters, cash, choices, and booleans stored as 0/1 (absent reads 0);
//   - one float, the best lap time in seconds ("BestTimeFloat" + scene name);
//   - strings: names, the formatted best lap time, and three settings stored as text:
//     "Sound Status" and "Vibration" hold "True"/"False" (capitalised), "Steering" holds
//     "true"/"false" (lower case). The case differs between the two groups and every
//     reader compares exactly; see state/Settings.h.
//   - composed keys: "car" + ship index, "BestTime" + scene, "BestTimeFloat" + scene and
//     the level unlocks "EUnlockedLevel"/"MUnlockedLevel"/"HUnlockedLevel" + level number,
//     always in plain decimal digits.
// Some texts carry old misspellings ("BoatTwoPurcahsed", "PlyerMatSelDB"); they are the
// stored names and must stay as they are, or existing saves lose their progress.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace state {

// Race set-up chosen in the menu, read by the race.
inline const std::string kRaceTypeDb = "RaceTypeDb";        // int: 0 circuit, 1 checkpoint, 2 knock-out
inline const std::string kLapNoDb = "LapNoDb";              // int: laps 1-5
inline const std::string kAiRacerNoDb = "AiRacerNoDb";      // int: racers 1-5
inline const std::string kDifficultyDb = "DifficultyDb";    // int: 0 easy, 1 medium, 2 hard
inline const std::string kPlayerVehicle = "PlayerVehicle";  // string: template name under "PlayerVehicles/"
inline const std::string kPlyerMatSelDB = "PlyerMatSelDB";  // int: paint 1-4, 0 none
inline const std::string kPlayerName = "PlayerName";        // string

// Progress, cash and purchases.
inline const std::string kCashDB = "CashDB";
inline const std::string kBoatTwoPurcahsed = "BoatTwoPurcahsed";
inline const std::string kBoatThreePurcahsed = "BoatThreePurcahsed";
inline const std::string kNosOff = "NosOff";
inline const std::string kNext = "Next";

// The ship shop and its ring races.
inline const std::string kScore = "Score";
inline const std::string kSelectcar = "selectcar";
inline const std::string kLevelslockAA = "levelslockAA";
inline const std::string kLevelslockBB = "levelslockBB";
inline const std::string kMusic = "Music";

// Settings and first-run flags.
inline const std::string kSoundStatus = "Sound Status";  // string "True"/"False"
inline const std::string kVibration = "Vibration";       // string "True"/"False"
inline const std::string kSteering = "Steering";         // string "true"/"false"
inline const std::string kLanguageSet = "LanguageSet";
inline const std::string kSetPlayerName = "SetPlayerName";
inline const std::string kPrivacyShow = "PrivacyShow";
inline const std::string kTermsShown = "TermsShown";
inline const std::string kUserConsent = "userConsent";
inline const std::string kRemoteConfigCheck = "RemoteConfigCheck";

// Markers written at fixed moments and never read back by the game.
inline const std::string kExit = "exit";
inline const std::string kRewardAdCallDB = "RewardAdCallDB";
inline const std::string kPauseAdCallDB = "PauseAdCallDB";
inline const std::string kLvlCompleteAdCallDB = "LvlCompleteAdCallDB";
inline const std::string kLvlFailedAdCallDB = "LvlFailedAdCallDB";

// Stems of the composed keys.
inline constexpr std::string_view kCarStem = "car";
inline constexpr std::string_view kBestTimeStem = "BestTime";
inline constexpr std::string_view kBestTimeFloatStem = "BestTimeFloat";
inline constexpr std::string_view kEasyUnlockStem = "EUnlockedLevel";
inline constexpr std::string_view kMediumUnlockStem = "MUnlockedLevel";
inline constexpr std::string_view kHardUnlockStem = "HUnlockedLevel";

/// "car" + ship index in plain decimal: ship 10 -> "car10". Ship 0 is always owned.
std::string carKey(int ship);
/// "BestTime" + scene name: the formatted best lap of that race scene (string).
std::string bestTimeKey(std::string_view scene);
/// "BestTimeFloat" + scene name: the same best lap in seconds (float).
std::string bestTimeFloatKey(std::string_view scene);
/// "EUnlockedLevel" + level: 1 when level N of the easy set is open.
std::string easyUnlockedLevelKey(int level);
std::string mediumUnlockedLevelKey(int level);
std::string hardUnlockedLevelKey(int level);
/// The unlock key of a level in the set of "DifficultyDb" 0/1/2 (E, M, H); nothing for any
/// other difficulty, which opens no level.
std::optional<std::string> unlockedLevelKey(int difficulty, int level);

enum class KeyType { Int, Float, String };

struct KeyInfo {
  const std::string* key;
  KeyType type;
};

/// Every fixed (not composed) key with the one type it is always used with.
const std::vector<KeyInfo>& fixedKeys();

}  // namespace state
