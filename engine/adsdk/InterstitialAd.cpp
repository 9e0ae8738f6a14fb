/*
 * Carries an interstitial through load, a single show and closing, with state_ deciding what may
 * happen next. loadAd passes the request to the SDK, loadFinished records the outcome, and show
 * goes ahead only from Loaded. Events are queued with post rather than fired in place.
 */
#include "engine/adsdk/InterstitialAd.h"

#include "engine/adsdk/AdSdk.h"

#include <spdlog/spdlog.h>

namespace engine {

InterstitialAd::InterstitialAd(AdSdk& sdk, std::string unitId) : AdUnit(sdk, AdKind::Interstitial, std::move(unitId)) {}

void InterstitialAd::loadAd(const AdRequest& request) {
  sdk_.countCall();
  if (destroyed_) return;
  beginLoad(request);
}

bool InterstitialAd::isLoaded() const {
  sdk_.countCall();
  // Turns false after a successful show, because state_ has moved on to Shown.
  return state_ == State::Loaded && !destroyed_;
}

void InterstitialAd::show() {
  sdk_.countCall();
  if (destroyed_ || state_ != State::Loaded) {
    spdlog::debug("ad sdk: interstitial '{}' is not loaded", unitId_);
    return;
  }
  // A refusal returns before state_ changes, so the load is not used up and no show is counted.
  if (!sdk_.showCard(*this)) return;
  state_ = State::Shown;  // one show per load
  ++sdk_.statsOf(kind_, unitId_).shows;
  post([this] { OnAdOpening.fire(); });
}

void InterstitialAd::destroy() {
  sdk_.countCall();
  if (destroyed_) return;
  // A card already on screen stays until the player closes it; the ad reports nothing more.
  destroyed_ = true;
  ++sdk_.statsOf(kind_, unitId_).destroyed;
}

void InterstitialAd::loadFinished(bool ok, const std::string& message) {
  state_ = ok ? State::Loaded : State::Failed;
  AdUnitStats& s = sdk_.statsOf(kind_, unitId_);
  ++(ok ? s.loaded : s.failed);
  if (ok)
    post([this] { OnAdLoaded.fire(); });
  else
    post([this, message] { OnAdFailedToLoad.fire(AdFailedToLoad{message}); });
}

void InterstitialAd::cardClosed(bool) {
  post([this] { OnAdClosed.fire(); });
}

void InterstitialAd::clicked() {
  post([this] { OnAdLeavingApplication.fire(); });
}

}  // namespace engine
