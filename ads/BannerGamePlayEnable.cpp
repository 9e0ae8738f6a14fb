/*
 * Supplies BannerPlacement with a banner whose unit comes from the ID field, while its size comes
 * from MediationSettings and its corner is fixed.
 */
#include "ads/BannerGamePlayEnable.h"

#include "ads/AdsPlugin.h"
#include "ads/MediationSettings.h"
#include "engine/core/Reflect.h"

namespace zelkar {

void BannerGamePlayEnable::requestBanner(AdsPlugin& ads) {
  ads.requestBannerWithId(ID, MediationSettings::BannerGamePlay, engine::AdPosition::BottomLeft);
}
// Has to pass the same ID as the request, since the facade finds banners by unit id.
void BannerGamePlayEnable::showBanner(AdsPlugin& ads) { ads.showBannerWithId(ID); }
void BannerGamePlayEnable::hideBanner(AdsPlugin& ads) { ads.hideBannerWithId(ID); }

void BannerGamePlayEnable::reflect(engine::TypeBuilder<BannerGamePlayEnable>& t) {
  t.field("ID", &BannerGamePlayEnable::ID)
      .field("EnableCheck", &BannerGamePlayEnable::EnableCheck)
      .field("DisableCheck", &BannerGamePlayEnable::DisableCheck);
}

}  // namespace zelkar
