/*
 * Drives a banner from the panel's enable and disable events: the subclass's flags choose the
 * state, and apply() turns it into calls on the subclass's hooks.
 */
#include "ads/BannerPlacement.h"

#include "ads/AdsPlugin.h"
#include "engine/core/Reflect.h"

namespace zelkar {

void BannerPlacement::onEnable() {
  AdsPlugin* ads = AdsPlugin::instance(engine());
  if (!ads) return;
  if (joinsBroadcasts())
    ads->addToBroadcasts(
        *this, [this] { hidePlacementBanner(); }, [this] { showPlacementBanner(); });
  apply(*ads, shownWhenEnabled());
}

void BannerPlacement::onDisable() {
  AdsPlugin* ads = AdsPlugin::instance(engine());
  if (!ads) return;
  apply(*ads, shownWhenDisabled());
  // The registered handlers capture this, so they are withdrawn once the panel is disabled.
  if (joinsBroadcasts()) ads->removeFromBroadcasts(*this);
}

void BannerPlacement::apply(AdsPlugin& ads, bool shown) {
  if (shown) {
    // Showing only finds a banner that already exists, so the request goes first; repeating it for
    // a known unit creates nothing.
    requestBanner(ads);
    showBanner(ads);
  } else {
    hideBanner(ads);
  }
}

void BannerPlacement::showPlacementBanner() {
  if (AdsPlugin* ads = AdsPlugin::instance(engine())) showBanner(*ads);
}

void BannerPlacement::hidePlacementBanner() {
  if (AdsPlugin* ads = AdsPlugin::instance(engine())) hideBanner(*ads);
}

void BannerPlacement::reflect(engine::TypeBuilder<BannerPlacement>& t) {
  t.op("showPlacementBanner", &BannerPlacement::showPlacementBanner)
      .op("hidePlacementBanner", &BannerPlacement::hidePlacementBanner);
}

}  // namespace zelkar
