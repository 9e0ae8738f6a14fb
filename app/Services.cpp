#include "app/Services.h"

#include "app/GameTypes.h"
#include "engine/audio/MixerBackend.h"
#include "engine/device/SdlDeviceBackend.h"
#include "engine/storage/SqliteStorage.h"

#include <cstdlib>

namespace zelkar {

Services::~Services() {
  // The scene goes first: its components still talk to the services while they leave.
  engine.reset();
  ads.reset();
  nav.reset();
  physics.reset();
  ui.reset();
  if (storage) storage->flush();
}

std::unique_ptr<Services> makeServices(const ServiceOptions& options) {
  registerAllTypes();
  auto s = std::make_unique<Services>();
  if (options.saveDir.empty())
    s->storage = std::make_unique<engine::MemoryStorage>();
  else
    s->storage = std::make_unique<engine::SqliteStorage>(options.saveDir / "save.db");

  engine::EngineConfig config;
  config.contentRoot = options.contentRoot;
  config.seed = options.seed;
  config.headless = options.headless;
  if (!options.headless) {
    // Headless keeps the same audio and device state, with nothing audible or real.
    s->audioBackend = engine::createMixerBackend();
    s->audio.backend = s->audioBackend.get();
    s->deviceBackend = engine::createSdlDeviceBackend();
    s->device.backend = s->deviceBackend.get();
  }
  s->engine = std::make_unique<engine::Engine>(config);
  engine::Engine& e = *s->engine;
  s->audio.clock = &e.time();
  e.setStorage(s->storage.get());
  e.setAudio(&s->audio);
  e.setDevice(&s->device);
  e.setInput(&s->input);
  s->ui = std::make_unique<engine::UiSystem>(e);
  e.setUi(s->ui.get());
  e.addSystem(s->ui.get());  // frame step 4: pointer events, typing and clicks
  s->ads = engine::installAdServices(e);
  if (options.physics) {
    // Physics first: the navigation agents read the poses of the step that just ran.
    s->physics = engine::createPhysicsWorld(e);
    s->nav = engine::createNavSystem(e);
  }
  return s;
}

std::filesystem::path defaultContentRoot() {
  if (const char* env = std::getenv("ZELKAR_CONTENT"); env && *env) return env;
  return std::filesystem::path(ZELKAR_SOURCE_DIR) / "content";
}

std::filesystem::path defaultSaveDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "zelkar";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "zelkar";
  return std::filesystem::current_path() / "zelkar-save";
}

}  // namespace zelkar
