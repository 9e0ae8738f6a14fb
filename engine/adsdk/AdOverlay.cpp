/*
 * Builds and drives the canvas that ads are drawn on: one full-screen card, reused for
 * interstitial and rewarded ads, and a banner strip made on each request. The constructor creates
 * the canvas and the hidden card; showCard refills that card, and later calls look up its parts by
 * object name, so the names given in buildCard must match those lookups. Presses on the card leave
 * through onOpen, onSkip and onClose. No time is kept here: the caller decides when the card may
 * be closed and what the countdown says.
 */
#include "engine/adsdk/AdOverlay.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/ui/Ui.h"

#include <algorithm>

namespace engine {
namespace {

// Ad sizes are device-independent units of a phone held sideways (about 640 x 360);
// the interface reference is 1280 x 720, so one unit is two reference units.
constexpr float kUnitsToReference = 2.0f;
// Above every canvas of the game: an ad covers the game while it shows.
constexpr int kOverlaySortOrder = 1000;

struct Rect {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 position{0, 0};
  Vec2 size{100, 100};
};

// Anchors on opposite corners with no extra size make an element fill its parent.
const Rect kStretch{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

Object* element(Object& parent, const std::string& name, const Rect& r) {
  Object* o = parent.scene().createObject(name, &parent);
  auto* rt = o->addComponent<RectTransform>();
  rt->anchorMin = r.anchorMin;
  rt->anchorMax = r.anchorMax;
  rt->pivot = r.pivot;
  rt->anchoredPosition = r.position;
  rt->sizeDelta = r.size;
  return o;
}

Text* label(Object& parent, const std::string& name, const Rect& r, const std::string& text, float fontSize) {
  Object* o = element(parent, name, r);
  auto* t = o->addComponent<Text>();
  t->text = text;
  t->fontSize = fontSize;
  t->color = {1, 1, 1, 1};
  return t;
}

// The caption is half the button's height but at most 34: a 64-high button gets 32, a 90-high one
// gets 34 instead of 45.
Button* button(Engine& e, Object& parent, const std::string& name, const Rect& r, const std::string& caption,
               Color color, std::function<void()> onPress) {
  Object* o = element(parent, name, r);
  auto* img = o->addComponent<Image>();
  img->sprite = e.assets().sprite("builtin/rounded");
  img->color = color;
  auto* b = o->addComponent<Button>();
  b->addListener(std::move(onPress));
  label(*o, "Text", kStretch, caption, std::min(r.size.y * 0.5f, 34.0f))->bold = true;
  return b;
}

// Anchor and pivot get the same point, so with a zero position the strip lies flush against its
// edge or corner. A 320 x 50 banner at Bottom becomes 640 x 100 reference units, held at (0.5, 0).
Rect bannerRect(AdSize size, AdPosition p) {
  Rect r;
  r.size = {size.width * kUnitsToReference, size.height * kUnitsToReference};
  Vec2 a{0.5f, 0.5f};
  switch (p) {
    case AdPosition::Top:
      a = {0.5f, 1};
      break;
    case AdPosition::Bottom:
      a = {0.5f, 0};
      break;
    case AdPosition::TopLeft:
      a = {0, 1};
      break;
    case AdPosition::TopRight:
      a = {1, 1};
      break;
    case AdPosition::BottomLeft:
      a = {0, 0};
      break;
    case AdPosition::BottomRight:
      a = {1, 0};
      break;
    case AdPosition::Center:
      a = {0.5f, 0.5f};
      break;
  }
  r.anchorMin = r.anchorMax = r.pivot = a;
  return r;
}

// Yields null both when the parent is gone and when it has no such child, so callers need one
// test.
Object* child(const Handle<Object>& parent, const char* name) {
  Object* p = parent.get();
  return p ? p->find(name) : nullptr;
}

}  // namespace

// root_ has to be set before buildCard runs, because the card is created under it.
AdOverlay::AdOverlay(Engine& engine) : engine_(engine) {
  Object* root = engine.scene().createObject("AdOverlay");
  root->addComponent<Canvas>()->sortOrder = kOverlaySortOrder;
  engine.dontDestroyOnLoad(*root);
  root_ = root;
  banners_ = element(*root, "Banner", kStretch);
  buildCard();
}

void AdOverlay::buildCard() {
  Object* card = element(*root_, "Card", kStretch);
  // The card's own image takes every press, so the game under it cannot be played.
  card->addComponent<Image>()->color = {0.05f, 0.1f, 0.2f, 0.96f};
  label(*card, "Badge", {{0, 0}, {0, 0}, {0, 0}, {24, 24}, {120, 48}}, "Ad", 26);
  label(*card, "Title", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 170}, {1000, 110}}, "", 72)->bold = true;
  label(*card, "Body", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {1000, 120}}, "", 34);
  label(*card, "Countdown", {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40}, {600, 50}}, "", 28);
  Color accent{0.95f, 0.65f, 0.1f, 1};
  Color quiet{0.3f, 0.3f, 0.35f, 0.9f};
  // The callbacks are tested at press time, not here, so they can be assigned after construction.
  // The lambdas hold this, so the overlay must stay at the same address while the buttons exist.
  button(engine_, *card, "Open", {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -120}, {360, 90}}, "INSTALL", accent,
         [this] {
           if (onOpen) onOpen();
         });
  button(engine_, *card, "Skip", {{0, 1}, {0, 1}, {0, 1}, {24, -24}, {160, 64}}, "Skip", quiet, [this] {
    if (onSkip) onSkip();
  });
  button(engine_, *card, "Close", {{1, 1}, {1, 1}, {1, 1}, {-24, -24}, {72, 72}}, "X", quiet, [this] {
    if (onClose) onClose();
  });
  card->setActive(false);
  card_ = card;
}

