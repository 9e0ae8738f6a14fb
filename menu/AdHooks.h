#pragma once
// The menu's door to the ad subsystem. The menu asks for its selection interstitial,
// sets up the rewarded video and opens its share and store links through these calls;
// the ads code fills the table once at registration (registerAdsTypes). An empty entry
// does nothing, which is also what happens when the scene holds no ad facade: the menu
// never depends on an ad being there.
#include <functional>

namespace engine {
class Engine;
}

namespace zelkar {

class MainMenuBoatVavarir;

/// The external pages the menu's buttons open.
enum class MenuLink { FacebookShare, GooglePlusShare, TwitterShare, MoreGames, RateUs, Privacy, GameUrl };

struct MenuAdHooks {
  /// Request, then show, the interstitial of the `interOnSelectionAdUnitId` unit.
  std::function<void(engine::Engine&)> selectionInterstitial;
  /// The same with the mode-selection unit (the menu's `ads` operation).
  std::function<void(engine::Engine&)> modeSelectionInterstitial;
  /// Menu start-up: initialise the SDK, take its rewarded-video object into
  /// `rewardBasedVideo` and request a video.
  std::function<void(MainMenuBoatVavarir&)> initRewardedVideo;
  /// Load a rewarded video for the menu's rewarded unit.
  std::function<void(MainMenuBoatVavarir&)> requestRewardedVideo;
  /// Near the end of start-up: connect the rewarded and closed events to the menu's
  /// HandleRewardBasedVideoRewarded / HandleRewardBasedVideoClosed.
  std::function<void(MainMenuBoatVavarir&)> addRewardedVideoHandlers;
  /// Show the rewarded video when one is loaded.
  std::function<void(MainMenuBoatVavarir&)> showRewardedVideo;
  /// Open one of the menu's external pages (per platform for the share links).
  std::function<void(MainMenuBoatVavarir&, MenuLink)> openLink;
};

/// The one table of the run.
MenuAdHooks& menuAdHooks();

// The calls the menu makes; each does nothing when its entry is empty.
void requestSelectionInterstitial(engine::Engine& engine);
void requestModeSelectionInterstitial(engine::Engine& engine);
void initRewardedVideo(MainMenuBoatVavarir& menu);
void requestRewardedVideo(MainMenuBoatVavarir& menu);
void addRewardedVideoHandlers(MainMenuBoatVavarir& menu);
void showRewardedVideo(MainMenuBoatVavarir& menu);
void openMenuLink(MainMenuBoatVavarir& menu, MenuLink link);

}  // namespace zelkar
