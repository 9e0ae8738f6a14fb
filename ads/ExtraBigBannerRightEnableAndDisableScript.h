#pragma once
// A panel that shows the big top-right banner while it is up (or hides it, with ShowExtraBigBanner off).
#include "ads/BannerPlacement.h"

namespace zelkar {

class ExtraBigBannerRightEnableAndDisableScript : public BannerPlacement {
 public:
  /// Enabled: the big top-right banner shows; disabled: it hides (reversed when false).
  bool ShowExtraBigBanner = false;

  static void reflect(engine::TypeBuilder<ExtraBigBannerRightEnableAndDisableScript>& t);

 protected:
  bool shownWhenEnabled() const override { return ShowExtraBigBanner; }
  bool shownWhenDisabled() const override { return !ShowExtraBigBanner; }
  void requestBanner(AdsPlugin& ads) override;
  void showBanner(AdsPlugin& ads) override;
  void hideBanner(AdsPlugin& ads) override;
};

}  // namespace zelkar
