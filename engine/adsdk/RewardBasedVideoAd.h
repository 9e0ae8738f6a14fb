#pragma once
// The one rewarded video of the simulated SDK, alive for the whole run: a countdown card
// that pays its reward when the countdown ends and reports closing however it ends.
#include "engine/adsdk/AdUnit.h"

namespace engine {

class RewardBasedVideoAd : public AdUnit {
 public:
  AdEvent<> OnAdLoaded;
  AdEvent<AdFailedToLoad> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdStarted;
  AdEvent<Reward> OnAdRewarded;
  AdEvent<> OnAdClosed;
  AdEvent<> OnAdLeavingApplication;

  /// Loads a video from `adUnitId` (the unit may change from one load to the next).
  void loadAd(const AdRequest& request, const std::string& adUnitId);
  bool isLoaded() const;
  /// Shows the video if one is loaded; after the show a new load is needed.
  void show();

  explicit RewardBasedVideoAd(AdSdk& sdk);

 private:
  friend class AdSdk;
  void loadFinished(bool ok, const std::string& message) override;
  void cardClosed(bool watchedToEnd) override;
  void cardCompleted() override;
  void clicked() override;
};

}  // namespace engine