// For example, "home/top" becomes "home_top"; ids that differ only in '/' and '_' end up with the
// same name.
std::string AdOverlay::bannerName(const std::string& unitId) {
  std::string name = unitId;
  std::replace(name.begin(), name.end(), '/', '_');
  return name;
}

Object* AdOverlay::createBanner(const std::string& unitId, AdSize size, AdPosition position, const HouseCard& look,
                                std::function<void()> onPress) {
  Object* parent = banners_.get();
  // Callers must accept a null strip, which is the result once the banner parent is gone or
  // destroyed.
  if (!parent || parent->destroyed()) return nullptr;
  Object* strip = element(*parent, bannerName(unitId), bannerRect(size, position));
  auto* img = strip->addComponent<Image>();
  img->color = look.color;
  strip->addComponent<Button>()->addListener(std::move(onPress));
  std::string text = "Ad  " + look.title + (look.text.empty() ? "" : "  " + look.text);
  // The font is 40% of the strip's height, kept within 14 to 30: a 50-unit banner is 100 high and
  // gets 30 instead of 40, a 30-unit one is 60 high and gets 24.
  label(*strip, "Label", kStretch, text, std::clamp(size.height * kUnitsToReference * 0.4f, 14.0f, 30.0f));
  strip->setActive(false);
  return strip;
}

// The card still holds the previous ad's texts and button states, so each of them is set again
// before it appears.
void AdOverlay::showCard(const HouseCard& look, CardMode mode) {
  Object* card = card_.get();
  if (!card) return;
  // The card's own alpha is ignored in favour of a fixed, nearly opaque one.
  if (auto* img = card->getComponent<Image>()) img->color = {look.color.r, look.color.g, look.color.b, 0.97f};
  if (Object* t = card->find("Title")) t->getComponent<Text>()->text = look.title;
  if (Object* t = card->find("Body")) t->getComponent<Text>()->text = look.text;
  setCountdown("");
  if (Object* skip = card->find("Skip")) skip->setActive(mode == CardMode::Rewarded);
  if (Object* close = card->find("Close")) close->setActive(false);
  card->setActive(true);
}

// Passing true also retires the skip button, so the two are not offered together. Passing false
// does not bring skip back; only showCard does.
void AdOverlay::setCardClosable(bool closable) {
  if (Object* close = child(card_, "Close")) close->setActive(closable);
  if (closable)
    if (Object* skip = child(card_, "Skip")) skip->setActive(false);
}

void AdOverlay::setCountdown(const std::string& text) {
  if (Object* c = child(card_, "Countdown"))
    if (auto* t = c->getComponent<Text>()) t->text = text;
}

void AdOverlay::hideCard() {
  if (Object* card = card_.get()) card->setActive(false);
}

bool AdOverlay::cardShown() const {
  Object* card = card_.get();
  return card && card->activeSelf();
}

}  // namespace engine
