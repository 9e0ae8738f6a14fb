/*
 * Simulates an ad network on the engine's real-time clock. A load request goes through
 * scheduleLoad into pendingLoads_, and once it is due pump hands the outcome to the ad's
 * loadFinished; callbacks given to post run at the end of a pump. At most one card is on show,
 * described by card_: showCard sets it, updateCard advances it and closeCard clears it. Loads,
 * events and the card refer to their ad weakly, so an ad that no longer exists is passed over.
 */
#include "engine/adsdk/AdSdk.h"

#include "engine/core/Engine.h"
#include "engine/device/Device.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Real-time sums of float frame steps land a hair short of round values.
constexpr double kEpsilon = 1e-6;

// A static object, because nextHouseCard returns a reference that must outlive the call.
const HouseCard& fallbackCard() {
  static const HouseCard card{"Zelkar Boat Racing", "Race the waves again!", {0.08f, 0.32f, 0.55f, 1}, ""};
  return card;
}

}  // namespace

AdSdk::AdSdk(Engine& engine, AdSdkConfig config) : engine_(engine), config_(std::move(config)), overlay_(engine) {
  rewarded_ = std::make_shared<RewardBasedVideoAd>(*this);
  overlay_.onClose = [this] { closeCard(false); };
  overlay_.onSkip = [this] { closeCard(true); };
  overlay_.onOpen = [this] { openCardLink(); };
  pendingLoads_.reserve(16);
  queue_.reserve(32);
  delivering_.reserve(32);
}

AdSdk::~AdSdk() = default;

double AdSdk::now() const { return engine_.time().realtimeSinceStartup; }

// An empty id leaves the SDK marked as not initialised, even after an earlier call with a real
// one.
void AdSdk::initialize(const std::string& applicationId) {
  countCall();
  // The application id is account configuration: it is not written to the log.
  initialized_ = !applicationId.empty();
  spdlog::debug("ad sdk: initialised ({})", initialized_ ? "with an application id" : "without an application id");
}

std::shared_ptr<BannerView> AdSdk::createBanner(const std::string& adUnitId, AdSize size, AdPosition position) {
  countCall();
  auto banner = std::make_shared<BannerView>(*this, adUnitId, size, position);
  const HouseCard& look = nextHouseCard();
  banner->link_ = look.url;
  // The strip's listener holds the banner weakly, so the button does not keep alive a banner the
  // game has let go.
  std::weak_ptr<BannerView> weak = banner;
  banner->strip_ = overlay_.createBanner(adUnitId, size, position, look, [weak] {
    if (auto b = weak.lock()) b->clicked();
  });
  ++statsOf(AdKind::Banner, adUnitId).created;
  return banner;
}

std::shared_ptr<InterstitialAd> AdSdk::createInterstitial(const std::string& adUnitId) {
  countCall();
  ++statsOf(AdKind::Interstitial, adUnitId).created;
  return std::make_shared<InterstitialAd>(*this, adUnitId);
}

RewardBasedVideoAd& AdSdk::rewardBasedVideo() {
  countCall();
  return *rewarded_;
}

// A new call replaces what is left of an earlier one for the unit, and times 0 clears it.
void AdSdk::injectLoadFailure(const std::string& adUnitId, std::string message, int times) {
  if (times == 0) {
    failures_.erase(adUnitId);
    return;
  }
  failures_[adUnitId] = {times, std::move(message)};
}

// The pointer leads into the stored map entry, whose content the unit's next load overwrites.
const AdRequest* AdSdk::lastRequest(const std::string& adUnitId) const {
  auto it = lastRequests_.find(adUnitId);
  return it == lastRequests_.end() ? nullptr : &it->second;
}

std::optional<AdKind> AdSdk::cardOnShow() const {
  if (!card_) return std::nullopt;
  return card_->kind;
}

