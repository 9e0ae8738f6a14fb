#pragma once
// What a finished race pays: the general reward table of the scene, and for a first
// place the cash by difficulty, the next level of the same difficulty, the nitro
// switch-off once every other level is open, and the hand-over flag for the menu.
// A lost race only writes its marker and clears the hand-over flag.
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Storage;
}

namespace zelkar {

class RaceManager;

struct CashReward {
  int amount;
  std::string_view text;
};

/// 1000 "1000+" on easy (0), 2000 "2000+" on medium (1), 3000 "3000+" on anything else.
CashReward cashForDifficulty(int difficulty);
/// The level a first place on level scene `sceneIndex` opens: the next one, except that 7
/// opens 9, and 8 and 12 (and anything outside 1-11) open nothing.
std::optional<int> levelOpenedBy(int sceneIndex);
/// Every level but level 8 (2-7 and 9-12) is open in all three sets: 30 keys.
bool everyOtherLevelOpen(const engine::Storage& storage);
/// The record that collects the general reward table's currency.
inline constexpr std::string_view kGeneralCurrencyKey = "Currency";

class RaceRewards {
 public:
  explicit RaceRewards(RaceManager& race) : race_(race) {}
  void apply(int position);

 private:
  void applyRewardTable(int position);
  void applyWin();
  void applyLoss();

  RaceManager& race_;
};

}  // namespace zelkar
