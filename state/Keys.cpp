/*
 * Builds the names under which saved values are stored and lists the fixed ones with their types.
 * Composed keys are a stem followed directly by a number or scene name, with no separator and no
 * check of the argument. They are not in the fixed list, since their number depends on ships,
 * levels and scenes.
 */
#include "state/Keys.h"

namespace state {

namespace {

// Plain concatenation with std::to_string: decimal digits, no padding, no leading zeros.
std::string compose(std::string_view stem, int n) {
  // Copying the stem gives the key its own storage, so the result does not depend on the views
  // passed in.
  std::string key(stem);
  key += std::to_string(n);
  return key;
}

std::string compose(std::string_view stem, std::string_view tail) {
  std::string key(stem);
  key += tail;
  return key;
}

}  // namespace

std::string carKey(int ship) { return compose(kCarStem, ship); }
std::string bestTimeKey(std::string_view scene) { return compose(kBestTimeStem, scene); }
std::string bestTimeFloatKey(std::string_view scene) { return compose(kBestTimeFloatStem, scene); }
std::string easyUnlockedLevelKey(int level) { return compose(kEasyUnlockStem, level); }
std::string mediumUnlockedLevelKey(int level) { return compose(kMediumUnlockStem, level); }
std::string hardUnlockedLevelKey(int level) { return compose(kHardUnlockStem, level); }

// Difficulty picks the stem and level the digits: (1, 7) gives "MUnlockedLevel7". Only the
// difficulty is checked, so a key returned here does not prove that the level exists.
std::optional<std::string> unlockedLevelKey(int difficulty, int level) {
  switch (difficulty) {
    case 0: return easyUnlockedLevelKey(level);
    case 1: return mediumUnlockedLevelKey(level);
    case 2: return hardUnlockedLevelKey(level);
    default: return std::nullopt;
  }
}

// The table is built on the first call and shared by later ones. Its entries point at the header's
// constants, which live as long as the program, so no text is copied. A new fixed key has to be
// added here by hand, with its type, or code walking this list will not see it.
const std::vector<KeyInfo>& fixedKeys() {
  static const std::vector<KeyInfo> keys = {
      {&kRaceTypeDb, KeyType::Int},
      {&kLapNoDb, KeyType::Int},
      {&kAiRacerNoDb, KeyType::Int},
      {&kDifficultyDb, KeyType::Int},
      {&kPlayerVehicle, KeyType::String},
      {&kPlyerMatSelDB, KeyType::Int},
      {&kPlayerName, KeyType::String},
      {&kCashDB, KeyType::Int},
      {&kBoatTwoPurcahsed, KeyType::Int},
      {&kBoatThreePurcahsed, KeyType::Int},
      {&kNosOff, KeyType::Int},
      {&kNext, KeyType::Int},
      {&kScore, KeyType::Int},
      {&kSelectcar, KeyType::Int},
      {&kLevelslockAA, KeyType::Int},
      {&kLevelslockBB, KeyType::Int},
      {&kMusic, KeyType::Int},
      {&kSoundStatus, KeyType::String},
      {&kVibration, KeyType::String},
      {&kSteering, KeyType::String},
      {&kLanguageSet, KeyType::Int},
      {&kSetPlayerName, KeyType::Int},
      {&kPrivacyShow, KeyType::Int},
      {&kTermsShown, KeyType::Int},
      {&kUserConsent, KeyType::Int},
      {&kRemoteConfigCheck, KeyType::Int},
      {&kExit, KeyType::Int},
      {&kRewardAdCallDB, KeyType::Int},
      {&kPauseAdCallDB, KeyType::Int},
      {&kLvlCompleteAdCallDB, KeyType::Int},
      {&kLvlFailedAdCallDB, KeyType::Int},
  };
  return keys;
}

}  // namespace state
