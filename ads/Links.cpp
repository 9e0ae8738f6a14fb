/*
 * Builds web addresses from settings read once out of a JSON file and hands them to the device.
 * The button methods fetch the shared settings, assemble an address with a page builder or take it
 * as stored, and end in open, which lets through web addresses only. Settings that are missing
 * from the file are logged and become empty strings, so reading them stops nothing.
 */
#include "ads/Links.h"

#include "engine/core/Engine.h"

#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

namespace zelkar {
namespace {

constexpr const char* kFile = "config/ads.json";

std::string readString(const nlohmann::json& j, const char* key) {
  // contains comes first because operator[] on a const object must not be given an absent key. It
  // is also false for a value that is no object, so a malformed section ends in the warning.
  if (j.contains(key) && j[key].is_string()) return j[key].get<std::string>();
  spdlog::warn("{}: no link setting \"links/{}\"", kFile, key);
  return {};
}

// Entries that are not strings are dropped without a log line and later ones move down: ["a", 5,
// "b"] gives "b" index 1, which is the index openPromotedGame counts by.
std::vector<std::string> readList(const nlohmann::json& j, const char* key) {
  std::vector<std::string> out;
  if (j.contains(key) && j[key].is_array())
    for (const auto& v : j[key])
      if (v.is_string()) out.push_back(v.get<std::string>());
  return out;
}

LinkSettings readSettings(engine::Assets& assets) {
  LinkSettings s;
  engine::LoadError err;
  auto doc = assets.readJson(kFile, &err);
  if (!doc || !doc->contains("links")) {
    spdlog::warn("link settings not read: {}", doc ? std::string("no \"links\" in ") + kFile : err.describe());
    return s;
  }
  const nlohmann::json& j = (*doc)["links"];
  s.storeHost = readString(j, "storeHost");
  s.gamePackage = readString(j, "gamePackage");
  s.developerName = readString(j, "developerName");
  s.ratePackage = readString(j, "ratePackage");
  s.privacyUrl = readString(j, "privacyUrl");
  s.furtherGamePackage = readString(j, "furtherGamePackage");
  s.promotedPackages = readList(j, "promotedPackages");
  s.facebookHost = readString(j, "facebookHost");
  s.googlePlusHost = readString(j, "googlePlusHost");
  s.twitterHost = readString(j, "twitterHost");
  return s;
}

// Share texts travel inside a query: blanks become %20, which keeps the Twitter text's
// trailing blank in the address that opens.
std::string encodeBlanks(const std::string& text) {
  // Only blanks are replaced: "Zelkar boat game " becomes "Zelkar%20boat%20game%20".
  std::string out;
  for (char c : text) {
    if (c == ' ')
      out += "%20";
    else
      out += c;
  }
  return out;
}

}  // namespace

const LinkSettings& Links::settings(engine::Assets& assets) {
  // The first call settles the result for the whole run, a failed read included: later calls
  // return the same object and ignore their argument.
  static const LinkSettings s = readSettings(assets);
  return s;
}

std::string Links::storePage(const LinkSettings& s, const std::string& package, bool english) {
  return s.storeHost + "/store/apps/details?id=" + package + (english ? "&hl=en" : "");
}

std::string Links::developerPage(const LinkSettings& s) {
  // developerName goes in as stored; only the share texts pass through encodeBlanks.
  return s.storeHost + "/store/apps/developer?id=" + s.developerName + "&hl=en";
}

std::string Links::shareLink(const LinkSettings& s, ShareNetwork network, engine::Platform platform) {
  if (platform != engine::Platform::Android && platform != engine::Platform::IPhone) return {};
  const bool android = platform == engine::Platform::Android;
  // On iPhone the target stays empty, so the Facebook link ends in "?u=".
  const std::string target = android ? storePage(s, s.gamePackage, false) : std::string();
  switch (network) {
    case ShareNetwork::Facebook:
      return s.facebookHost + "/sharer/sharer.php?u=" + target;
    case ShareNetwork::GooglePlus:
      return s.googlePlusHost + "/share?url=" + target;
    case ShareNetwork::Twitter: {
      return s.twitterHost + "/share?text=" + encodeBlanks(android ? kTwitterTextAndroid : kTwitterTextIPhone) +
             "&url=" + target;
    }
  }
  // Reached only by a value outside the enumerators; share takes the empty string as nothing to
  // open.
  return {};
}

bool Links::open(engine::Engine& engine, const std::string& url) {
  if (!engine::Device::isWebAddress(url)) {
    spdlog::debug("link not opened: not an http or https address");
    return false;
  }
  return engine.device().openUrl(url);
}

void Links::share(engine::Engine& e, ShareNetwork network) {
  std::string link = shareLink(settings(e.assets()), network, e.device().platform());
  if (!link.empty()) open(e, link);
}

void Links::MoreGame(engine::Engine& e) { open(e, developerPage(settings(e.assets()))); }

void Links::RateUs(engine::Engine& e) {
  const LinkSettings& s = settings(e.assets());
  open(e, storePage(s, s.ratePackage, true));
}

void Links::privacy(engine::Engine& e) { open(e, settings(e.assets()).privacyUrl); }

void Links::gameurl(engine::Engine& e) {
  const LinkSettings& s = settings(e.assets());
  open(e, storePage(s, s.furtherGamePackage, true));
}

void Links::openPromotedGame(engine::Engine& e, int index) {
  const LinkSettings& s = settings(e.assets());
  // The list is as long as the file made it, so the bound is its size and not a fixed count; with
  // an empty list every index returns here.
  if (index < 0 || index >= static_cast<int>(s.promotedPackages.size())) return;
  open(e, storePage(s, s.promotedPackages[static_cast<std::size_t>(index)], true));
}

}  // namespace zelkar
