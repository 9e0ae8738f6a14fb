/*
 * Takes a banner from load request to strip on screen. Loading and showing are independent and may
 * come in either order: loadFinished, show and hide each call refreshOverlay, which activates the
 * strip only while visible() holds. Load outcomes and presses are queued with post, so handlers
 * run later from the SDK's pump.
 */
#include "engine/adsdk/BannerView.h"

#include "engine/adsdk/AdSdk.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

BannerView::BannerView(AdSdk& sdk, std::string unitId, AdSize size, AdPosition position)
    : AdUnit(sdk, AdKind::Banner, std::move(unitId)), size_(size), position_(position) {}

void BannerView::loadAd(const AdRequest& request) {
  sdk_.countCall();
  if (destroyed_) return;
  beginLoad(request);
}

void BannerView::show() {
  sdk_.countCall();
  if (destroyed_) return;
  shown_ = true;
  // Counted even when nothing has loaded yet; the strip then appears once loadFinished reports
  // success.
  ++sdk_.statsOf(kind_, unitId_).shows;
  refreshOverlay();
}

void BannerView::hide() {
  sdk_.countCall();
  if (destroyed_) return;
  shown_ = false;
  ++sdk_.statsOf(kind_, unitId_).hides;
  refreshOverlay();
}

void BannerView::destroy() {
  sdk_.countCall();
  if (destroyed_) return;
  destroyed_ = true;
  ++sdk_.statsOf(kind_, unitId_).destroyed;
  sdk_.engine_.destroy(strip_.get());
}

bool BannerView::visible() const { return shown_ && state_ == State::Loaded && !destroyed_; }

void BannerView::refreshOverlay() {
  // Without a strip object only the flags change, and nothing is drawn or hidden.
  if (Object* strip = strip_.get()) strip->setActive(visible());
}

void BannerView::loadFinished(bool ok, const std::string& message) {
  state_ = ok ? State::Loaded : State::Failed;
  AdUnitStats& s = sdk_.statsOf(kind_, unitId_);
  ++(ok ? s.loaded : s.failed);
  refreshOverlay();
  if (ok)
    post([this] { OnAdLoaded.fire(); });
  else
    post([this, message] { OnAdFailedToLoad.fire(AdFailedToLoad{message}); });
}

void BannerView::clicked() {
  sdk_.openLink(link_);
  post([this] { OnAdOpening.fire(); });
  post([this] { OnAdLeavingApplication.fire(); });
}

}  // namespace engine
