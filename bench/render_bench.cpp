// Frame cost of the renderer at 1280x720 on software OpenGL (SDL's offscreen driver on
// Mesa llvmpipe): a sea with 2,000 meshes of eight kinds, particle effects and a full
// interface canvas. Reports the frame time and the draw calls per frame.
//
//   SDL_VIDEODRIVER=offscreen LP_NUM_THREADS=2 taskset -c 0,1 build/release/bench/render_bench
//
// (the bench sets SDL_VIDEODRIVER=offscreen and LP_NUM_THREADS=2 itself when unset).
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Ui.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>

using namespace engine;

namespace {

std::shared_ptr<Material> paint(Color c, std::string shader = "lit", std::string texture = "") {
  auto m = std::make_shared<Material>();
  m->color = c;
  m->shader = std::move(shader);
  m->texture = std::move(texture);
  return m;
}

struct Harbour {
  AudioSystem audio;
  Device device;
  Input input;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<UiSystem> ui;
  std::unique_ptr<PlatformBackend> platform;
  std::unique_ptr<Renderer> renderer;

  Harbour(int width, int height) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("LP_NUM_THREADS", "2", 0);  // llvmpipe's rasteriser threads: a two-core machine
    EngineConfig config;
    config.contentRoot = ZELKAR_CONTENT;
    config.headless = false;
    engine = std::make_unique<Engine>(config);
    ui = std::make_unique<UiSystem>(*engine);
    engine->setAudio(&audio);
    engine->setDevice(&device);
    engine->setInput(&input);
    engine->setUi(ui.get());
    engine->addSystem(ui.get());
    platform = createSdlPlatform();
    if (!platform) return;
    WindowConfig w;
    w.width = width;
    w.height = height;
    w.vsync = false;
    if (!platform->createWindow(w)) return;
    ui->screenSize = platform->screenSize();
    renderer = createGlRenderer(*engine, *platform);
    if (!renderer) return;
    engine->addSystem(renderer.get());
    engine->resetScene("Bench");
    buildWorld();
    buildCanvas();
  }
  ~Harbour() {
    engine.reset();
    renderer.reset();
    platform.reset();
  }

  void buildWorld() {
    Scene& s = engine->scene();
    Object* cam = s.createObject("Camera");
    cam->addComponent<Camera>();
    cam->transform().setPosition({0, 12, -40});
    cam->transform().lookAt({0, 0, 60});
    Object* sun = s.createObject("Sun");
    sun->addComponent<Light>();
    sun->transform().setEulerAngles({45, 30, 0});
    Object* sea = s.createObject("Sea");
    auto* water = sea->addComponent<MeshRenderer>();
    water->mesh = "plane";
    water->size = {2000, 1, 2000};
    water->materials = {paint({0.08f, 0.32f, 0.45f, 1}, "water")};
    const char* kinds[] = {"box", "crate", "buoy", "cylinder", "hull", "wedge", "torus", "sphere"};
    const Color colours[] = {{0.9f, 0.2f, 0.1f, 1}, {0.95f, 0.8f, 0.2f, 1}, {0.2f, 0.5f, 0.9f, 1}, {0.8f, 0.6f, 0.35f, 1}};
    std::shared_ptr<Material> materials[4];
    for (int i = 0; i < 4; ++i) materials[i] = paint(colours[i], "lit", i == 3 ? "crate" : "");
    auto white = paint({0.92f, 0.92f, 0.9f, 1});
    for (int i = 0; i < 2000; ++i) {
      Object* o = s.createObject("Prop");
      // A field of props 50 wide and 40 deep, most of it in view.
      o->transform().setPosition({static_cast<float>(i % 50) * 6 - 150, 0.5f, static_cast<float>(i / 50) * 8});
      o->transform().setEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
      auto* r = o->addComponent<MeshRenderer>();
      r->mesh = kinds[i % 8];
      r->size = r->mesh == "torus" ? Vec3(3, 0.3f, 3) : r->mesh == "hull" ? Vec3(2, 1.2f, 4.5f) : Vec3(1.5f);
      r->materials = {materials[i % 4], white};
    }
    const char* effects[] = {"spray", "wake", "ripples", "flames", "sparks"};
    for (int i = 0; i < 10; ++i) {
      Object* o = s.createObject("Effect");
      o->transform().setPosition({static_cast<float>(i) * 8 - 40, 0.6f, 10});
      o->addComponent<ParticleEmitter>()->kind = effects[i % 5];
    }
  }

  Object* element(Object* parent, const std::string& name, Vec2 pos, Vec2 size, Vec2 anchor = {0.5f, 0.5f}) {
    Object* o = engine->scene().createObject(name, parent);
    auto* rt = o->addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return o;
  }
  void label(Object* parent, const std::string& words, Vec2 pos, float size, Vec2 anchor) {
    Object* o = element(parent, "Label", pos, {size * 14, size * 1.6f}, anchor);
    auto* t = o->addComponent<Text>();
    t->text = words;
    t->fontSize = size;
  }

