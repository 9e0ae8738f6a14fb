#pragma once
// Everything one running game needs, built in one place (the window app, the headless
// runner and the tests share it).
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/nav/Nav.h"
#include "engine/adsdk/AdServices.h"
#include "engine/physics/Physics.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Ui.h"

#include <filesystem>
#include <memory>
#include <optional>

namespace zelkar {

struct ServiceOptions {
  std::filesystem::path contentRoot;
  /// Folder of save.db; empty: keep the saved state in memory only.
  std::filesystem::path saveDir;
  std::uint64_t seed = 1;
  bool headless = true;
  bool physics = true;
};

struct Services {
  std::unique_ptr<engine::Storage> storage;
  // The real audio and device backends (windowed runs); they outlive the engine, whose
  // sources stop while the last scene goes.
  std::unique_ptr<engine::AudioBackend> audioBackend;
  std::unique_ptr<engine::DeviceBackend> deviceBackend;
  engine::AudioSystem audio;
  engine::Device device;
  engine::Input input;
  std::unique_ptr<engine::Engine> engine;
  std::unique_ptr<engine::UiSystem> ui;
  std::unique_ptr<engine::PhysicsWorld> physics;
  std::unique_ptr<engine::NavSystem> nav;
  std::unique_ptr<engine::AdServices> ads;

  ~Services();
};

/// Builds the engine and its services; registers every type.
std::unique_ptr<Services> makeServices(const ServiceOptions& options);

/// The content folder: $ZELKAR_CONTENT, else next to the executable's source tree.
std::filesystem::path defaultContentRoot();
/// The save folder: $XDG_DATA_HOME/zelkar, else ~/.local/share/zelkar.
std::filesystem::path defaultSaveDir();

}  // namespace zelkar
