#pragma once
// Settings of the simulated ad network, read from the "sdk" and "houseCards" sections of
// content/config/ads.json. Like a real network's ad unit settings they live with the
// account, not in code.
#include "engine/core/Assets.h"
#include "engine/math/Math.h"

#include <string>
#include <vector>

namespace engine {

/// One of our own promotional cards that the network serves as its "ads".
struct HouseCard {
  std::string title;
  std::string text;
  Color color{0.1f, 0.3f, 0.5f, 1};
  /// Where a press on the card's button leads (an http or https address).
  std::string url;
};

struct AdSdkConfig {
  /// Real seconds from a load request to its loaded (or failed) event.
  double loadDelaySeconds = 0.5;
  /// Real seconds between two interstitials; a show sooner than that has no fill. 0: no cap.
  double interstitialMinIntervalSeconds = 60;
  /// Real seconds before an interstitial card's close button appears.
  double interstitialCloseDelaySeconds = 1;
  /// Length of the rewarded video's countdown, real seconds.
  double rewardedSeconds = 15;
  /// What the rewarded video pays when watched to its end.
  std::string rewardType = "coins";
  double rewardAmount = 1;
  /// Real seconds a remote configuration fetch takes.
  double remoteFetchDelaySeconds = 1;
  /// Unit ids whose every load fails with "No fill" (a unit the network has no ads for).
  std::vector<std::string> failUnits;
  std::vector<HouseCard> houseCards;
};

/// Reads the SDK settings from content/config/ads.json; missing values keep their
/// defaults. A malformed file is reported through `error` and gives the defaults.
AdSdkConfig loadAdSdkConfig(Assets& assets, LoadError* error = nullptr);

}  // namespace engine