  // A race HUD: position, laps, clock, standings, pedals, nitro gauge, pause button,
  // a name field and a slider.
  void buildCanvas() {
    Object* canvas = engine->scene().createObject("VantorCanvas");
    canvas->addComponent<Canvas>();
    label(canvas, "Position 1/6", {200, -40}, 36, {0, 1});
    label(canvas, "Lap 2/3", {200, -90}, 30, {0, 1});
    label(canvas, "01:23:45", {-200, -40}, 36, {1, 1});
    label(canvas, "最好 --:--:--", {-200, -90}, 28, {1, 1});
    for (int i = 0; i < 6; ++i) label(canvas, std::to_string(i + 1) + ". Racer " + std::to_string(i + 1), {200, -160.0f - i * 40}, 24, {0, 1});
    const char* buttons[] = {"Gas", "Brake", "Handbrake", "Nitro", "Camera", "Pause"};
    for (int i = 0; i < 6; ++i) {
      Object* b = element(canvas, buttons[i], {-120.0f - (i % 3) * 150, 100.0f + (i / 3) * 150}, {130, 130}, {1, 0});
      b->addComponent<Image>()->color = {0.1f, 0.1f, 0.12f, 0.6f};
      if (i < 3)
        b->addComponent<PedalButton>();
      else
        b->addComponent<Button>();
      label(b, buttons[i], {0, 0}, 24, {0.5f, 0.5f});
    }
    Object* gauge = element(canvas, "Nitro", {120, 120}, {160, 160}, {0, 0});
    auto* fill = gauge->addComponent<Image>();
    fill->color = {1, 0.5f, 0.1f, 1};
    fill->fillMethod = FillMethod::Radial360;
    fill->setFillAmount(0.7f);
    Object* bar = element(canvas, "Speed", {0, 60}, {500, 30}, {0.5f, 0});
    auto* speed = bar->addComponent<Image>();
    speed->fillMethod = FillMethod::Horizontal;
    speed->setFillAmount(0.6f);
    Object* slider = element(canvas, "Volume", {0, 120}, {400, 40}, {0.5f, 0});
    slider->addComponent<Image>()->color = {0, 0, 0, 0};
    slider->addComponent<Slider>()->setValue(0.4f);
    Object* field = element(canvas, "Name", {0, -60}, {400, 60}, {0.5f, 1});
    field->addComponent<Image>()->color = {1, 1, 1, 0.9f};
    field->addComponent<InputField>()->text = "Player";
    label(canvas, "RACE COMPLETED", {0, 0}, 72, {0.5f, 0.5f});
    label(canvas, "种族 完成", {0, -80}, 48, {0.5f, 0.5f});
  }
};

// CPU time of the whole process, every thread (the rasteriser's included), in ms. Per
// frame it is the work a frame costs, which a busy machine changes less than the wall
// time it takes.
double processCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// One frame of the game loop: input, the engine's frame (render included), the swap.
void showFrame(Harbour& h) {
  h.platform->pollEvents(h.input, *h.ui);
  h.engine->frame(1.0 / 60);
  h.platform->swap();
}

// False (the benchmark skipped) without an OpenGL context; else warmed up: fonts baked,
// meshes uploaded, and nothing left for the rasteriser to finish.
bool ready(Harbour& h, benchmark::State& state) {
  if (!h.renderer) {
    state.SkipWithError("no OpenGL context (SDL offscreen driver with Mesa needed)");
    return false;
  }
  for (int i = 0; i < 5; ++i) showFrame(h);
  glFinish();
  return true;
}

void BM_RenderFrame2000MeshesAndCanvas(benchmark::State& state) {
  Harbour h(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!ready(h, state)) return;
  const double cpuStart = processCpuMs();
  for (auto _ : state) {
    h.platform->pollEvents(h.input, *h.ui);
    h.engine->frame(1.0 / 60);
    glFinish();  // count the rasteriser's work, not just the commands
    h.platform->swap();
  }
  const RenderStats& s = h.renderer->stats();
  state.counters["cpu_ms_per_frame"] = (processCpuMs() - cpuStart) / static_cast<double>(state.iterations());
  state.counters["draw_calls"] = s.drawCalls;
  state.counters["mesh_batches"] = s.meshBatches;
  state.counters["ui_draw_calls"] = s.uiDrawCalls;
  state.counters["meshes_drawn"] = s.meshesDrawn;
  state.counters["triangles"] = s.meshTriangles;
  state.counters["particles"] = s.particles;
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
// The same frames as a game shows them: no wait for each frame to finish before the next
// one is prepared, so the rasteriser's threads fill frame N while the main thread builds
// N+1. Each timed iteration is kPipelinedFrames frames and ends with all of them finished.
constexpr int kPipelinedFrames = 10;
void BM_RenderFramesPipelined(benchmark::State& state) {
  Harbour h(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  if (!ready(h, state)) return;
  const double cpuStart = processCpuMs();
  for (auto _ : state) {
    for (int i = 0; i < kPipelinedFrames; ++i) showFrame(h);
    glFinish();
  }
  state.counters["cpu_ms_per_frame"] = (processCpuMs() - cpuStart) / (static_cast<double>(state.iterations()) * kPipelinedFrames);
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()) * kPipelinedFrames,
                                             benchmark::Counter::kIsRate);
}
// 1280x720 is the figure that counts; 640x360 shows how much of it is filling pixels.
BENCHMARK(BM_RenderFrame2000MeshesAndCanvas)->Args({1280, 720})->Args({640, 360})->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();
BENCHMARK(BM_RenderFramesPipelined)->Args({1280, 720})->Unit(benchmark::kMillisecond)->MinTime(3.0)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
