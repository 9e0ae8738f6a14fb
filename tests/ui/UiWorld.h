#pragma once
// A headless engine with the interface, audio, device and input services wired as the
// game wires them, and helpers that build a small canvas in code.
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/SceneLoader.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/render/RenderComponents.h"
#include "engine/ui/Ui.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace zktest {

class UiWorld {
 public:
  explicit UiWorld(bool headless = true)
      : engineBox(std::make_unique<engine::Engine>(config(headless))), engine(*engineBox), ui(engine) {
    engine::registerUiTypes();
    engine::registerAudioTypes();
    engine::registerRenderTypes();
    engine.setAudio(&audio);
    engine.setDevice(&device);
    engine.setInput(&input);
    engine.setUi(&ui);
    engine.addSystem(&ui);
    audio.clock = &engine.time();
    engine.resetScene();
  }

  // The scene goes first: its components still talk to the services while they leave.
  ~UiWorld() { engineBox.reset(); }

  static engine::EngineConfig config(bool headless) {
    engine::EngineConfig c;
    c.contentRoot = ZELKAR_CONTENT;
    c.headless = headless;
    return c;
  }

  engine::Scene& scene() { return engine.scene(); }

  /// A canvas at the root, 1280x720 reference.
  engine::Object* canvas(const std::string& name = "Canvas") {
    engine::Object* o = scene().createObject(name);
    o->addComponent<engine::Canvas>();
    return o;
  }

  /// An element with a rect transform: anchored at the centre of its parent unless
  /// anchors are given; position and size in reference units.
  engine::Object* element(const std::string& name, engine::Object* parent, engine::Vec2 pos, engine::Vec2 size,
                          engine::Vec2 anchorMin = {0.5f, 0.5f}, engine::Vec2 anchorMax = {0.5f, 0.5f}) {
    engine::Object* o = scene().createObject(name, parent);
    auto* rt = o->addComponent<engine::RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return o;
  }

  /// Builds objects from a scene document; returns the error, if any.
  std::optional<engine::LoadError> loadJson(const std::string& json) {
    engine.resetScene();
    std::vector<engine::Object*> created;
    engine::Lifecycle::suspend();
    auto err = engine::SceneLoader::buildScene(scene(), nlohmann::json::parse(json), "test.json", created);
    engine::Lifecycle::resume();
    if (!err) engine::SceneLoader::activate(created);
    return err;
  }

  void down(engine::Vec2 p, int id = 0) { ui.pointer({engine::PointerEvent::Phase::Down, id, p, {0, 0}}); }
  void move(engine::Vec2 p, int id = 0) { ui.pointer({engine::PointerEvent::Phase::Move, id, p, {0, 0}}); }
  void up(engine::Vec2 p, int id = 0) { ui.pointer({engine::PointerEvent::Phase::Up, id, p, {0, 0}}); }
  void frame() { engine.frame(1.0 / 60); }

  engine::AudioSystem audio;
  engine::Device device;
  engine::Input input;
  std::unique_ptr<engine::Engine> engineBox;
  engine::Engine& engine;
  engine::UiSystem ui;
};

}  // namespace zktest
