#pragma once
// The game's external links: share links per platform, the store, developer, rating,
// privacy and promotion pages. Hosts, package ids and the developer name come from the
// "links" section of content/config/ads.json. Only http and https addresses are ever
// handed to the device's opener.
//
// The menu's handlers of the same names reach these through menu/AdHooks
// (MenuAdWiring); CP calls the promotion ones.
#include "engine/device/Device.h"

#include <string>
#include <vector>

namespace engine {
class Assets;
class Engine;
}  // namespace engine

namespace zelkar {

enum class ShareNetwork { Facebook, GooglePlus, Twitter };

struct LinkSettings {
  std::string storeHost;
  std::string gamePackage;
  std::string developerName;
  std::string ratePackage;
  std::string privacyUrl;
  std::string furtherGamePackage;
  std::vector<std::string> promotedPackages;
  std::string facebookHost;
  std::string googlePlusHost;
  std::string twitterHost;
};

class Links {
 public:
  /// The texts of the Twitter share link; the iPhone one ends in a blank.
  static constexpr const char* kTwitterTextAndroid = "Zelkar boat game";
  static constexpr const char* kTwitterTextIPhone = "Zelkar boat game ";

  // ---- the menu's link buttons (the menu plays its click sound itself) ----
  /// A share button: on Android the network's share link for the game's store page, on
  /// iPhone the same with an empty target, on any other platform nothing.
  static void share(engine::Engine& engine, ShareNetwork network);
  /// The developer page, the rating page, the privacy policy and one further game: open
  /// at once on every platform.
  static void MoreGame(engine::Engine& engine);
  static void RateUs(engine::Engine& engine);
  static void privacy(engine::Engine& engine);
  static void gameurl(engine::Engine& engine);
  /// The store page of promoted game 0, 1 or 2 (CP's ZUMRO, PELTA, MORVIK).
  static void openPromotedGame(engine::Engine& engine, int index);

  /// Hands `url` to the device's opener if it is an http or https address.
  static bool open(engine::Engine& engine, const std::string& url);

  // ---- address forms ----
  /// The link settings, read once per run.
  static const LinkSettings& settings(engine::Assets& assets);
  /// Host + "/store/apps/details?id=" + package, with "&hl=en" when `english`.
  static std::string storePage(const LinkSettings& s, const std::string& package, bool english);
  static std::string developerPage(const LinkSettings& s);
  /// The share link of a network for a platform; empty where nothing is shared.
  static std::string shareLink(const LinkSettings& s, ShareNetwork network, engine::Platform platform);
};

}  // namespace zelkar