// The first use of a unit id creates its zeroed entry.
AdUnitStats& AdSdk::statsOf(AdKind kind, const std::string& unitId) {
  switch (kind) {
    case AdKind::Banner:
      return stats_.banners[unitId];
    case AdKind::Interstitial:
      return stats_.interstitials[unitId];
    case AdKind::Rewarded:
      break;
  }
  return stats_.rewarded[unitId];
}

// Raising the serial makes any load still pending for this ad stale, so pump drops its result.
// Units in failUnits are checked first and do not use up an injected failure.
void AdSdk::scheduleLoad(AdUnit& ad, const AdRequest& request) {
  ++ad.loadSerial_;
  ad.state_ = AdUnit::State::Loading;
  lastRequests_[ad.unitId_] = request;
  ++statsOf(ad.kind_, ad.unitId_).loads;
  PendingLoad load{now() + config_.loadDelaySeconds, ad.weak_from_this(), ad.loadSerial_, true, {}};
  if (std::find(config_.failUnits.begin(), config_.failUnits.end(), ad.unitId_) != config_.failUnits.end()) {
    load.ok = false;
    load.message = "No fill";
  } else if (auto it = failures_.find(ad.unitId_); it != failures_.end()) {
    load.ok = false;
    load.message = it->second.message;
    // With times 2, the first load leaves 1 and the second reaches 0 and removes the entry. A
    // negative count is not lowered, so it stays.
    if (it->second.times > 0 && --it->second.times == 0) failures_.erase(it);
  }
  pendingLoads_.push_back(std::move(load));
}

void AdSdk::post(std::weak_ptr<AdUnit> ad, std::function<void()> f) {
  queue_.emplace_back(std::move(ad), std::move(f));
}

// Banners and full-screen cards share one rotation: three cards are served as 0, 1, 2, 0. The
// reference points into the configured list, so use it before that list changes.
const HouseCard& AdSdk::nextHouseCard() {
  if (config_.houseCards.empty()) return fallbackCard();
  const HouseCard& c = config_.houseCards[nextHouseCard_ % config_.houseCards.size()];
  ++nextHouseCard_;
  return c;
}

// The interval runs from one interstitial's show to the next: with a cap of 60 and a show at 100
// s, 159 s is refused and 160 s passes. Refused shows do not restart it, and rewarded cards
// neither check nor restart it.
bool AdSdk::showCard(AdUnit& ad) {
  if (card_) {
    spdlog::debug("ad sdk: '{}' not shown, another ad is on screen", ad.unitId_);
    return false;
  }
  double t = now();
  if (ad.kind_ == AdKind::Interstitial) {
    double cap = config_.interstitialMinIntervalSeconds;
    if (cap > 0 && lastInterstitialAt_ && t - *lastInterstitialAt_ + kEpsilon < cap) {
      ++statsOf(ad.kind_, ad.unitId_).capped;
      spdlog::debug("ad sdk: no fill for '{}' (frequency cap)", ad.unitId_);
      return false;
    }
    lastInterstitialAt_ = t;
  }
  const HouseCard& look = nextHouseCard();
  cardLink_ = look.url;
  overlay_.showCard(look,
                    ad.kind_ == AdKind::Rewarded ? AdOverlay::CardMode::Rewarded : AdOverlay::CardMode::Interstitial);
  card_ = Card{ad.weak_from_this(), ad.kind_, t, false, -1};
  // Updating at once puts the first countdown text, or a close button with no delay, on the card
  // without waiting for a pump.
  updateCard();
  return true;
}

