#pragma once
// A full-screen interstitial of the simulated SDK: loaded once, shown once as the card
// "AdOverlay/Card", closed by the player with "AdOverlay/Card/Close".
#include "engine/adsdk/AdUnit.h"

namespace engine {

class InterstitialAd : public AdUnit {
 public:
  AdEvent<> OnAdLoaded;
  AdEvent<AdFailedToLoad> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdClosed;
  AdEvent<> OnAdLeavingApplication;

  void loadAd(const AdRequest& request);
  /// Loaded and not yet shown.
  bool isLoaded() const;
  /// Shows the card if loaded. A show sooner than the network's frequency cap allows
  /// has no fill: nothing appears and the ad stays loaded for a later show.
  void show();
  void destroy();

  InterstitialAd(AdSdk& sdk, std::string unitId);

 private:
  friend class AdSdk;
  void loadFinished(bool ok, const std::string& message) override;
  void cardClosed(bool watchedToEnd) override;
  void clicked() override;
};

}  // namespace engine
