#pragma once
// Free cash for a rewarded video in the main menu: the SDK side of it. The menu
// (MainMenuBoatVavarir) talks to the SDK's one rewarded-video object directly, not
// through the facade, so the remote switch and the facade's request extras do not
// apply; its application and rewarded unit ids are its own, from the "menu" section of
// content/config/ads.json. The menu's operations (ShowReward,
// HandleRewardBasedVideoClosed, ...) reach these through menu/AdHooks (MenuAdWiring).
//
// The rewarded-video object outlives the menu scene, and the menu attaches its handlers
// at every start. They are attached under fixed keys, so a later visit replaces the
// earlier visit's handlers instead of adding to them: one closed video pays once,
// however often the menu was opened.
#include <functional>

namespace engine {
class Engine;
class RewardBasedVideoAd;
}  // namespace engine

namespace zelkar {

class RewardedCash {
 public:
  /// Menu start-up: initialise the SDK with the menu's application id, take the
  /// rewarded-video object and request a video. Null when the run has no ad SDK.
  static engine::RewardBasedVideoAd* startUp(engine::Engine& engine);
  /// Loads a video from the menu's rewarded unit with a plain request.
  static void RequestRewardBasedVideo(engine::Engine& engine, engine::RewardBasedVideoAd* video);
  /// The end of the menu's start-up: its reward-earned and closed handlers, replacing
  /// the ones an earlier visit attached.
  static void addHandlers(engine::RewardBasedVideoAd* video, std::function<void()> rewarded,
                          std::function<void()> closed);
  /// Shows the video if one is loaded; otherwise nothing happens.
  static void showIfLoaded(engine::RewardBasedVideoAd* video);

  /// The keys under which the menu's handlers sit on the rewarded-video object.
  static constexpr const char* kRewardedHandlerKey = "MainMenuBoatVavarir.HandleRewardBasedVideoRewarded";
  static constexpr const char* kClosedHandlerKey = "MainMenuBoatVavarir.HandleRewardBasedVideoClosed";
};

}  // namespace zelkar
