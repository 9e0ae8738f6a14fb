/*
 * Places the first card directly when enabled, then leaves the rest to a looping routine that
 * shares counter and CallCheck with the enable and disable handlers.
 */
#include "ads/InGameAdsScript.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"

namespace zelkar {
namespace {
constexpr float kFirstCardSeconds = 9.0f;
constexpr double kRotationSeconds = 10.0;
}  // namespace

void InGameAdsScript::onEnable() {
  CallCheck = true;
  counter = 0;
  if (Ads.empty()) return;
  engine::Object* first = placeCard(0);
  counter = 1;
  // Only this card is given a lifetime; it goes one second before the next is due.
  if (first) engine().destroy(first, kFirstCardSeconds);
  startRoutine(rotate());
}

void InGameAdsScript::onDisable() { CallCheck = false; }

engine::Object* InGameAdsScript::placeCard(int index) {
  const std::shared_ptr<engine::Template>& templ = Ads[static_cast<std::size_t>(index)];
  // An empty slot yields no card, but the rotation still moves past it.
  if (!templ) return nullptr;
  engine::Object* parent = ParentOfAds.get();
  engine::Scene& scene = parent ? parent->scene() : this->scene();
  engine::Object* card = scene.instantiate(*templ, engine::Vec3{0}, engine::Quat{1, 0, 0, 0}, parent);
  if (!card) return nullptr;
  card->transform().setLocalPosition(NewPosition);
  card->transform().setLocalScale(engine::Vec3{1});
  card->setActive(true);
  return card;
}

engine::Routine InGameAdsScript::rotate() {
  for (;;) {
    // With three templates, cards 1 and 2 come at 10 and 20 s; counter then reaches 3 and wraps,
    // so card 0 returns at 30 s.
    if (counter >= static_cast<int>(Ads.size())) counter = 0;
    co_await engine::seconds(kRotationSeconds);
    // Tested after the wait, so no card appears if the rotator was disabled meanwhile.
    if (!CallCheck) co_return;
    // Later cards stay: each new one lies over the earlier ones until the scene ends.
    placeCard(counter);
    ++counter;
  }
}

void InGameAdsScript::reflect(engine::TypeBuilder<InGameAdsScript>& t) {
  t.field("ParentOfAds", &InGameAdsScript::ParentOfAds)
      .field("Ads", &InGameAdsScript::Ads)
      .field("NewPosition", &InGameAdsScript::NewPosition)
      .field("counter", &InGameAdsScript::counter)
      .field("CallCheck", &InGameAdsScript::CallCheck);
}

}  // namespace zelkar
