#pragma once
// Small scenes for the player boat's behaviours: a floating stunt boat that glides
// through trigger volumes, a probe that watches every physics step, and helpers to build
// the JSON. Frames are 0.02 s, so each frame runs exactly one physics step.
#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "support/TestWorld.h"
#include "vehicle/VantorCarController.h"

#include <functional>
#include <string>
#include <vector>

namespace zktest {

inline constexpr int kBoatFps = 50;
inline constexpr double kStep = 0.02;

/// Runs a callback before its first frame, in every physics step (each after the
/// behaviours that went live before it) and on every trigger entry of its object.
class StepProbe : public engine::Behaviour {
 public:
  std::function<void()> onStart;
  std::function<void()> onStep;
  std::function<void(engine::Collider&)> onEnter;
  void start() override {
    if (onStart) onStart();
  }
  void fixedUpdate() override {
    if (onStep) onStep();
  }
  void onTriggerEnter(engine::Collider& c) override {
    if (onEnter) onEnter(c);
  }
};

inline std::string vec(float x, float y, float z) {
  return "[" + std::to_string(x) + ", " + std::to_string(y) + ", " + std::to_string(z) + "]";
}

/// A trigger volume with a tag, centred at z on the boat's line.
inline std::string volume(const std::string& name, const std::string& tag, float z, float yaw = 0) {
  return R"({"name": ")" + name + R"(", "tag": ")" + tag + R"(", "position": )" + vec(0, 1, z) +
         R"(, "rotation": )" + vec(0, yaw, 0) +
         R"(, "components": [{"type": "BoxCollider", "size": [6, 4, 4], "isTrigger": true}]})";
}

/// A 1.8 x 0.6 x 4 boat floating at y = 1 (no gravity, no drag) and gliding along +z at
/// `speed` m/s, with the stunt behaviour and the wake switcher on it. `extra` adds
/// components after them; `playerObj` is the object whose yaw and roll the levelling aims at.
inline std::string stuntBoat(float speed, const std::string& rotation = "[0, 0, 0]",
                             const std::string& playerObj = ".", const std::string& extra = "") {
  return R"({"name": "Boat", "tag": "Player", "position": [0, 1, 0], "rotation": )" + rotation +
         R"(, "components": [
    {"type": "Rigidbody", "mass": 600, "useGravity": false, "drag": 0, "angularDrag": 0,
     "velocity": )" + vec(0, 0, speed) + R"(},
    {"type": "BoxCollider", "size": [1.8, 0.6, 4]},
    {"type": "AudioSource"},
    {"type": "PLayerCol", "Player": ".", "PlayerObj": ")" + playerObj + R"(",
     "AirSound1": "sounds/boat/air1", "AirSound2": "sounds/boat/air2",
     "Metal_effectTemplate": "Boat/MetalSparks"},
    {"type": "WaterEffcetControoler", "Speedparticles": "Boat/FastWake", "Stopparticles": "Boat/Ripples",
     "PLayerColScript": "."})" + extra + R"(],
   "children": [{"name": "FastWake"}, {"name": "Ripples", "active": false}]})";
}

inline std::string scene(const std::vector<std::string>& objects) {
  std::string s = "{\"objects\": [";
  for (std::size_t i = 0; i < objects.size(); ++i) s += (i ? "," : "") + objects[i];
  return s + "]}";
}

/// A test world stepping at 50 frames per second with the shared wake flag cleared.
class BoatWorld {
 public:
  explicit BoatWorld(const std::vector<std::string>& objects, std::uint64_t seed = 1) : w(true, seed) {
    zelkar::VantorCarController::forwardWake = false;
    w.loadJson(scene(objects));
  }

  engine::Object* find(const std::string& path) { return w.scene().find(path); }
  template <class T>
  T& component(const std::string& path) {
    engine::Object* o = find(path);
    EXPECT_NE(o, nullptr) << path;
    T* c = o ? o->getComponent<T>() : nullptr;
    EXPECT_NE(c, nullptr) << path;
    return *c;
  }
  double now() { return w.engine().time().time; }
  void frames(int n) { w.frames(n, kBoatFps); }
  void run(double seconds) { w.run(seconds, kBoatFps); }
  /// Runs frames until `done` holds (at most `limit` seconds); false when it never did.
  bool runUntil(const std::function<bool()>& done, double limit) {
    for (int i = 0; i < static_cast<int>(limit * kBoatFps + 0.5); ++i) {
      if (done()) return true;
      frames(1);
    }
    return done();
  }
  /// Runs frames until game time reaches `t`.
  void runTo(double t) {
    while (now() + 1e-6 < t) frames(1);
  }
  StepProbe& probe(const std::string& path) { return *find(path)->addComponent<StepProbe>(); }

  TestWorld w;
};

}  // namespace zktest
