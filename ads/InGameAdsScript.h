#pragma once
// The house-ad rotator: puts our own promotion cards up one after the other. The first
// card comes at once and goes after 9 s; every 10 s (game time) the next template's card
// is laid over the earlier ones, round and round, while the rotator is enabled.
#include "engine/core/Assets.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

#include <memory>
#include <vector>

namespace engine {
class Object;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace zelkar {

class InGameAdsScript : public engine::Behaviour {
 public:
  /// Where the cards are placed.
  engine::Handle<engine::Object> ParentOfAds;
  /// The card templates, in rotation order.
  std::vector<std::shared_ptr<engine::Template>> Ads;
  /// The local position of a placed card.
  engine::Vec3 NewPosition{0, 0, 0};
  /// The template the next card comes from.
  int counter = 0;
  /// Rotation allowed (cleared when the rotator is disabled).
  bool CallCheck = false;

  void onEnable() override;
  void onDisable() override;
  static void reflect(engine::TypeBuilder<InGameAdsScript>& t);

 private:
  engine::Object* placeCard(int index);
  engine::Routine rotate();
};

}  // namespace zelkar
