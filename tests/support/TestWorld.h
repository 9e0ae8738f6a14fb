#pragma once
// A running game for tests: the real engine and services, headless, with the saved state
// in memory. Build a scene in code or from JSON, step frames, assert.
#include "app/Services.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/SceneLoader.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

namespace zktest {

class TestWorld {
 public:
  explicit TestWorld(bool physics = true, std::uint64_t seed = 1) {
    zelkar::ServiceOptions o;
    o.contentRoot = ZELKAR_CONTENT;
    o.seed = seed;
    o.physics = physics;
    services = zelkar::makeServices(o);
    engine().resetScene();
  }

  engine::Engine& engine() { return *services->engine; }
  engine::Scene& scene() { return engine().scene(); }
  engine::Storage& storage() { return *services->storage; }

  /// Replaces the scene with objects described in JSON ({"objects": [...]}).
  void loadJson(const std::string& json) {
    engine().resetScene();
    std::vector<engine::Object*> created;
    engine::Lifecycle::suspend();
    auto err = engine::SceneLoader::buildScene(scene(), nlohmann::json::parse(json), "test.json", created);
    engine::Lifecycle::resume();
    ASSERT_FALSE(err.has_value()) << err->describe();
    engine::SceneLoader::activate(created);
  }

  /// Runs frames of 1/fps for `seconds` of unscaled time.
  void run(double seconds, int fps = 60) {
    int n = static_cast<int>(seconds * fps + 0.5);
    for (int i = 0; i < n; ++i) engine().frame(1.0 / fps);
  }
  void frames(int n, int fps = 60) {
    for (int i = 0; i < n; ++i) engine().frame(1.0 / fps);
  }

  std::unique_ptr<zelkar::Services> services;
};

}  // namespace zktest
