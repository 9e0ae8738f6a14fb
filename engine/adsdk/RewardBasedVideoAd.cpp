/*
 * Drives the rewarded video, whose unit id arrives with each load instead of at construction.
 * loadFinished moves state_ to Loaded or Failed, and show accepts only Loaded. The reward and the
 * closing are separate events, raised by cardCompleted and cardClosed, and both are queued for the
 * SDK's pump.
 */
#include "engine/adsdk/RewardBasedVideoAd.h"

#include "engine/adsdk/AdSdk.h"

#include <spdlog/spdlog.h>

namespace engine {

RewardBasedVideoAd::RewardBasedVideoAd(AdSdk& sdk) : AdUnit(sdk, AdKind::Rewarded, std::string()) {}

void RewardBasedVideoAd::loadAd(const AdRequest& request, const std::string& adUnitId) {
  sdk_.countCall();
  // Set before the load begins, since loadFinished counts its outcome under this id.
  unitId_ = adUnitId;
  beginLoad(request);
}

bool RewardBasedVideoAd::isLoaded() const {
  sdk_.countCall();
  return state_ == State::Loaded;
}

void RewardBasedVideoAd::show() {
  sdk_.countCall();
  if (state_ != State::Loaded) {
    spdlog::debug("ad sdk: no rewarded video is loaded");
    return;
  }
  if (!sdk_.showCard(*this)) return;
  state_ = State::Shown;  // the next video needs a new load
  ++sdk_.statsOf(kind_, unitId_).shows;
  post([this] { OnAdOpening.fire(); });
  post([this] { OnAdStarted.fire(); });
}

void RewardBasedVideoAd::loadFinished(bool ok, const std::string& message) {
  state_ = ok ? State::Loaded : State::Failed;
  AdUnitStats& s = sdk_.statsOf(kind_, unitId_);
  ++(ok ? s.loaded : s.failed);
  if (ok)
    post([this] { OnAdLoaded.fire(); });
  else
    post([this, message] { OnAdFailedToLoad.fire(AdFailedToLoad{message}); });
}

void RewardBasedVideoAd::cardCompleted() {
  Reward reward{sdk_.config_.rewardType, sdk_.config_.rewardAmount};
  // The reward is captured by value, so a configuration change before delivery does not alter it.
  post([this, reward] { OnAdRewarded.fire(reward); });
}

void RewardBasedVideoAd::cardClosed(bool) {
  post([this] { OnAdClosed.fire(); });
}

void RewardBasedVideoAd::clicked() {
  post([this] { OnAdLeavingApplication.fire(); });
}

}  // namespace engine
