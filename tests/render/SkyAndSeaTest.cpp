// The sky and the sea drawn for real and read back: the sky is the fog colour at the
// horizon and the camera's background high up, the sea fades into the fog colour with
// distance, so the far sea meets the sky without a seam, and its ripples smooth out
// where they would be finer than a pixel.
#include "engine/render/Screenshot.h"
#include "render/WindowWorld.h"

#include <stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

constexpr Color kZenith{0.20f, 0.40f, 0.90f, 1};
constexpr Color kFog{0.80f, 0.60f, 0.30f, 1};

struct Horizon {
  zktest::WindowWorld w{true};

  explicit Horizon(float fogStart = 10, float fogEnd = 50) {
    if (!w.renderer) return;
    Scene& s = w.scene();
    Object* cam = s.createObject("Camera");
    auto* c = cam->addComponent<Camera>();
    c->background = kZenith;
    c->fieldOfView = 60;
    cam->transform().setPosition({0, 10, 0});
    cam->transform().lookAt({0, 10, 100});  // level: the horizon is the middle row
    Object* sun = s.createObject("Sun");
    auto* light = sun->addComponent<Light>();
    light->fogColor = kFog;
    light->fogStart = fogStart;
    light->fogEnd = fogEnd;
    sun->transform().setEulerAngles({10, 0, 0});  // behind the camera: no sun in view
    Object* sea = s.createObject("Sea");
    auto* water = sea->addComponent<MeshRenderer>();
    water->mesh = "plane";
    water->size = {4000, 1, 4000};
    auto m = std::make_shared<Material>();
    m->color = {0.08f, 0.32f, 0.45f, 1};
    m->shader = "water";
    water->materials = {m};
  }

  std::vector<unsigned char> shoot(int& width, int& height) {
    auto dir = std::filesystem::temp_directory_path() / "zelkar-render-tests";
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "horizon.png").string();
    ScreenshotAt shot(w.engine, *w.renderer, file, 2 / 60.0);
    w.engine.addSystem(&shot);
    for (int i = 0; i < 3 && !shot.done(); ++i) w.windowFrame();
    EXPECT_TRUE(shot.saved());
    std::vector<unsigned char> px;
    int n = 0;
    if (unsigned char* data = stbi_load(file.c_str(), &width, &height, &n, 4)) {
      px.assign(data, data + static_cast<std::size_t>(width) * height * 4);
      stbi_image_free(data);
    }
    return px;
  }
};

// How far apart the brightest and the darkest pixel of a stretch of one row are.
int spread(const std::vector<unsigned char>& px, int width, int row, int fromX, int toX) {
  int lo = 255 * 3, hi = 0;
  for (int x = fromX; x < toX; ++x) {
    const unsigned char* p = &px[(static_cast<std::size_t>(row) * width + x) * 4];
    int v = p[0] + p[1] + p[2];
    lo = std::min(lo, v), hi = std::max(hi, v);
  }
  return hi - lo;
}

int distance(const unsigned char* p, Color c) {
  auto d = [](unsigned char v, float f) { return std::abs(static_cast<int>(v) - static_cast<int>(f * 255 + 0.5f)); };
  return std::max({d(p[0], c.r), d(p[1], c.g), d(p[2], c.b)});
}

}  // namespace

TEST(SkyAndSea, SkyRisesFromTheFogColourToTheBackgroundAndTheFarSeaFadesIntoTheFog) {
  Horizon h;
  ASSERT_TRUE(h.w.ready()) << "no offscreen window (SDL_VIDEODRIVER=offscreen and Mesa's EGL are needed)";
  ASSERT_TRUE(h.w.renderer) << "the renderer did not start";
  int width = 0, height = 0;
  std::vector<unsigned char> px = h.shoot(width, height);
  ASSERT_EQ(width, 640);
  ASSERT_EQ(height, 360);
  auto at = [&](int x, int y) { return &px[(static_cast<std::size_t>(y) * width + x) * 4]; };

  // In the 640x360 picture, row 0 looks 30 degrees up in the middle, row 180 along the
  // horizon, row 176 less than a degree above it, row 185 at the sea about 570 m off (past the fog's end) and row 359 at the
  // sea 20 m off (a quarter fogged).
  struct Case {
    int x, row;
    Color expected;
    int tolerance;
    const char* what;
  } const cases[] = {
      {320, 0, kZenith, 4, "the sky at 30 degrees up is the camera's background"},
      {320, 176, kFog, 4, "the sky just above the horizon is the fog colour"},
      {600, 176, kFog, 4, "the sky just above the horizon is the fog colour"},
      {40, 185, kFog, 4, "the sea past the fog's end is the fog colour"},
      {320, 185, kFog, 4, "the sea past the fog's end is the fog colour"},
      {600, 185, kFog, 4, "the sea past the fog's end is the fog colour"},
  };
  for (const Case& c : cases) EXPECT_LE(distance(at(c.x, c.row), c.expected), c.tolerance) << c.what << " (x " << c.x << ")";

  // The near sea is still water, not fog.
  EXPECT_GT(distance(at(320, 359), kFog), 40) << "the sea 20 m off shows its own colour";
}

TEST(SkyAndSea, RipplesShowNearTheCameraAndSmoothOutWhereTheyWouldBeFinerThanAPixel) {
  Horizon h(1000, 2000);  // no fog near enough to hide anything
  ASSERT_TRUE(h.w.ready()) << "no offscreen window (SDL_VIDEODRIVER=offscreen and Mesa's EGL are needed)";
  ASSERT_TRUE(h.w.renderer) << "the renderer did not start";
  int width = 0, height = 0;
  std::vector<unsigned char> px = h.shoot(width, height);
  ASSERT_EQ(height, 360);
  // Row 350 sees the sea about 18 m off, where a ripple spans dozens of pixels; row 200
  // about 140 m off, where a pixel spans more than a whole ripple.
  EXPECT_GT(spread(px, width, 350, 100, 540), 30) << "the near sea ripples";
  EXPECT_LT(spread(px, width, 200, 100, 540), 20) << "the far sea is smooth, not a flicker of ripples";
}
