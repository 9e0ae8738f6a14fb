#pragma once
// The race's requests for full-screen ads. The ad facade ("AdsPlugin", kept across scene
// loads) is found through the type registry by name; without one nothing happens.
//
// For the ad facade: requestSelectionInterstitial calls, on the first AdsPlugin found,
// the operations "requestInterstitialPreLoadAd" and then "showInterstitialPreLoadAd",
// each with the selection unit id as its string argument when the operation takes one.
// The unit id is the string field "interOnSelectionAdUnitId" of the AdsPlugin, or else
// the class-wide field of that name of the registered type "MediationSettings".
#include <string_view>

namespace engine {
class Engine;
}

namespace zelkar {

/// The registered type name of the ad facade.
inline constexpr std::string_view kAdFacadeType = "AdsPlugin";

/// Requests and at once shows the pre-loaded selection interstitial.
void requestSelectionInterstitial(engine::Engine& e, std::string_view facadeType = kAdFacadeType);

}  // namespace zelkar
