/*
 * Fills the static ad identifiers from a JSON file, once per run. load hands each key to readId,
 * which either writes the matching static or logs a warning and leaves it as it was.
 */
#include "ads/MediationSettings.h"

#include "engine/core/Assets.h"

#include <spdlog/spdlog.h>

namespace zelkar {
namespace {

constexpr const char* kFile = "config/ads.json";

void readId(const nlohmann::json& section, const char* key, std::string& out) {
  if (section.contains(key) && section[key].is_string()) {
    out = section[key].get<std::string>();
    return;
  }
  spdlog::warn("{}: no string \"{}\"; that ad placement stays empty", kFile, key);
}

}  // namespace

void MediationSettings::load(engine::Assets& assets) {
  if (loaded_) return;
  // Set before the read, so a failed attempt counts too and a second call does not retry.
  loaded_ = true;
  engine::LoadError err;
  auto doc = assets.readJson(kFile, &err);
  if (!doc || !doc->is_object()) {
    spdlog::warn("ad configuration not read: {}", err.describe());
    return;
  }
  readId(*doc, "applicationId", applicationId);
  readId(*doc, "testDeviceId", testDeviceId);
  // An empty object takes the place of a missing section, so each readId below warns by key
  // instead of indexing an absent entry.
  static const nlohmann::json kNone = nlohmann::json::object();
  const nlohmann::json& units = doc->contains("units") ? (*doc)["units"] : kNone;
  readId(units, "bannerAdUnitId", bannerAdUnitId);
  readId(units, "interOnModeSelection", interOnModeSelection);
  readId(units, "interOnSelectionAdUnitId", interOnSelectionAdUnitId);
  readId(units, "rewardedAdUnitId", rewardedAdUnitId);
  readId(units, "ExtraBigbannerLeftAdUnitId", ExtraBigbannerLeftAdUnitId);
  readId(units, "ExtraBigbannerRightAdUnitId", ExtraBigbannerRightAdUnitId);
}

}  // namespace zelkar
