// Canvas scaling and rect layout: where elements land on screens of several sizes.
#include "ui/UiWorld.h"

using namespace engine;

namespace {

// Compares x, y, width and height (z and w) one by one, so a failure names the component that is
// off. The tolerance is a hundredth of a pixel, which absorbs float rounding but no real shift.
void expectRect(Vec4 got, Vec4 want) {
  EXPECT_NEAR(got.x, want.x, 0.01f);
  EXPECT_NEAR(got.y, want.y, 0.01f);
  EXPECT_NEAR(got.z, want.z, 0.01f);
  EXPECT_NEAR(got.w, want.w, 0.01f);
}

}  // namespace

// The factor is screen height over the canvas's reference height of 720: 1080 / 720 = 1.5 and 360
// / 720 = 0.5. Width plays no part.
TEST(UiLayout, CanvasScaleMatchesTheReferenceHeight) {
  Canvas c;
  EXPECT_FLOAT_EQ(c.scaleFactor({1280, 720}), 1.0f);
  EXPECT_FLOAT_EQ(c.scaleFactor({1920, 1080}), 1.5f);
  EXPECT_FLOAT_EQ(c.scaleFactor({2560, 720}), 1.0f);  // a wider screen keeps the height
  EXPECT_FLOAT_EQ(c.scaleFactor({640, 360}), 0.5f);
}

TEST(UiLayout, RectsFollowAnchorsPivotPositionAndSize) {
  struct Case {
    const char* what;
    Vec2 screen, anchorMin, anchorMax, pivot, pos, size;
    // Positions go in with y pointing up and come out with y pointing down. For "bottom left" the
    // top edge is 720 - 20 - 50 = 650. With stretched anchors the size is added to the parent's,
    // so -20 gives 1280 - 20 = 1260 wide.
    Vec4 want;  // x, y from the top left, width, height, in pixels
  } cases[] = {
      {"centred", {1280, 720}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {540, 310, 200, 100}},
      {"centred, scaled 1.5", {1920, 1080}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {810, 465, 300, 150}},
      {"centred on a wide screen", {2560, 720}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}, {1180, 310, 200, 100}},
      {"bottom left", {1280, 720}, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {10, 650, 100, 50}},
      {"top right, inset", {1280, 720}, {1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 40}, {1170, 10, 100, 40}},
      {"stretched with margins", {1280, 720}, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {10, 10, 1260, 700}},
      {"moved up 100", {1280, 720}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {200, 100}, {540, 210, 200, 100}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    zktest::UiWorld w;
    Object* e = w.element("E", w.canvas(), c.pos, c.size, c.anchorMin, c.anchorMax);
    // The element helper takes no pivot, so it is set before the rect is read.
    e->getComponent<RectTransform>()->pivot = c.pivot;
    expectRect(screenRectOf(*e, c.screen), c.want);
  }
}

TEST(UiLayout, ChildrenLayOutInsideTheirParentAndScaleWithIt) {
  zktest::UiWorld w;
  Object* panel = w.element("Panel", w.canvas(), {0, 0}, {400, 200});
  Object* corner = w.element("Corner", panel, {0, 0}, {50, 50}, {0, 1}, {0, 1});
  // Anchor and pivot both at the top left pin the corner to the panel's own top left, (1280 - 400)
  // / 2 = 440 and (720 - 200) / 2 = 260.
  corner->getComponent<RectTransform>()->pivot = {0, 1};
  Object* label = w.scene().createObject("Label", panel);  // no rect transform: fills its parent
  expectRect(screenRectOf(*panel, {1280, 720}), {440, 260, 400, 200});
  expectRect(screenRectOf(*corner, {1280, 720}), {440, 260, 50, 50});
  expectRect(screenRectOf(*label, {1280, 720}), {440, 260, 400, 200});

  // A panel popping to twice its size grows about its pivot, children with it.
  panel->transform().setLocalScale({2, 2, 1});
  // Doubling 400x200 about the centre at (640, 360) moves the top left to 640 - 400 = 240 and 360
  // - 200 = 160.
  expectRect(screenRectOf(*panel, {1280, 720}), {240, 160, 800, 400});
  expectRect(screenRectOf(*corner, {1280, 720}), {240, 160, 100, 100});
  EXPECT_FLOAT_EQ(uiScaleOf(*corner, {1280, 720}), 2.0f);
}
