#pragma once
// A panel that shows the bottom banner while it is up (or hides it, with ShowBanner off).
#include "ads/BannerPlacement.h"

namespace zelkar {

class BannerEnableAndDisableScript : public BannerPlacement {
 public:
  /// Enabled: the bottom banner shows; disabled: it hides (reversed when false).
  bool ShowBanner = false;

  static void reflect(engine::TypeBuilder<BannerEnableAndDisableScript>& t);

 protected:
  bool shownWhenEnabled() const override { return ShowBanner; }
  bool shownWhenDisabled() const override { return !ShowBanner; }
  bool joinsBroadcasts() const override { return false; }
  void requestBanner(AdsPlugin& ads) override;
  void showBanner(AdsPlugin& ads) override;
  void hideBanner(AdsPlugin& ads) override;
};

}  // namespace zelkar
