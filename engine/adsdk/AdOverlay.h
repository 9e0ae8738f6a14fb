#pragma once
// The screen the simulated network draws its ads on: a persistent canvas "AdOverlay"
// above every game canvas, with the card on show at "AdOverlay/Card" (close button
// "AdOverlay/Card/Close", skip button "AdOverlay/Card/Skip", call to action
// "AdOverlay/Card/Open") and banners at "AdOverlay/Banner/<unit id>".
#include "engine/adsdk/AdSdkConfig.h"
#include "engine/adsdk/AdTypes.h"
#include "engine/core/Handle.h"

#include <functional>
#include <string>

namespace engine {

class Engine;
class Object;

class AdOverlay {
 public:
  /// Builds the canvas in the current scene and keeps it across scene loads.
  explicit AdOverlay(Engine& engine);

  /// Called when the player presses the card's buttons (set by the SDK).
  std::function<void()> onClose, onSkip, onOpen;

  Object* root() const { return root_.get(); }

  /// The object name of a unit's banner strip (a '/' in an id would split the path).
  static std::string bannerName(const std::string& unitId);
  /// A banner strip, hidden until shown; null when the overlay is gone.
  Object* createBanner(const std::string& unitId, AdSize size, AdPosition position, const HouseCard& look,
                       std::function<void()> onPress);

  enum class CardMode { Interstitial, Rewarded };
  /// Puts a card on screen, its close button hidden until setCardClosable(true).
  void showCard(const HouseCard& look, CardMode mode);
  void setCardClosable(bool closable);
  void setCountdown(const std::string& text);
  void hideCard();
  bool cardShown() const;

 private:
  void buildCard();

  Engine& engine_;
  Handle<Object> root_;
  Handle<Object> banners_;
  Handle<Object> card_;
};

}  // namespace engine
