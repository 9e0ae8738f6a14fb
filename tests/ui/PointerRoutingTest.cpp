// Pointer presses reach the topmost active element; buttons click on release over
// themselves; pedals let go wherever the finger lifts.
#include "engine/core/Reflect.h"
#include "ui/UiWorld.h"

using namespace engine;

namespace {

/// Records the pointer events the interface delivers to its object.
class PointerProbe : public Behaviour {
 public:
  // Phases in the order they arrive; a drag is stored as Move, so the list compares directly with
  // the phases sent in.
  std::vector<PointerEvent::Phase> seen;
  void onPointerDown(const PointerEvent&) override { seen.push_back(PointerEvent::Phase::Down); }
  void onDrag(const PointerEvent&) override { seen.push_back(PointerEvent::Phase::Move); }
  void onPointerUp(const PointerEvent&) override { seen.push_back(PointerEvent::Phase::Up); }
};

// The world is declared before the canvas pointer because members initialise in declaration order
// and the canvas is created from the world.
struct Board {
  zktest::UiWorld w;
  Object* canvas = w.canvas();

  /// A button with a raycast image, counting its clicks.
  Button* button(const std::string& name, Vec2 pos, Vec2 size, int* clicks, Object* parent = nullptr) {
    Object* o = w.element(name, parent ? parent : canvas, pos, size);
    o->addComponent<Image>();
    auto* b = o->addComponent<Button>();
    // The listener keeps the address of the caller's counter, so the counter must still exist
    // whenever the button can be clicked.
    b->addListener([clicks] { ++*clicks; });
    return b;
  }
  // Press and release at one point with the default finger 0, the shortest sequence that can
  // click.
  void tap(Vec2 p) {
    w.down(p);
    w.up(p);
  }
};

// Middle of a 1280x720 screen, where an element with default anchors and position {0, 0} is
// centred.
constexpr Vec2 kCentre{640, 360};

}  // namespace

