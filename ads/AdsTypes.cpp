/*
 * Enters the ad subsystem's classes in the engine's type registry under their string names.
 * registerAdsTypes() is the single entry point: it adds the static configuration record by hand,
 * then the components through engine::registerType, and finishes by wiring the menu's ad hooks.
 * Placements built on BannerPlacement name it as their base.
 */
#include "ads/AdsTypes.h"

#include "ads/AdsActivatorDeActovatorScript.h"
#include "ads/AdsClickInGameScript.h"
#include "ads/AdsPlugin.h"
#include "ads/BannerEnableAndDisableScript.h"
#include "ads/BannerGamePlayEnable.h"
#include "ads/BannerPlacement.h"
#include "ads/CP.h"
#include "ads/ExtraBigBannerLeftEnableAndDisableScript.h"
#include "ads/ExtraBigBannerRightEnableAndDisableScript.h"
#include "ads/InGameAdsScript.h"
#include "ads/InterstitailEnableAndDisableScript.h"
#include "ads/MediationSettings.h"
#include "ads/MenuAdWiring.h"
#include "ads/RemoteConfiguration.h"
#include "ads/agreement.h"
#include "ads/extraBigBannerWithIDLeftEnableDisable.h"
#include "ads/extraBigBannerWithIDRightEnableDisable.h"
#include "ads/quorin.h"
#include "engine/core/Reflect.h"

#include <typeindex>

namespace zelkar {
namespace {

// The ad configuration is a static record, not a component: it is registered with its
// class-wide values only, so that scripts and other subsystems can read them by name.
void registerMediationSettings() {
  using M = MediationSettings;
  // The entry is created by hand from a name and a type index, and the builder below then fills in
  // that same entry.
  engine::TypeInfo& info = engine::Registry::instance().add("MediationSettings", std::type_index(typeid(M)));
  engine::TypeBuilder<M> t(info);
  // Exposes the application id, the unit ids and the consent flag. Banner sizes, banner positions
  // and the test device id are not registered, so they cannot be read by name through this entry.
  t.classField("applicationId", &M::applicationId)
      .classField("bannerAdUnitId", &M::bannerAdUnitId)
      .classField("interOnModeSelection", &M::interOnModeSelection)
      .classField("interOnSelectionAdUnitId", &M::interOnSelectionAdUnitId)
      .classField("rewardedAdUnitId", &M::rewardedAdUnitId)
      .classField("ExtraBigbannerLeftAdUnitId", &M::ExtraBigbannerLeftAdUnitId)
      .classField("ExtraBigbannerRightAdUnitId", &M::ExtraBigbannerRightAdUnitId)
      .classField("userConsent", &M::userConsent);
}

}  // namespace

void registerAdsTypes() {
  registerMediationSettings();
  engine::registerType<AdsPlugin>("AdsPlugin");
  engine::registerType<RemoteConfiguration>("RemoteConfiguration");
  // The base is registered ahead of the placements that name it. Its reflect() holds the
  // showPlacementBanner and hidePlacementBanner ops.
  engine::registerType<BannerPlacement>("BannerPlacement");
  // The second template argument is the base type; a new banner placement needs it too, while
  // components deriving straight from Behaviour are registered with one argument.
  engine::registerType<BannerEnableAndDisableScript, BannerPlacement>("BannerEnableAndDisableScript");
  engine::registerType<ExtraBigBannerLeftEnableAndDisableScript, BannerPlacement>(
      "ExtraBigBannerLeftEnableAndDisableScript");
  engine::registerType<ExtraBigBannerRightEnableAndDisableScript, BannerPlacement>(
      "ExtraBigBannerRightEnableAndDisableScript");
  engine::registerType<BannerGamePlayEnable, BannerPlacement>("BannerGamePlayEnable");
  engine::registerType<extraBigBannerWithIDLeftEnableDisable, BannerPlacement>("extraBigBannerWithIDLeftEnableDisable");
  engine::registerType<extraBigBannerWithIDRightEnableDisable, BannerPlacement>(
      "extraBigBannerWithIDRightEnableDisable");
  engine::registerType<quorin>("quorin");
  engine::registerType<AdsActivatorDeActovatorScript>("AdsActivatorDeActovatorScript");
  engine::registerType<InterstitailEnableAndDisableScript>("InterstitailEnableAndDisableScript");
  engine::registerType<InGameAdsScript>("InGameAdsScript");
  engine::registerType<AdsClickInGameScript>("AdsClickInGameScript");
  engine::registerType<CP>("CP");
  engine::registerType<agreement>("agreement");
  // Runs last, when all the types above are already in the registry.
  wireMenuAdHooks();
}

}  // namespace zelkar
