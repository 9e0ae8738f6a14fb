#pragma once
// The simulated ad SDK. There is no ad network here: it has the shape of a real one
// (initialisation with an application id, banners, interstitials, one rewarded video for
// the whole run, ad requests, load delays and load failures) and serves our own house
// cards as its ads, drawn on the persistent canvas "AdOverlay" (see AdOverlay.h).
//
// Every event is queued and delivered from pump(), which the frame loop calls at its
// input step: never from inside the call that caused it. Loads take real time, so ads
// load and show while the game is paused.
#include "engine/adsdk/AdOverlay.h"
#include "engine/adsdk/AdSdkConfig.h"
#include "engine/adsdk/AdTypes.h"
#include "engine/adsdk/BannerView.h"
#include "engine/adsdk/InterstitialAd.h"
#include "engine/adsdk/RewardBasedVideoAd.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Engine;

/// What the game did with one ad unit (for tests, scripts and `dump`).
struct AdUnitStats {
  int created = 0;
  int loads = 0;   // load requests
  int loaded = 0;  // loads that succeeded
  int failed = 0;  // loads that failed
  int shows = 0;   // cards or banners put on screen by a show call
  int capped = 0;  // interstitial shows refused by the frequency cap
  int hides = 0;
  int destroyed = 0;
};

struct AdSdkStats {
  /// Every call the game made into the SDK (creating, loading, asking, showing, hiding).
  long long calls = 0;
  std::map<std::string, AdUnitStats> banners;
  std::map<std::string, AdUnitStats> interstitials;
  std::map<std::string, AdUnitStats> rewarded;
};

class AdSdk {
 public:
  AdSdk(Engine& engine, AdSdkConfig config);
  ~AdSdk();
  AdSdk(const AdSdk&) = delete;
  AdSdk& operator=(const AdSdk&) = delete;

  /// Starts the SDK for an application. Ads also load without it, as with the real
  /// networks, which initialise themselves on first use.
  void initialize(const std::string& applicationId);
  bool initialized() const { return initialized_; }

  std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size, AdPosition position);
  std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId);
  /// The rewarded-video object; the same one for the whole run.
  RewardBasedVideoAd& rewardBasedVideo();

  // ---- the network's side, for tests and scripts ----
  AdSdkConfig& config() { return config_; }
  /// The next `times` loads of `adUnitId` fail with `message` (times < 0: every load).
  void injectLoadFailure(const std::string& adUnitId, std::string message = "No fill", int times = 1);
  const AdSdkStats& stats() const { return stats_; }
  /// The request of the newest load of a unit, if there was one.
  const AdRequest* lastRequest(const std::string& adUnitId) const;
  /// Which card is on screen: none, an interstitial or the rewarded video.
  std::optional<AdKind> cardOnShow() const;
  /// The JSON of the `dump` section "ads": loads and shows by unit id, the card on show.
  std::string dumpJson() const;
  AdOverlay& overlay() { return overlay_; }

  /// Delivers due loads, advances the card on show and delivers queued events.
  void pump();

 private:
  friend class AdUnit;
  friend class BannerView;
  friend class InterstitialAd;
  friend class RewardBasedVideoAd;

  struct PendingLoad {
    double due;
    std::weak_ptr<AdUnit> ad;
    unsigned serial;
    bool ok;
    std::string message;
  };
  struct Card {
    std::weak_ptr<AdUnit> ad;
    AdKind kind = AdKind::Interstitial;
    double shownAt = 0;
    bool closable = false;
    int shownSeconds = -1;  // the countdown second on the label
  };
  struct Failure {
    int times;
    std::string message;
  };

  double now() const;
  void countCall() const { ++stats_.calls; }
  AdUnitStats& statsOf(AdKind kind, const std::string& unitId);
  void scheduleLoad(AdUnit& ad, const AdRequest& request);
  void post(std::weak_ptr<AdUnit> ad, std::function<void()> f);
  const HouseCard& nextHouseCard();
  /// Puts the card of `ad` on screen; false when another card is on show or capped.
  bool showCard(AdUnit& ad);
  void updateCard();
  void closeCard(bool skipped);
  void openCardLink();
  void openLink(const std::string& url);

  Engine& engine_;
  AdSdkConfig config_;
  AdOverlay overlay_;
  bool initialized_ = false;
  std::shared_ptr<RewardBasedVideoAd> rewarded_;
  std::vector<PendingLoad> pendingLoads_;
  std::vector<std::pair<std::weak_ptr<AdUnit>, std::function<void()>>> queue_;
  std::vector<std::pair<std::weak_ptr<AdUnit>, std::function<void()>>> delivering_;
  std::map<std::string, Failure> failures_;
  std::map<std::string, AdRequest> lastRequests_;
  std::optional<Card> card_;
  std::string cardLink_;
  std::optional<double> lastInterstitialAt_;
  std::size_t nextHouseCard_ = 0;
  mutable AdSdkStats stats_;  // queries (isLoaded) count as calls too
};

}  // namespace engine