// The 200x80 button covers x 540 to 740 and y 320 to 400, so (650, 365) is a different point still
// inside it and (100, 100) is well outside. Both ends of the press must be on the button for a
// click.
TEST(UiPointer, ClickOnReleaseOverTheSameButton) {
  struct Case {
    const char* what;
    Vec2 downAt, upAt;
    int clicks;
  } cases[] = {
      {"press and release inside", kCentre, {650, 365}, 1},
      {"released outside", kCentre, {100, 100}, 0},
      {"pressed outside, released inside", {100, 100}, kCentre, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Board b;
    int clicks = 0;
    b.button("Play", {0, 0}, {200, 80}, &clicks);
    b.w.down(c.downAt);
    b.w.up(c.upAt);
    EXPECT_EQ(clicks, c.clicks);
  }
}

TEST(UiPointer, ButtonsThatCannotClickStayQuiet) {
  Board b;
  int clicks = 0;
  Button* play = b.button("Play", {0, 0}, {200, 80}, &clicks);
  play->interactable = false;
  b.tap(kCentre);
  EXPECT_EQ(clicks, 0);
  play->interactable = true;
  // Interaction is switched back on first, so only the inactive object can be what stops the next
  // tap.
  play->object().setActive(false);
  b.tap(kCentre);
  // Calling click directly skips hit testing, so the button itself has to refuse while its object
  // is inactive.
  play->click();
  EXPECT_EQ(clicks, 0);
  play->object().setActive(true);
  b.tap(kCentre);
  // Exactly one: the refused presses were dropped, not saved up for when the button came back.
  EXPECT_EQ(clicks, 1);
}

TEST(UiPointer, TheTopmostElementTakesThePress) {
  Board b;
  int under = 0, over = 0;
  // Under spans x 540 to 740 and Over, shifted by 50, spans 590 to 790. So x = 700 lies in both
  // and 560 only in Under.
  b.button("Under", {0, 0}, {200, 80}, &under);
  b.button("Over", {50, 0}, {200, 80}, &over);  // a later sibling draws on top
  b.tap({700, 360});                            // inside both
  b.tap({560, 360});                            // only under
  EXPECT_EQ(over, 1);
  EXPECT_EQ(under, 1);
}

TEST(UiPointer, ACoverBlocksTheButtonBelowUnlessItLetsPressesThrough) {
  Board b;
  int clicks = 0;
  b.button("Buy", {0, 0}, {200, 80}, &clicks);
  // The cover is a sibling made after the button and larger than it. It has no listener, yet its
  // image alone is enough to stop the press.
  Object* cover = b.w.element("Lock", b.canvas, {0, 0}, {300, 300});
  Image* coverImage = cover->addComponent<Image>();
  b.tap(kCentre);
  EXPECT_EQ(clicks, 0) << "a shown lock cover takes the press";
  coverImage->raycastTarget = false;
  b.tap(kCentre);
  EXPECT_EQ(clicks, 1);
  // Made a raycast target again so that the next tap gets through only because the cover is
  // inactive.
  coverImage->raycastTarget = true;
  cover->setActive(false);
  b.tap(kCentre);
  EXPECT_EQ(clicks, 2) << "a hidden cover is not there";
}

TEST(UiPointer, APressOnAChildReachesTheButtonAbove) {
  Board b;
  int clicks = 0;
  Button* play = b.button("Play", {0, 0}, {200, 80}, &clicks);
  Object* icon = b.w.element("Icon", &play->object(), {0, 0}, {40, 40});
  icon->addComponent<Image>();  // raycast target without listeners of its own
  // The hit test returns the topmost image, while the press target is the nearest object up the
  // parent chain that handles pointers. The icon is a child of the button, so its press climbs to
  // it; a sibling cover has no such path.
  EXPECT_EQ(b.w.ui.hit(kCentre), icon);
  EXPECT_EQ(b.w.ui.pressTarget(kCentre), &play->object());
  b.tap(kCentre);
  EXPECT_EQ(clicks, 1);
}

TEST(UiPointer, AHigherSortOrderCanvasDrawsAndTakesPressesOnTop) {
  Board b;
  int below = 0, above = 0;
  Object* overlay = b.w.canvas("Overlay");
  // Sort order is compared between canvases before creation order, which alone would have put the
  // later canvas on top.
  overlay->getComponent<Canvas>()->sortOrder = 10;
  b.button("Ad", {0, 0}, {200, 80}, &above, overlay);
  // Created after the overlay but on a canvas of lower order: still underneath.
  Object* late = b.w.canvas("Late");
  b.button("Menu", {0, 0}, {200, 80}, &below, late);
  b.tap(kCentre);
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
}

TEST(UiPointer, PedalIsHeldUntilReleasedEvenOutside) {
  Board b;
  Object* gas = b.w.element("Gas", b.canvas, {500, -250}, {120, 160});
  gas->addComponent<Image>();
  auto* pedal = gas->addComponent<PedalButton>();
  Object* brake = b.w.element("Brake", b.canvas, {-500, -250}, {120, 160});
  brake->addComponent<Image>();
  auto* brakePedal = brake->addComponent<PedalButton>();

  // Pedal centres in screen pixels: 640 + 500 = 1140 across, and 360 + 250 = 610 down because the
  // layout offset of -250 points downwards.
  Vec2 gasAt{1140, 610}, brakeAt{140, 610};
  b.w.down(gasAt, 1);
  EXPECT_TRUE(pedal->pressing);
  // Each finger id holds its own pedal, so releasing finger 1 later must leave the brake held by
  // finger 2.
  b.w.down(brakeAt, 2);
  EXPECT_TRUE(brakePedal->pressing);
  EXPECT_EQ(b.w.ui.activeTouches(), 2);
  b.w.move({900, 200}, 1);  // the finger slides off the pedal
  EXPECT_TRUE(pedal->pressing);
  b.w.up({900, 200}, 1);
  EXPECT_FALSE(pedal->pressing);
  EXPECT_TRUE(brakePedal->pressing);
  EXPECT_EQ(b.w.ui.activeTouches(), 1);
  // Finger 2 is never lifted here; deactivating the object has to clear the pressed state by
  // itself.
  brake->setActive(false);  // a hidden pedal cannot be held
  EXPECT_FALSE(brakePedal->pressing);
}

TEST(UiPointer, BehavioursWithPointerHooksHearPressDragAndRelease) {
  Board b;
  // Anchors from corner to corner with zero size make the pad fill the whole canvas, so every
  // point used below lies on it.
  Object* pad = b.w.element("OrbitPad", b.canvas, {0, 0}, {0, 0}, {0, 0}, {1, 1});
  // Zero alpha makes the pad invisible, but it still takes presses.
  pad->addComponent<Image>()->color = {1, 1, 1, 0};
  auto* probe = pad->addComponent<PointerProbe>();
  EXPECT_TRUE(probe->listensToPointer());
  b.w.down({300, 300});
  b.w.move({340, 300});
  b.w.move({380, 320});
  b.w.move({380, 320}, 3);  // another finger that is not down: not a drag of this press
  b.w.up({900, 600});
  using P = PointerEvent::Phase;
  EXPECT_EQ(probe->seen, (std::vector<P>{P::Down, P::Move, P::Move, P::Up}));
}

TEST(UiPointer, ClicksFromTheFrameInputWorkWhileTimeStandsStill) {
  Board b;
  int clicks = 0;
  b.button("Resume", {0, 0}, {200, 80}, &clicks);
  // A paused game stops scaled time, and menus such as this one must still react.
  b.w.engine.time().timeScale = 0;
  // The events go through the input service and a whole engine frame, unlike the down and up
  // helpers that call the interface directly. Press and release land in the same frame and must
  // still count as one click.
  b.w.input.beginFrame();
  b.w.input.pushPointer({PointerEvent::Phase::Down, 0, kCentre, {0, 0}});
  b.w.input.pushPointer({PointerEvent::Phase::Up, 0, kCentre, {0, 0}});
  b.w.frame();
  EXPECT_EQ(clicks, 1);
}

TEST(UiPointer, MouseHoverTintsTheButtonUnderIt) {
  Board b;
  int clicks = 0;
  Button* play = b.button("Play", {0, 0}, {200, 80}, &clicks);
  // A move with no finger down acts as hover rather than drag.
  b.w.move(kCentre);
  EXPECT_TRUE(play->hovered());
  EXPECT_EQ(play->currentTint(), play->hoverColor);
  b.w.down(kCentre);
  // The pointer is still over the button, so the pressed tint has to win over the hover tint.
  EXPECT_EQ(play->currentTint(), play->pressedColor);
  b.w.up(kCentre);
  // Released before moving away, so this move is hover again and clears the tint.
  b.w.move({10, 10});
  EXPECT_FALSE(play->hovered());
  EXPECT_EQ(play->currentTint(), play->normalColor);
}
