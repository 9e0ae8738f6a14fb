#pragma once
// An in-race banner of the unit in ID at the bottom left, shown or hidden as its two flags say.
#include "ads/BannerPlacement.h"

#include <string>

namespace zelkar {

class BannerGamePlayEnable : public BannerPlacement {
 public:
  /// The banner's unit id (scene content).
  std::string ID;
  /// Whether the banner shows when the panel is enabled / when it is disabled.
  bool EnableCheck = false;
  bool DisableCheck = false;

  static void reflect(engine::TypeBuilder<BannerGamePlayEnable>& t);

 protected:
  bool shownWhenEnabled() const override { return EnableCheck; }
  bool shownWhenDisabled() const override { return DisableCheck; }
  void requestBanner(AdsPlugin& ads) override;
  void showBanner(AdsPlugin& ads) override;
  void hideBanner(AdsPlugin& ads) override;
};

}  // namespace zelkar
