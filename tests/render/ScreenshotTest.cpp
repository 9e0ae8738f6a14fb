// A small scene drawn for real (software OpenGL through SDL's offscreen driver) and its
// picture checked in broad terms: sky and sea, a lit boat, labels in English and
// Chinese, a gauge half full and a button.
#include "engine/render/Screenshot.h"
#include "render/WindowWorld.h"

#include <stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include <unistd.h>

using namespace engine;

namespace {

struct Picture {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  const unsigned char* at(int x, int y) const { return &px[(static_cast<std::size_t>(y) * w + x) * 4]; }
  /// Share of pixels in a screen rectangle that pass a test.
  template <class F>
  float share(Vec4 r, F&& test) const {
    int hits = 0, all = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.w); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.z); ++x, ++all)
        if (test(at(x, y))) ++hits;
    return all ? static_cast<float>(hits) / all : 0.0f;
  }
};

/// The PNG at `file`, or an empty picture when there is none.
Picture loadPicture(const std::string& file) {
  Picture p;
  int n = 0;
  if (unsigned char* data = stbi_load(file.c_str(), &p.w, &p.h, &n, 4)) {
    p.px.assign(data, data + static_cast<std::size_t>(p.w) * p.h * 4);
    stbi_image_free(data);
  }
  return p;
}

/// Runs `frames` frames of the window and pictures the last one.
Picture shootPicture(zktest::WindowWorld& w, const std::string& file, int frames) {
  ScreenshotAt shot(w.engine, *w.renderer, file, (frames - 1) / 60.0);
  w.engine.addSystem(&shot);
  for (int i = 0; i < frames && !shot.done(); ++i) w.windowFrame();
  w.engine.removeSystem(&shot);
  EXPECT_TRUE(shot.saved());
  return loadPicture(file);
}

bool white(const unsigned char* p) { return p[0] > 200 && p[1] > 200 && p[2] > 200; }
bool green(const unsigned char* p) { return p[1] > 180 && p[0] < 90 && p[2] < 90; }
bool red(const unsigned char* p) { return p[0] > 110 && p[1] < 70 && p[2] < 70; }
bool blue(const unsigned char* p) { return p[2] > 180 && p[0] < 120 && p[1] < 150; }

std::shared_ptr<Material> material(Color c, const std::string& shader = "lit") {
  auto m = std::make_shared<Material>();
  m->color = c;
  m->shader = shader;
  return m;
}

/// Builds the scene in code: a camera over the sea looking at a boat, the sun, and a
/// canvas with two labels on dark panels, a half-full gauge and a button.
struct Harbour {
  zktest::WindowWorld w{true};
  Object* canvas = nullptr;

  Harbour() {
    if (!w.renderer) return;
    Scene& s = w.scene();
    Object* cam = s.createObject("Camera");
    cam->addComponent<Camera>();
    cam->transform().setPosition({0, 2.6f, -7});
    cam->transform().lookAt({0, 0.5f, 0});
    Object* sun = s.createObject("Sun");
    sun->addComponent<Light>();
    sun->transform().setEulerAngles({50, 20, 0});
    Object* sea = s.createObject("Sea");
    auto* water = sea->addComponent<MeshRenderer>();
    water->mesh = "plane";
    water->size = {400, 1, 400};
    water->materials = {material({0.08f, 0.32f, 0.45f, 1}, "water")};
    Object* boat = s.createObject("Boat");
    boat->transform().setPosition({0, 0.5f, 0});
    boat->transform().setEulerAngles({0, 60, 0});
    auto* hull = boat->addComponent<MeshRenderer>();
    hull->mesh = "hull";
    hull->size = {2, 1.2f, 4.5f};
    hull->materials = {material({0.85f, 0.1f, 0.08f, 1}), material({0.9f, 0.9f, 0.85f, 1})};

    canvas = w.canvas();
    label("English", {-420, 280}, "RACE COMPLETED");
    label("Chinese", {420, 280}, "种族 完成");
    Object* gaugeBack = w.element("GaugeBack", canvas, {-400, -250}, {320, 60});
    gaugeBack->addComponent<Image>()->color = {0.05f, 0.05f, 0.05f, 1};
    Object* gauge = w.element("Gauge", gaugeBack, {0, 0}, {300, 40});
    auto* fill = gauge->addComponent<Image>();
    fill->color = {0, 1, 0, 1};
    fill->fillMethod = FillMethod::Horizontal;
    fill->setFillAmount(0.5f);
    Object* button = w.element("Play", canvas, {420, -250}, {240, 80});
    button->addComponent<Image>()->color = {0.15f, 0.35f, 1.0f, 1};
    button->addComponent<Button>();
    Object* text = w.scene().createObject("Text", button);
    text->addComponent<Text>()->text = "PLAY";
  }

