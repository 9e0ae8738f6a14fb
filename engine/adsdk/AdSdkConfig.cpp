/*
 * Reads the ad network's settings from JSON into a config object. loadAdSdkConfig hands one
 * LoadContext to the helpers, which point it at each value before reading it, so that an error can
 * name the place. A failure anywhere discards everything read, and the caller gets plain defaults.
 */
#include "engine/adsdk/AdSdkConfig.h"

#include "engine/core/Reflect.h"

namespace engine {
namespace {

constexpr const char* kFile = "config/ads.json";

// An absent key leaves out untouched, which is how a setting keeps its default.
void readNumber(const nlohmann::json& section, const char* key, double& out, LoadContext& ctx) {
  if (!section.contains(key)) return;
  ctx.pointer = std::string("/sdk/") + key;
  FieldCodec<double>::read(section[key], out, ctx);
}

// Fields missing from a card keep the HouseCard defaults. The loop stops after the first card that
// fails; a bad colour in the third card is reported at /houseCards/2/color.
void readCards(const nlohmann::json& cards, std::vector<HouseCard>& out, LoadContext& ctx) {
  if (!cards.is_array()) return ctx.fail("expected a list of house cards");
  for (std::size_t i = 0; i < cards.size() && !ctx.failed(); ++i) {
    const nlohmann::json& c = cards[i];
    std::string at = "/houseCards/" + std::to_string(i);
    HouseCard card;
    for (auto [key, field] : {std::pair{"title", &card.title}, {"text", &card.text}, {"url", &card.url}}) {
      if (!c.contains(key)) continue;
      ctx.pointer = at + "/" + key;
      FieldCodec<std::string>::read(c[key], *field, ctx);
    }
    if (c.contains("color")) {
      ctx.pointer = at + "/color";
      FieldCodec<Color>::read(c["color"], card.color, ctx);
    }
    out.push_back(std::move(card));
  }
}

}  // namespace

AdSdkConfig loadAdSdkConfig(Assets& assets, LoadError* error) {
  AdSdkConfig config;
  LoadError readError;
  auto doc = assets.readJson(kFile, &readError);
  if (!doc) {
    if (error) *error = readError;
    return config;
  }
  // Values are read into a second object so that config still holds pure defaults if a later value
  // turns out to be wrong.
  AdSdkConfig read;
  LoadContext ctx(assets, kFile, nullptr, nullptr);
  if (doc->contains("sdk")) {
    const nlohmann::json& sdk = (*doc)["sdk"];
    readNumber(sdk, "loadDelaySeconds", read.loadDelaySeconds, ctx);
    readNumber(sdk, "interstitialMinIntervalSeconds", read.interstitialMinIntervalSeconds, ctx);
    readNumber(sdk, "interstitialCloseDelaySeconds", read.interstitialCloseDelaySeconds, ctx);
    readNumber(sdk, "rewardedSeconds", read.rewardedSeconds, ctx);
    readNumber(sdk, "rewardAmount", read.rewardAmount, ctx);
    readNumber(sdk, "remoteFetchDelaySeconds", read.remoteFetchDelaySeconds, ctx);
    if (sdk.contains("rewardType")) {
      ctx.pointer = "/sdk/rewardType";
      FieldCodec<std::string>::read(sdk["rewardType"], read.rewardType, ctx);
    }
    if (sdk.contains("failUnits")) {
      ctx.pointer = "/sdk/failUnits";
      FieldCodec<std::vector<std::string>>::read(sdk["failUnits"], read.failUnits, ctx);
    }
  }
  if (doc->contains("houseCards")) readCards((*doc)["houseCards"], read.houseCards, ctx);
  if (ctx.failed()) {
    // A content mistake names the file and the value to fix; the network runs on defaults.
    if (error) *error = *ctx.error();
    return config;
  }
  return read;
}

}  // namespace engine
