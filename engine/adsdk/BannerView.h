#pragma once
// A banner of the simulated SDK: a strip of a given size at an anchored screen position,
// drawn as "AdOverlay/Banner/<unit id>" while it is both loaded and shown.
#include "engine/adsdk/AdUnit.h"
#include "engine/core/Object.h"

namespace engine {

class BannerView : public AdUnit {
 public:
  AdEvent<> OnAdLoaded;
  AdEvent<AdFailedToLoad> OnAdFailedToLoad;
  AdEvent<> OnAdOpening;
  AdEvent<> OnAdClosed;
  AdEvent<> OnAdLeavingApplication;

  /// Asks the network for a banner; shown once loaded if show() was called.
  void loadAd(const AdRequest& request);
  void show();
  void hide();
  /// Removes the banner from the screen for good.
  void destroy();

  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  bool isLoaded() const { return state_ == State::Loaded; }
  /// Loaded, shown and not destroyed: the strip is on screen.
  bool visible() const;

  BannerView(AdSdk& sdk, std::string unitId, AdSize size, AdPosition position);

 private:
  friend class AdSdk;
  void loadFinished(bool ok, const std::string& message) override;
  void clicked() override;
  void refreshOverlay();

  AdSize size_;
  AdPosition position_;
  bool shown_ = false;
  Handle<Object> strip_;
  std::string link_;  // where a press on the strip leads
};

}  // namespace engine