  void label(const std::string& name, Vec2 at, const std::string& words) {
    Object* panel = w.element(name, canvas, at, {360, 70});
    panel->addComponent<Image>()->color = {0.05f, 0.05f, 0.08f, 1};
    Object* o = w.scene().createObject("Text", panel);
    auto* t = o->addComponent<Text>();
    t->text = words;
    t->fontSize = 40;
    t->color = {1, 1, 1, 1};
  }

  /// The rectangle of a canvas element in the picture.
  Vec4 rectOf(const std::string& path) { return screenRectOf(*w.scene().find(path), w.ui.screenSize); }

  Picture shoot(const std::string& file, int frames) { return shootPicture(w, file, frames); }
};

std::string pictureFile(const char* name) {
  auto dir = std::filesystem::temp_directory_path() / "zelkar-render-tests";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

}  // namespace

TEST(Screenshot, HarbourSceneShowsSeaBoatLabelsGaugeAndButton) {
  Harbour h;
  ASSERT_TRUE(h.w.ready()) << "no offscreen window (SDL_VIDEODRIVER=offscreen and Mesa's EGL are needed)";
  ASSERT_TRUE(h.w.renderer) << "the renderer did not start";
  Picture p = h.shoot(pictureFile("harbour.png"), 10);
  ASSERT_EQ(p.w, 640);
  ASSERT_EQ(p.h, 360);

  // Not blank: the top is sky, the bottom is sea, and they differ.
  const unsigned char* sky = p.at(320, 8);
  const unsigned char* sea = p.at(320, 350);
  EXPECT_GT(sky[2], 150) << "a bright sky at the top";
  EXPECT_LT(sea[0] + sea[1] + sea[2], sky[0] + sky[1] + sky[2]) << "a darker sea below";
  EXPECT_GT(sea[2], sea[0]) << "the sea is blue-green";

  // The boat in the middle, lit: red faces in more than one shade.
  Vec4 middle{200, 120, 240, 150};
  EXPECT_GT(p.share(middle, red), 0.04f);
  int lightest = 0, darkest = 255;
  for (int y = 120; y < 270; ++y)
    for (int x = 200; x < 440; ++x)
      if (red(p.at(x, y))) {
        lightest = std::max<int>(lightest, p.at(x, y)[0]);
        darkest = std::min<int>(darkest, p.at(x, y)[0]);
      }
  EXPECT_GT(lightest - darkest, 30) << "faces toward the sun are lighter";

  // Labels: white glyphs on their dark panels, English and Chinese alike.
  for (const char* path : {"Canvas/English", "Canvas/Chinese"}) {
    float ink = p.share(h.rectOf(path), white);
    EXPECT_GT(ink, 0.01f) << path;
    EXPECT_LT(ink, 0.6f) << path << ": glyphs, not a white block";
  }
  // The gauge at 0.5: its left half green, its right half not.
  Vec4 g = h.rectOf("Canvas/GaugeBack/Gauge");
  Vec4 left{g.x + 2, g.y + 2, g.z / 2 - 4, g.w - 4}, right{g.x + g.z / 2 + 2, g.y + 2, g.z / 2 - 4, g.w - 4};
  EXPECT_GT(p.share(left, green), 0.95f);
  EXPECT_LT(p.share(right, green), 0.05f);
  EXPECT_NEAR(p.share(g, green), 0.5f, 0.06f);
  // The button: blue with its white label.
  Vec4 b = h.rectOf("Canvas/Play");
  EXPECT_GT(p.share(b, blue), 0.6f);
  EXPECT_GT(p.share(b, white), 0.004f);
}

