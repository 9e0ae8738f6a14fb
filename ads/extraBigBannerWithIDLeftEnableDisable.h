#pragma once
// A small banner of the unit in ID; despite the name it sits at the top right, where the scenes expect it.
#include "ads/BannerPlacement.h"

#include <string>

namespace zelkar {

class extraBigBannerWithIDLeftEnableDisable : public BannerPlacement {
 public:
  bool ShowExtraBigBanner = false;
  /// The banner's unit id (scene content).
  std::string ID;

  static void reflect(engine::TypeBuilder<extraBigBannerWithIDLeftEnableDisable>& t);

 protected:
  bool shownWhenEnabled() const override { return ShowExtraBigBanner; }
  bool shownWhenDisabled() const override { return !ShowExtraBigBanner; }
  void requestBanner(AdsPlugin& ads) override;
  void showBanner(AdsPlugin& ads) override;
  void hideBanner(AdsPlugin& ads) override;
};

}  // namespace zelkar
