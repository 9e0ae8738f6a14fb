#pragma once
// The ad configuration of the game: unit identifiers, banner sizes and positions and the
// consent flag. The identifiers belong to the ad account and come from
// content/config/ads.json; sizes and positions are the game's layout.
#include "engine/adsdk/AdTypes.h"

#include <string>

namespace engine {
class Assets;
}

namespace zelkar {

struct MediationSettings {
  static inline std::string applicationId;
  static inline engine::AdPosition bannerPosition = engine::AdPosition::BottomLeft;
  static inline engine::AdSize bannerSize{300, 45};
  static inline engine::AdPosition BigbannerPosition = engine::AdPosition::BottomLeft;
  static inline engine::AdSize bigBannerSize{80, 50};
  static inline std::string bannerAdUnitId;
  static inline std::string interOnModeSelection;
  static inline std::string interOnSelectionAdUnitId;
  static inline std::string rewardedAdUnitId;
  static inline std::string ExtraBigbannerLeftAdUnitId;
  static inline std::string ExtraBigbannerRightAdUnitId;
  static inline engine::AdPosition ExtraBannerPositionLeft = engine::AdPosition::TopLeft;
  static inline engine::AdPosition ExtraBannerPositionright = engine::AdPosition::TopRight;
  static inline engine::AdSize ExtraBigBannerSize{250, 250};
  static inline engine::AdSize ExtraBigBannerSizeSmall{300, 40};
  static inline engine::AdSize BannerGamePlay{300, 40};
  /// Whether the player agreed to personalised ads; no screen of the game changes it.
  static inline bool userConsent = false;
  /// The one test device every request names besides the emulators.
  static inline std::string testDeviceId;

  /// Reads the identifiers from content/config/ads.json, once per run: the values are
  /// fixed at start-up. A missing file or value leaves that identifier empty (logged).
  static void load(engine::Assets& assets);
  static bool loaded() { return loaded_; }

 private:
  static inline bool loaded_ = false;
};

}  // namespace zelkar
