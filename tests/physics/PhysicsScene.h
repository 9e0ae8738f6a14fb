#pragma once
// A headless engine with the Bullet world (and optionally navigation) wired as the game
// wires them, helpers that build small worlds in code, and a probe behaviour that
// records the physics events it receives.
#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"
#include "engine/nav/Nav.h"
#include "engine/physics/Physics.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zktest {

using engine::Object;
using engine::Quat;
using engine::Vec3;

/// Records the trigger and collision events of its object, in arrival order.
class PhysicsProbe : public engine::Behaviour {
 public:
  struct Event {
    std::string what;   // "trigger enter", "collision exit", ...
    std::string other;  // the other collider's object
    engine::Collision collision;
    long long step;
  };
  std::vector<Event> events;

  void onTriggerEnter(engine::Collider& c) override { add("trigger enter", c); }
  void onTriggerStay(engine::Collider& c) override { add("trigger stay", c); }
  void onTriggerExit(engine::Collider& c) override { add("trigger exit", c); }
  void onCollisionEnter(const engine::Collision& c) override { add("collision enter", *c.collider, &c); }
  void onCollisionExit(const engine::Collision& c) override { add("collision exit", *c.collider, &c); }

  /// The events' names in order, stays collapsed to one ("trigger stay" once per run).
  std::vector<std::string> sequence() const {
    std::vector<std::string> out;
    for (const Event& e : events)
      if (out.empty() || out.back() != e.what) out.push_back(e.what);
    return out;
  }
  int count(const std::string& what) const {
    int n = 0;
    for (const Event& e : events) n += e.what == what;
    return n;
  }
  const Event* first(const std::string& what) const {
    for (const Event& e : events)
      if (e.what == what) return &e;
    return nullptr;
  }

 private:
  void add(std::string what, engine::Collider& other, const engine::Collision* c = nullptr) {
    Event e{std::move(what), other.object().name(), c ? *c : engine::Collision{}, engine().time().frameCount};
    events.push_back(std::move(e));
  }
};

class PhysicsScene {
 public:
  explicit PhysicsScene(bool withNav = false) : engineBox_(std::make_unique<engine::Engine>(config())) {
    engine::registerPhysicsTypes();
    physics_ = engine::createPhysicsWorld(*engineBox_);
    if (withNav) nav_ = engine::createNavSystem(*engineBox_);
    engineBox_->resetScene();
  }
  // The world goes before the engine, as in the game (see createPhysicsWorld).
  ~PhysicsScene() {
    nav_.reset();
    physics_.reset();
    engineBox_.reset();
  }

  static engine::EngineConfig config() {
    engine::EngineConfig c;
    c.contentRoot = std::filesystem::temp_directory_path();
    return c;
  }

  engine::Engine& engine() { return *engineBox_; }
  engine::Scene& scene() { return engineBox_->scene(); }
  engine::PhysicsWorld& physics() { return *physics_; }
  engine::NavSystem& nav() { return *nav_; }

  /// Runs frames of 1/60 s for `seconds` of game time.
  void run(double seconds) {
    int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) engineBox_->frame(1.0 / 60);
  }
  /// Runs exactly `n` physics steps (frames of one step each).
  void steps(int n) {
    for (int i = 0; i < n; ++i) engineBox_->frame(engineBox_->time().fixedDeltaTime);
  }

  /// A water surface: a plane mesh collider on layer 10.
  Object* water(Vec3 size = {200, 1, 200}, float y = 0) {
    Object* o = scene().createObject("Water");
    o->setLayer(engine::layers::kWater);
    o->transform().setPosition({0, y, 0});
    auto* m = o->addComponent<engine::MeshCollider>();
    m->mesh = "plane";
    m->size = size;
    return o;
  }

  /// A box collider, static (no body) when `mass` is 0.
  Object* box(const std::string& name, Vec3 position, Vec3 size, float mass = 0, int layer = 0,
              Object* parent = nullptr) {
    Object* o = scene().createObject(name, parent);
    o->setLayer(layer);
    o->transform().setPosition(position);
    if (mass > 0) o->addComponent<engine::Rigidbody>()->setMass(mass);
    o->addComponent<engine::BoxCollider>()->size = size;
    return o;
  }

  /// Builds objects from a scene document (the content path); returns the error, if any.
  std::optional<engine::LoadError> loadJson(const std::string& json) {
    std::vector<Object*> created;
    engine::Lifecycle::suspend();
    auto err = engine::SceneLoader::buildScene(scene(), nlohmann::json::parse(json), "test.json", created);
    engine::Lifecycle::resume();
    if (!err) engine::SceneLoader::activate(created);
    return err;
  }

 private:
  std::unique_ptr<engine::Engine> engineBox_;
  std::unique_ptr<engine::PhysicsWorld> physics_;
  std::unique_ptr<engine::NavSystem> nav_;
};

inline engine::Rigidbody* body(Object* o) { return o->getComponent<engine::Rigidbody>(); }

}  // namespace zktest
