/*
 * Asks the facade for a banner and then shows it when the behaviour is disabled; an empty panel
 * handle does not hold the banner back.
 */
#include "ads/quorin.h"

#include "ads/AdsPlugin.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

namespace zelkar {

void quorin::onDisable() {
  if (engine::Object* panel = useragreement.get(); panel && panel->activeSelf()) return;
  AdsPlugin* ads = AdsPlugin::instance(engine());
  if (!ads) return;
  ads->requestBannerAd();
  ads->showBannerAd();
}

void quorin::reflect(engine::TypeBuilder<quorin>& t) { t.field("useragreement", &quorin::useragreement); }

}  // namespace zelkar