void AdSdk::updateCard() {
  if (!card_) return;
  if (card_->closable) return;
  double elapsed = now() - card_->shownAt;
  if (card_->kind != AdKind::Rewarded) {
    if (elapsed + kEpsilon >= config_.interstitialCloseDelaySeconds) {
      card_->closable = true;
      overlay_.setCardClosable(true);
    }
    return;
  }
  double remaining = config_.rewardedSeconds - elapsed;
  if (remaining <= kEpsilon) {
    // Once closable is set, later updates return early, so completion is reported once per card.
    card_->closable = true;
    overlay_.setCardClosable(true);
    overlay_.setCountdown("Reward earned");
    if (auto ad = card_->ad.lock(); ad && !ad->destroyed_) ad->cardCompleted();
    return;
  }
  // Rounds up, so 14.6 s left reads 15. Taking off the epsilon keeps a remainder a hair above 14
  // from reading 15 as well.
  int seconds = static_cast<int>(std::ceil(remaining - kEpsilon));
  if (seconds != card_->shownSeconds) {  // the label changes once a second, not every frame
    card_->shownSeconds = seconds;
    overlay_.setCountdown(fmt::format("Reward in {} s", seconds));
  }
}

void AdSdk::closeCard(bool skipped) {
  if (!card_) return;
  // Skipping is for a rewarded video still counting down; closing needs the close button.
  if (skipped ? (card_->kind != AdKind::Rewarded || card_->closable) : !card_->closable) return;
  // The slot is emptied before the ad is told, so card_ no longer names the closed card while
  // cardClosed runs.
  Card closed = *card_;
  card_.reset();
  overlay_.hideCard();
  if (auto ad = closed.ad.lock(); ad && !ad->destroyed_) ad->cardClosed(!skipped);
}

// The card stays up after a press, and the click is reported even when the link is empty.
void AdSdk::openCardLink() {
  if (!card_) return;
  openLink(cardLink_);
  if (auto ad = card_->ad.lock(); ad && !ad->destroyed_) ad->clicked();
}

void AdSdk::openLink(const std::string& url) {
  if (url.empty()) return;
  engine_.device().openUrl(url);
}

// Loads and the card come before the swap, so events they post go out in this same pump. Handlers
// must not call pump, which would swap the list being walked.
void AdSdk::pump() {
  double t = now();
  // Loads that are due, in the order they were asked for (the delay is the same for all).
  for (std::size_t i = 0; i < pendingLoads_.size();) {
    if (pendingLoads_[i].due > t + kEpsilon) {
      ++i;
      continue;
    }
    // Taken out of the list before the ad is told, since loadFinished may lead to a new load that
    // changes the vector. The index stays put because the next entry has moved into its place.
    PendingLoad load = std::move(pendingLoads_[i]);
    pendingLoads_.erase(pendingLoads_.begin() + static_cast<std::ptrdiff_t>(i));
    auto ad = load.ad.lock();
    // Only the newest request of an ad counts; a destroyed ad hears nothing.
    if (ad && !ad->destroyed_ && load.serial == ad->loadSerial_) ad->loadFinished(load.ok, load.message);
  }
  updateCard();
  // Events queued while delivering wait for the next pump, so a handler that asks for
  // another ad never runs inside its own event.
  delivering_.swap(queue_);
  for (auto& [weak, f] : delivering_)
    if (auto ad = weak.lock(); ad && !ad->destroyed_) f();
  delivering_.clear();
}

std::string AdSdk::dumpJson() const {
  using nlohmann::json;
  // Banners report hides and the other kinds report capped; the created and destroyed counts are
  // left out.
  auto units = [](const std::map<std::string, AdUnitStats>& m, bool banner) {
    json out = json::object();
    for (const auto& [id, s] : m) {
      json u = {{"loads", s.loads}, {"loaded", s.loaded}, {"failed", s.failed}, {"shows", s.shows}};
      if (banner)
        u["hides"] = s.hides;
      else
        u["capped"] = s.capped;
      out[id] = u;
    }
    return out;
  };
  const char* card = "none";
  if (card_) card = card_->kind == AdKind::Rewarded ? "rewarded" : "interstitial";
  json d = {{"initialized", initialized_},
            {"calls", stats_.calls},
            {"interstitials", units(stats_.interstitials, false)},
            {"banners", units(stats_.banners, true)},
            {"rewarded", units(stats_.rewarded, false)},
            {"card", card}};
  return d.dump();
}

}  // namespace engine
