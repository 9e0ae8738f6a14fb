/*
 * Runs the menu's rewarded video: startUp initialises the SDK, takes its shared video object and
 * requests a first video, addHandlers attaches the callbacks, and showIfLoaded plays the video
 * once it is ready. The caller keeps the pointer from startUp and passes it back in; the functions
 * taking it accept null, so a run without the SDK needs no checks outside.
 */
#include "ads/RewardedCash.h"

#include "engine/adsdk/AdSdk.h"
#include "engine/core/Engine.h"

#include <spdlog/spdlog.h>

#include <string>

namespace zelkar {
namespace {

struct MenuAdIds {
  std::string applicationId;
  std::string rewardedAdUnitId;
};

std::string readString(const nlohmann::json& j, const char* key) {
  if (j.contains(key) && j[key].is_string()) return j[key].get<std::string>();
  spdlog::warn("config/ads.json: no string \"menu/{}\"", key);
  return {};
}

/// The menu's own ids, read once per run.
const MenuAdIds& menuIds(engine::Assets& assets) {
  // The immediately called lambda makes one read serve the whole run. A failed read leaves both
  // ids empty from then on, with no second attempt.
  static const MenuAdIds ids = [&] {
    MenuAdIds out;
    engine::LoadError err;
    auto doc = assets.readJson("config/ads.json", &err);
    if (!doc || !doc->contains("menu") || !(*doc)["menu"].is_object()) {
      spdlog::warn("menu ad ids not read: {}", doc ? "no \"menu\" in config/ads.json" : err.describe());
      return out;
    }
    out.applicationId = readString((*doc)["menu"], "applicationId");
    out.rewardedAdUnitId = readString((*doc)["menu"], "rewardedAdUnitId");
    return out;
  }();
  return ids;
}

}  // namespace

engine::RewardBasedVideoAd* RewardedCash::startUp(engine::Engine& e) {
  engine::AdSdk* sdk = e.service<engine::AdSdk>();
  if (!sdk) {
    spdlog::debug("no ad SDK in this run: no free-cash video");
    return nullptr;
  }
  sdk->initialize(menuIds(e.assets()).applicationId);
  engine::RewardBasedVideoAd* video = &sdk->rewardBasedVideo();
  RequestRewardBasedVideo(e, video);
  return video;
}

void RewardedCash::RequestRewardBasedVideo(engine::Engine& e, engine::RewardBasedVideoAd* video) {
  if (!video) return;
  video->loadAd(engine::AdRequest{}, menuIds(e.assets()).rewardedAdUnitId);
}

void RewardedCash::addHandlers(engine::RewardBasedVideoAd* video, std::function<void()> rewarded,
                               std::function<void()> closed) {
  if (!video) return;
  // The Reward argument is dropped, so its contents never reach the callback. An empty
  // std::function would throw when called, hence the test.
  video->OnAdRewarded.add(kRewardedHandlerKey, [rewarded](const engine::Reward&) {
    if (rewarded) rewarded();
  });
  video->OnAdClosed.add(kClosedHandlerKey, [closed] {
    if (closed) closed();
  });
}

void RewardedCash::showIfLoaded(engine::RewardBasedVideoAd* video) {
  if (video && video->isLoaded()) video->show();
}

}  // namespace zelkar