TEST(Screenshot, BatchingKeepsDrawCallsFewAndOnlyActiveCamerasDraw) {
  Harbour h;
  ASSERT_TRUE(h.w.ready() && h.w.renderer);
  // Three hundred crates and buoys in two colours.
  for (int i = 0; i < 300; ++i) {
    Object* o = h.w.scene().createObject("Prop");
    o->transform().setPosition({static_cast<float>(i % 20) * 3 - 30, 0.5f, static_cast<float>(i / 20) * 3 + 5});
    auto* r = o->addComponent<MeshRenderer>();
    r->mesh = i % 2 ? "crate" : "buoy";
    r->materials = {material(i % 3 ? Color{0.8f, 0.6f, 0.3f, 1} : Color{1, 0.5f, 0, 1})};
  }
  h.w.windowFrame();
  const RenderStats& s = h.w.renderer->stats();
  EXPECT_EQ(s.cameras, 1);
  EXPECT_GT(s.meshesDrawn, 100);
  // Water, hull (two parts), crates and buoys (two parts each, near and far versions).
  EXPECT_LE(s.meshBatches, 12);
  EXPECT_LT(s.drawCalls, 40);

  Object* second = h.w.scene().createObject("RearCamera");
  second->addComponent<Camera>()->depth = 1;
  h.w.windowFrame();
  EXPECT_EQ(h.w.renderer->stats().cameras, 2);
  second->setActive(false);  // hiding a camera object switches it off
  h.w.windowFrame();
  EXPECT_EQ(h.w.renderer->stats().cameras, 1);
}

TEST(Screenshot, TheSameShadersRunOnAnOpenGlEsContext) {
  zktest::WindowWorld w(true, 320, 180, true);
  ASSERT_TRUE(w.ready()) << "no GLES 3 context from the offscreen driver";
  ASSERT_TRUE(w.platform->glesContext());
  ASSERT_TRUE(w.renderer) << "a program did not build as GLSL ES 3.00 (see the log)";
  Object* cam = w.scene().createObject("Camera");
  cam->addComponent<Camera>();
  Object* sea = w.scene().createObject("Sea");
  sea->transform().setPosition({0, -2, 0});
  auto* water = sea->addComponent<MeshRenderer>();
  water->mesh = "plane";
  water->size = {100, 1, 100};
  water->materials = {material({0.1f, 0.3f, 0.5f, 1}, "water")};
  Object* label = w.element("Label", w.canvas(), {0, 0}, {400, 100});
  label->addComponent<Text>()->text = "GO!";
  w.windowFrame();
  EXPECT_GE(w.renderer->stats().meshBatches, 1);
  EXPECT_GE(w.renderer->stats().uiDrawCalls, 1);
}

