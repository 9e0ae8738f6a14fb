#pragma once
// What the banner placements share: a panel that shows or hides one banner when it is
// enabled and does the opposite (or what its flags say) when it is disabled, and that
// lends its hide and show handlers to the facade's HideAllAds / ShowAllAds lists while
// it is enabled. Each placement says which banner and which flags.
#include "engine/core/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace zelkar {

class AdsPlugin;

class BannerPlacement : public engine::Behaviour {
 public:
  void onEnable() override;
  void onDisable() override;

  /// Shows or hides this placement's banner (also what the broadcast lists call).
  void showPlacementBanner();
  void hidePlacementBanner();

  static void reflect(engine::TypeBuilder<BannerPlacement>& t);

 protected:
  virtual bool shownWhenEnabled() const = 0;
  virtual bool shownWhenDisabled() const = 0;
  virtual bool joinsBroadcasts() const { return true; }
  virtual void requestBanner(AdsPlugin& ads) = 0;
  virtual void showBanner(AdsPlugin& ads) = 0;
  virtual void hideBanner(AdsPlugin& ads) = 0;

 private:
  /// Shown: request (created once per run) and show; otherwise hide.
  void apply(AdsPlugin& ads, bool shown);
};

}  // namespace zelkar
