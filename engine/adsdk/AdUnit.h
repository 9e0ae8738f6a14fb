#pragma once
// What every ad object of the simulated SDK shares: its unit id, its load state and a
// way to hand events to the SDK's pump, which delivers them on the main thread after
// the call that caused them has returned.
#include "engine/adsdk/AdTypes.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {

class AdSdk;

enum class AdKind { Banner, Interstitial, Rewarded };

class AdUnit : public std::enable_shared_from_this<AdUnit> {
 public:
  virtual ~AdUnit() = default;
  AdUnit(const AdUnit&) = delete;
  AdUnit& operator=(const AdUnit&) = delete;

  AdKind kind() const { return kind_; }
  /// The ad unit this object loads from.
  const std::string& adUnitId() const { return unitId_; }
  /// Destroyed ads load, show and report nothing more.
  bool destroyed() const { return destroyed_; }

 protected:
  enum class State { Idle, Loading, Loaded, Failed, Shown };

  AdUnit(AdSdk& sdk, AdKind kind, std::string unitId) : sdk_(sdk), kind_(kind), unitId_(std::move(unitId)) {}

  /// Starts a load; its outcome comes back through loadFinished from the SDK's pump.
  void beginLoad(const AdRequest& request);
  /// The network answered the newest load request.
  virtual void loadFinished(bool ok, const std::string& message) = 0;
  /// The card this ad put on screen was closed (interstitial, rewarded video).
  virtual void cardClosed(bool watchedToEnd) { (void)watchedToEnd; }
  /// The rewarded card's countdown ran out.
  virtual void cardCompleted() {}
  /// Someone pressed the ad's call to action (the player leaves for the store page).
  virtual void clicked() {}
  /// Queues `f` for the pump; it is dropped if this ad is destroyed by then.
  void post(std::function<void()> f);

  AdSdk& sdk_;
  AdKind kind_;
  std::string unitId_;
  State state_ = State::Idle;
  unsigned loadSerial_ = 0;
  bool destroyed_ = false;

 private:
  friend class AdSdk;
};

}  // namespace engine