TEST(Screenshot, RadialGaugeFillsClockwiseAndTheBusySpinnerShows) {
  zktest::WindowWorld w(true);
  ASSERT_TRUE(w.ready() && w.renderer);
  Object* canvas = w.canvas();
  // A quarter of a turn from the bottom, clockwise as the player sees it: the lower
  // left quarter of the gauge.
  Object* gauge = w.element("Gauge", canvas, {-400, 0}, {200, 200});
  auto* img = gauge->addComponent<Image>();
  img->color = {0, 1, 0, 1};
  img->fillMethod = FillMethod::Radial360;
  img->setFillAmount(0.25f);
  w.device.setBusyIndicatorStyle(Device::IndicatorStyle::LargeInverted);
  w.device.startBusyIndicator();
  Picture p = shootPicture(w, pictureFile("radial.png"), 1);
  ASSERT_FALSE(p.px.empty());

  Vec4 r = screenRectOf(*gauge, w.ui.screenSize);
  float hw = r.z / 2, hh = r.w / 2;
  auto quarter = [&](float x, float y) { return Vec4{r.x + x * hw + 3, r.y + y * hh + 3, hw - 6, hh - 6}; };
  EXPECT_GT(p.share(quarter(0, 1), green), 0.9f) << "lower left";
  EXPECT_LT(p.share(quarter(1, 1), green), 0.05f) << "lower right";
  EXPECT_LT(p.share(quarter(0, 0), green), 0.05f) << "upper left";
  EXPECT_LT(p.share(quarter(1, 0), green), 0.05f) << "upper right";

  // The large inverted spinner: a light backdrop with dark spokes in the middle.
  Vec4 middle{320 - 30, 180 - 30, 60, 60};
  auto light = [](const unsigned char* px) { return px[0] > 200 && px[1] > 200 && px[2] > 200; };
  auto dark = [](const unsigned char* px) { return px[0] < 120 && px[1] < 120 && px[2] < 120; };
  EXPECT_GT(p.share(middle, light), 0.3f);
  EXPECT_GT(p.share(middle, dark), 0.03f);
  w.device.stopBusyIndicator();
  w.windowFrame();
}

TEST(Screenshot, PlainImagesBlendWhereSeeThroughAndCoverWhereOpaque) {
  // Untextured images take their own path (no texture read; no blending when opaque):
  // a half-clear white one over black gives grey, an opaque one its own colour.
  zktest::WindowWorld w(true);
  ASSERT_TRUE(w.ready() && w.renderer);
  Object* back = w.element("Back", w.canvas(), {0, 0}, {300, 100});
  back->addComponent<Image>()->color = {0, 0, 0, 1};
  Object* veil = w.element("Veil", back, {-75, 0}, {150, 100});
  veil->addComponent<Image>()->color = {1, 1, 1, 0.5f};
  Object* solid = w.element("Solid", back, {75, 0}, {150, 100});
  solid->addComponent<Image>()->color = {0.2f, 0.4f, 0.6f, 1};
  Picture p = shootPicture(w, pictureFile("plain.png"), 1);
  ASSERT_FALSE(p.px.empty());
  auto centre = [&](Object* o) {
    Vec4 r = screenRectOf(*o, w.ui.screenSize);
    return p.at(static_cast<int>(r.x + r.z / 2), static_cast<int>(r.y + r.w / 2));
  };
  const unsigned char* grey = centre(veil);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(grey[c], 128, 2) << "channel " << c;
  const unsigned char* own = centre(solid);
  EXPECT_NEAR(own[0], 51, 1);
  EXPECT_NEAR(own[1], 102, 1);
  EXPECT_NEAR(own[2], 153, 1);
}

TEST(Screenshot, CommandLineScreenshotWorksUnderXvfb) {
#ifndef ZK_XVFB_RUN
  GTEST_SKIP() << "xvfb-run was not found when the build was configured";
#else
  // The game itself, in a window on a virtual X display, pictures the menu at 2 s.
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("zelkar-xvfb-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string file = (dir / "menu.png").string();
  std::string command = std::string("env -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy '") + ZK_XVFB_RUN + "' -a '" +
                        ZELKAR_EXE + "' --save-dir '" + dir.string() + "' --screenshot '" + file + "' --at 2";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  Picture p = loadPicture(file);
  ASSERT_FALSE(p.px.empty()) << "no PNG at " << file;
  EXPECT_EQ(p.w, 1280);
  EXPECT_EQ(p.h, 720);
  // A real picture: many colours, and light text on the darker menu.
  std::set<int> colours;
  for (int y = 0; y < p.h; y += 4)
    for (int x = 0; x < p.w; x += 4) {
      const unsigned char* c = p.at(x, y);
      colours.insert((c[0] >> 3) << 10 | (c[1] >> 3) << 5 | c[2] >> 3);
    }
  EXPECT_GT(colours.size(), 50u);
  float text = p.share({0, 0, static_cast<float>(p.w), static_cast<float>(p.h)}, white);
  EXPECT_GT(text, 0.002f);
  EXPECT_LT(text, 0.5f);
  fs::remove_all(dir);
#endif
}
