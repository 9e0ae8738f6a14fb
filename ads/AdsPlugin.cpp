/*
 * Routes interstitial and banner calls to the ad SDK, holding each ad in a map keyed by its unit
 * id. Requests and shows act only while the saved switch is on. A request creates the ad, attaches
 * logging handlers, starts loading and stores it; a show looks it up under the same id, so the
 * request has to come first. An interstitial that is not loaded yet is handed to a polling
 * routine. Separate maps keep the overlay path and the direct path apart. The hide and show
 * broadcasts skip the switch and just run the handlers placements registered.
 */
#include "ads/AdsPlugin.h"

#include "ads/MediationSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Ui.h"
#include "state/Keys.h"

#include <spdlog/spdlog.h>

namespace zelkar {

// ---- the one facade -------------------------------------------------------------------

AdsPlugin* AdsPlugin::instance(engine::Engine& e) {
  // One game runs one engine; tests may run several, each with its own facade.
  if (AdsPlugin* p = instance_.get(); p && &p->engine() == &e) return p;
  // Reached when no facade is registered, the registered one is gone, or it belongs to another
  // engine. Adopting the found one lets the next call return early above, and works even if its
  // awake() has not run yet.
  AdsPlugin* found = e.scene().findObjectOfType<AdsPlugin>();
  if (found) found->becomeInstance();
  return found;
}

void AdsPlugin::selectionInterstitial(engine::Engine& e) {
  AdsPlugin* ads = instance(e);
  if (!ads) return;
  // The request sets check and creates the map entry, and the show needs both. If the ad is still
  // loading, the show leaves a polling routine behind and returns.
  ads->requestInterstitialPreLoadAd(MediationSettings::interOnSelectionAdUnitId);
  ads->showInterstitialPreLoadAd(MediationSettings::interOnSelectionAdUnitId);
}

void AdsPlugin::modeSelectionInterstitial(engine::Engine& e) {
  AdsPlugin* ads = instance(e);
  if (!ads) return;
  ads->requestInterstitialPreLoadAd(MediationSettings::interOnModeSelection);
  ads->showInterstitialPreLoadAd(MediationSettings::interOnModeSelection);
}

// Only the exact value 1 means on; a saved 0 or 2 both mean off.
bool AdsPlugin::switchedOn(engine::Engine& e) { return e.storage().getInt(state::kRemoteConfigCheck) == 1; }

void AdsPlugin::awake() {
  MediationSettings::load(engine().assets());
  AdsPlugin* current = instance_.get();
  // The engines are compared too, so a facade registered by another engine does not get this one
  // destroyed. If instance() has already adopted this object, current equals this and the setup
  // below simply runs again.
  if (current && current != this && &current->engine() == &engine()) {
    // The menu scene brings its facade along every time it loads; the first one stays.
    engine().destroy(&object());
    return;
  }
  becomeInstance();
}

void AdsPlugin::onDestroy() {
  // A duplicate destroyed by awake() also ends up here; the comparison keeps it from clearing the
  // handle to the facade that stays.
  if (instance_.get() == this) instance_.reset();
}

void AdsPlugin::becomeInstance() {
  instance_ = this;
  // Loaded here as well as in awake(), because instance() can adopt a facade without going through
  // awake().
  MediationSettings::load(engine().assets());
  engine().dontDestroyOnLoad(object());
}

// The switch is read on every operation, so a fetch that lands mid-run takes effect at once.
bool AdsPlugin::adsOn() { return switchedOn(engine()); }

engine::AdSdk* AdsPlugin::sdk() {
  engine::AdSdk* s = engine().service<engine::AdSdk>();
  if (!s) spdlog::debug("AdsPlugin: no ad SDK in this run");
  return s;
}

// Built afresh for each load, so a change of consent applies from the next load on. The "npa"
// extra is "1" without consent, which asks for non-personalized ads, and "0" with it.
engine::AdRequest AdsPlugin::buildRequest() const {
  engine::AdRequest r;
  r.addTestDevice(engine::AdRequest::kTestDeviceSimulator)
      .addTestDevice(MediationSettings::testDeviceId)
      .addKeyword("game")
      .addExtra("npa", MediationSettings::userConsent ? "0" : "1");
  return r;
}

// ---- interstitials shown after the loading overlay -------------------------------------

void AdsPlugin::requestInterstitialPreLoadAd(const std::string& adUnitId) {
  // Set before the switch is tested, so it is true even when nothing gets loaded; the next show
  // clears it whatever the outcome.
  check = true;
  if (!adsOn()) return;
  loadInterstitialInto(interstitials_, adUnitId);
}

void AdsPlugin::loadInterstitialInto(Interstitials& ads, const std::string& adUnitId) {
  engine::AdSdk* network = sdk();
  if (!network) return;
  // A loaded ad is kept, so a second request for the unit does not load again. An entry that is
  // not loaded, for whatever reason, is destroyed and replaced by a new ad.
  if (auto it = ads.find(adUnitId); it != ads.end()) {
    bool loaded = it->second->isLoaded();
    spdlog::debug("requestInterstitialAd(): isLoaded {}", loaded ? "True" : "False");
    if (loaded) return;  // reused by the next show
    it->second->destroy();
    ads.erase(it);
  }
  spdlog::debug("requestInterstitialAd(): with AdUnit: {}", adUnitId);
  std::shared_ptr<engine::InterstitialAd> ad = network->createInterstitial(adUnitId);
  // The handlers only log: ad events never change the game's state.
  ad->OnAdLoaded.add([] { spdlog::debug("HandleInterstitialLoaded event received"); });
  ad->OnAdFailedToLoad.add([](const engine::AdFailedToLoad& e) {
    spdlog::debug("HandleInterstitialFailedToLoad event received with message: {}", e.message);
  });
  ad->OnAdOpening.add([] { spdlog::debug("HandleInterstitialOpened event received"); });
  ad->OnAdClosed.add([] { spdlog::debug("HandleInterstitialClosed event received"); });
  ad->OnAdLeavingApplication.add([] { spdlog::debug("HandleInterstitialLeftApplication event received"); });
  spdlog::debug("createInterstitialAd() with adUnit: {}", adUnitId);
  // Loading starts only after the handlers are attached, so an event raised during loadAd() itself
  // is still logged.
  ad->loadAd(buildRequest());
  ads[adUnitId] = std::move(ad);
}

void AdsPlugin::showInterstitialPreLoadAd(const std::string& adUnitId) {
  // With the calls request, show, show, the first show finds check true and clears it, and the
  // second returns here. The flag is shared by all units, so a show for one unit uses up a request
  // made for another.
  if (!check) return;
  check = false;
  if (!adsOn()) return;
  auto it = interstitials_.find(adUnitId);
  if (it == interstitials_.end()) return;
  // The routines get their own shared pointer, so the ad object stays alive even if a later
  // request erases its map entry.
  std::shared_ptr<engine::InterstitialAd> ad = it->second;
  if (ad->isLoaded()) {
    startRoutine(showInterstitialAfterLoader(adUnitId, ad));
    return;
  }
  spdlog::debug("Interstitial video ad is not ready yet");
  startRoutine(waitForInterstitial(adUnitId, ad));
}

// Polls every 0.1 s of real time, then starts the overlay routine. The parameters are taken by
// value because the coroutine runs on after its caller has returned, when references could dangle.
engine::Routine AdsPlugin::waitForInterstitial(std::string adUnitId, std::shared_ptr<engine::InterstitialAd> ad) {
  // No time limit: an ad that loads late is still shown, also during a later race.
  while (!ad->isLoaded()) co_await engine::realSeconds(0.1);
  startRoutine(showInterstitialAfterLoader(std::move(adUnitId), std::move(ad)));
}

engine::Routine AdsPlugin::showInterstitialAfterLoader(std::string adUnitId,
                                                       std::shared_ptr<engine::InterstitialAd> ad) {
  engine::Object* loader = Loader.get();
  spdlog::error("   Name iss {}", loader ? loader->name() : std::string());
  setLoaderShown(true);
  co_await engine::realSeconds(1);
  // The overlay is taken down before the ad is shown. setLoaderShown() fetches the Loader handle
  // anew on each call, so an overlay destroyed during the one-second wait is simply skipped.
  setLoaderShown(false);
  spdlog::debug("showing interstitial {}", adUnitId);
  ad->show();
}

// Toggles the overlay's Graphic component and its first child, not the Loader object itself;
// further children are left as they are. A missing loader, graphic or child is tolerated.
void AdsPlugin::setLoaderShown(bool shown) {
  engine::Object* loader = Loader.get();
  if (!loader) return;
  if (auto* display = loader->getComponent<engine::Graphic>()) display->setEnabled(shown);
  if (!loader->children().empty()) loader->children().front()->setActive(shown);
}

// ---- interstitials shown at once ------------------------------------------------------

void AdsPlugin::requestInterstitial(const std::string& adUnitId) {
  if (!adsOn()) return;
  loadInterstitialInto(directInterstitials_, adUnitId);
}

// Neither reads nor clears check, so it does not interfere with the overlay path. A unit that was
// never requested through requestInterstitial() is ignored, even if the overlay path holds an ad
// for it.
void AdsPlugin::showInterstitial(const std::string& adUnitId) {
  if (!adsOn()) return;
  auto it = directInterstitials_.find(adUnitId);
  if (it == directInterstitials_.end()) return;
  if (it->second->isLoaded()) {
    it->second->show();
    return;
  }
  spdlog::debug("Interstitial video ad is not ready yet");
  startRoutine(showWhenLoaded(it->second));
}

// Polls on engine::seconds, whereas waitForInterstitial() uses realSeconds. The shared pointer
// keeps the ad alive while it waits.
engine::Routine AdsPlugin::showWhenLoaded(std::shared_ptr<engine::InterstitialAd> ad) {
  while (!ad->isLoaded()) co_await engine::seconds(0.1);
  ad->show();
}

// ---- banners --------------------------------------------------------------------------

void AdsPlugin::requestBannerWithId(const std::string& adUnitId, engine::AdSize size, engine::AdPosition position) {
  if (!adsOn()) return;
  // The first request fixes size and position: asking again for the same unit with another size or
  // corner changes nothing.
  if (banners_.count(adUnitId)) return;  // one banner per unit for the whole run
  engine::AdSdk* network = sdk();
  if (!network) return;
  std::shared_ptr<engine::BannerView> banner = network->createBanner(adUnitId, size, position);
  banner->OnAdLoaded.add([] { spdlog::debug("HandleAdLoaded event received"); });
  banner->OnAdFailedToLoad.add([](const engine::AdFailedToLoad& e) {
    spdlog::debug("HandleFailedToReceiveAd event received with message: {}", e.message);
  });
  banner->OnAdOpening.add([] { spdlog::debug("HandleAdOpened event received"); });
  banner->OnAdClosed.add([] { spdlog::debug("HandleAdClosed event received"); });
  banner->OnAdLeavingApplication.add([] { spdlog::debug("HandleAdLeftApplication event received"); });
  banner->loadAd(buildRequest());
  banners_[adUnitId] = std::move(banner);
}

void AdsPlugin::showBannerWithId(const std::string& adUnitId) {
  if (!adsOn()) return;
  if (auto it = banners_.find(adUnitId); it != banners_.end()) it->second->show();
}

void AdsPlugin::hideBannerWithId(const std::string& adUnitId) {
  spdlog::debug("hideBanner called");
  if (!adsOn()) return;
  // Hiding a unit that was never requested does nothing, so a panel may hide a banner before any
  // placement has created it.
  if (auto it = banners_.find(adUnitId); it != banners_.end()) it->second->hide();
}

void AdsPlugin::requestBannerAd() {
  requestBannerWithId(MediationSettings::bannerAdUnitId, MediationSettings::bannerSize,
                      MediationSettings::bannerPosition);
}
void AdsPlugin::showBannerAd() { showBannerWithId(MediationSettings::bannerAdUnitId); }
void AdsPlugin::hideBannerAd() { hideBannerWithId(MediationSettings::bannerAdUnitId); }

// The left banner takes its size from ExtraBigBannerSizeSmall, the right one from
// ExtraBigBannerSize; each has its own position setting.
void AdsPlugin::requestExtraBigBannerAdLeft() {
  requestBannerWithId(MediationSettings::ExtraBigbannerLeftAdUnitId, MediationSettings::ExtraBigBannerSizeSmall,
                      MediationSettings::ExtraBannerPositionLeft);
}
void AdsPlugin::showExtraBigBannerAdLeft() { showBannerWithId(MediationSettings::ExtraBigbannerLeftAdUnitId); }
void AdsPlugin::hideExtraBigBannerAdLeft() { hideBannerWithId(MediationSettings::ExtraBigbannerLeftAdUnitId); }

void AdsPlugin::requestExtraBigBannerAdRight() {
  requestBannerWithId(MediationSettings::ExtraBigbannerRightAdUnitId, MediationSettings::ExtraBigBannerSize,
                      MediationSettings::ExtraBannerPositionright);
}
void AdsPlugin::showExtraBigBannerAdRight() { showBannerWithId(MediationSettings::ExtraBigbannerRightAdUnitId); }
void AdsPlugin::hideExtraBigBannerAdRight() { hideBannerWithId(MediationSettings::ExtraBigbannerRightAdUnitId); }

// ---- broadcast lists -------------------------------------------------------------------

void AdsPlugin::addToBroadcasts(engine::Component& owner, std::function<void()> hide, std::function<void()> show) {
  // Both lists get one entry per call, which is why broadcastCount() can count HideAllAds alone.
  // An owner added twice is called twice, and one removeFromBroadcasts() drops all its entries.
  HideAllAds.push_back({&owner, std::move(hide)});
  ShowAllAds.push_back({&owner, std::move(show)});
}

void AdsPlugin::removeFromBroadcasts(const engine::Component& owner) {
  auto mine = [&](const Broadcast& b) { return b.owner.get() == &owner; };
  std::erase_if(HideAllAds, mine);
  std::erase_if(ShowAllAds, mine);
}

void AdsPlugin::callAll(const std::vector<Broadcast>& list) {
  // A handler may register or remove handlers: walk a copy.
  std::vector<Broadcast> copy = list;
  // The owner is tested just before each call, so one destroyed by an earlier handler is skipped.
  // A handler removed during the walk is still in the copy and runs if its owner is alive.
  for (const Broadcast& b : copy)
    if (b.owner && b.fn) b.fn();
}

void AdsPlugin::hideAllAds() { callAll(HideAllAds); }
void AdsPlugin::showAllAds() { callAll(ShowAllAds); }

void AdsPlugin::reflect(engine::TypeBuilder<AdsPlugin>& t) {
  // The strings are the names these members are reached by, so renaming one means updating
  // whatever uses that name.
  t.field("Loader", &AdsPlugin::Loader)
      .field("check", &AdsPlugin::check)
      .op("requestInterstitialPreLoadAd", &AdsPlugin::requestInterstitialPreLoadAd)
      .op("showInterstitialPreLoadAd", &AdsPlugin::showInterstitialPreLoadAd)
      .op("requestInterstitial", &AdsPlugin::requestInterstitial)
      .op("showInterstitial", &AdsPlugin::showInterstitial)
      .op("requestBannerAd", &AdsPlugin::requestBannerAd)
      .op("showBannerAd", &AdsPlugin::showBannerAd)
      .op("hideBannerAd", &AdsPlugin::hideBannerAd)
      .op("requestExtraBigBannerAdLeft", &AdsPlugin::requestExtraBigBannerAdLeft)
      .op("showExtraBigBannerAdLeft", &AdsPlugin::showExtraBigBannerAdLeft)
      .op("hideExtraBigBannerAdLeft", &AdsPlugin::hideExtraBigBannerAdLeft)
      .op("requestExtraBigBannerAdRight", &AdsPlugin::requestExtraBigBannerAdRight)
      .op("showExtraBigBannerAdRight", &AdsPlugin::showExtraBigBannerAdRight)
      .op("hideExtraBigBannerAdRight", &AdsPlugin::hideExtraBigBannerAdRight)
      .op("hideAllAds", &AdsPlugin::hideAllAds)
      .op("showAllAds", &AdsPlugin::showAllAds);
}

}  // namespace zelkar
