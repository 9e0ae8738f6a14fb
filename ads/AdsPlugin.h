#pragma once
// The ad facade: one object kept across scene loads through which every placement asks
// for interstitials and banners. It keeps one banner and one interstitial per unit id
// for the whole run, does nothing while the remote switch ("RemoteConfigCheck") is off,
// and shows interstitials from routines that wait in real time, so an ad asked for while
// the race is paused still appears.
#include "engine/adsdk/AdSdk.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Engine;
class Object;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace zelkar {

class AdsPlugin : public engine::Behaviour {
 public:
  /// The loading overlay shown for one second before an interstitial (a child of the
  /// facade, so that it persists with it).
  engine::Handle<engine::Object> Loader;
  /// Set by a request, consumed by the next show: one show per request.
  bool check = false;

  /// The facade: the one registered, else the first found in the scene (which is then
  /// kept across loads). Null when there is none: placements then do nothing.
  static AdsPlugin* instance(engine::Engine& engine);
  /// The selection interstitial (`interOnSelectionAdUnitId`): request, then show at once.
  static void selectionInterstitial(engine::Engine& engine);
  /// The same with the mode-selection unit (`interOnModeSelection`).
  static void modeSelectionInterstitial(engine::Engine& engine);
  /// The remote switch: ads are on only while the saved "RemoteConfigCheck" is 1.
  static bool switchedOn(engine::Engine& engine);

  void awake() override;
  void onDestroy() override;

  void requestInterstitialPreLoadAd(const std::string& adUnitId);
  void showInterstitialPreLoadAd(const std::string& adUnitId);

  void requestBannerAd();
  void showBannerAd();
  void hideBannerAd();
  void requestExtraBigBannerAdLeft();
  void showExtraBigBannerAdLeft();
  void hideExtraBigBannerAdLeft();
  void requestExtraBigBannerAdRight();
  void showExtraBigBannerAdRight();
  void hideExtraBigBannerAdRight();
  /// A banner of any unit, size and position: created and loaded once per run.
  void requestBannerWithId(const std::string& adUnitId, engine::AdSize size, engine::AdPosition position);
  void showBannerWithId(const std::string& adUnitId);
  void hideBannerWithId(const std::string& adUnitId);

  /// Interstitials without the request/show pairing and without the loading overlay.
  void requestInterstitial(const std::string& adUnitId);
  void showInterstitial(const std::string& adUnitId);

  /// Calls every handler placements registered in HideAllAds / ShowAllAds.
  void hideAllAds();
  void showAllAds();
  /// A placement's hide and show handlers, until it removes them (or is destroyed).
  void addToBroadcasts(engine::Component& owner, std::function<void()> hide, std::function<void()> show);
  void removeFromBroadcasts(const engine::Component& owner);
  std::size_t broadcastCount() const { return HideAllAds.size(); }

  static void reflect(engine::TypeBuilder<AdsPlugin>& t);

 private:
  using Interstitials = std::map<std::string, std::shared_ptr<engine::InterstitialAd>>;
  struct Broadcast {
    engine::Handle<engine::Component> owner;
    std::function<void()> fn;
  };

  bool adsOn();
  engine::AdSdk* sdk();
  engine::AdRequest buildRequest() const;
  void becomeInstance();
  void loadInterstitialInto(Interstitials& ads, const std::string& adUnitId);
  void setLoaderShown(bool shown);
  static void callAll(const std::vector<Broadcast>& list);

  engine::Routine waitForInterstitial(std::string adUnitId, std::shared_ptr<engine::InterstitialAd> ad);
  engine::Routine showInterstitialAfterLoader(std::string adUnitId, std::shared_ptr<engine::InterstitialAd> ad);
  engine::Routine showWhenLoaded(std::shared_ptr<engine::InterstitialAd> ad);

  std::map<std::string, std::shared_ptr<engine::BannerView>> banners_;
  Interstitials interstitials_;
  Interstitials directInterstitials_;
  std::vector<Broadcast> HideAllAds;
  std::vector<Broadcast> ShowAllAds;

  static inline engine::Handle<AdsPlugin> instance_;
};

}  // namespace zelkar
