#pragma once
// One opponent boat from the shipped templates on a flat water plane, in a race the test
// starts by hand: a race manager without a grid (it places nobody), the boat given its
// race record as the race would give it, a look-ahead target the test places, and a
// path node to be respawned at. Other racers, walls and zones are added by the tests.
#include "ai/OpponentControl.h"
#include "engine/core/Layers.h"
#include "engine/physics/Physics.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"
#include "state/Keys.h"
#include "support/TestWorld.h"
#include "vehicle/VantorCarController.h"

#include <cmath>
#include <string>

namespace zktest {

class OpponentWorld {
 public:
  /// `difficultyDb` is the saved difficulty the driver reads at start (3: none of the
  /// menu's values, so the template's tuning stays).
  explicit OpponentWorld(int difficultyDb = 3) {
    w.storage().setInt(state::kDifficultyDb, difficultyDb);
    w.loadJson(R"({"objects": [
      {"name": "Water", "layer": 10, "components": [
        {"type": "MeshCollider", "mesh": "plane", "size": [3000, 1, 3000]}]},
      {"name": "Race", "components": [{"type": "RaceManager"}]},
      {"name": "Boat", "template": "Opponents/OpponentArrow", "position": [0, 0.1, 0]},
      {"name": "Target"},
      {"name": "Node", "position": [200, 0, 300], "rotation": [0, 90, 0]}]})");
    engine::Object* b = w.scene().find("Boat");
    // The race gives each racer its record after the boat is made.
    stats_ = b->addComponent<zelkar::Statistics>();
    stats_->target = w.scene().find("Target");
    stats_->lastPassedNode = w.scene().find("Node");
    settle();
  }

  engine::Object& boat() { return stats_->object(); }
  zelkar::OpponentControl& driver() { return *boat().getComponent<zelkar::OpponentControl>(); }
  zelkar::VantorCarController& car() { return *boat().getComponent<zelkar::VantorCarController>(); }
  zelkar::Statistics& stats() { return *stats_; }
  zelkar::RaceManager& race() { return *zelkar::RaceManager::instance.get(); }
  engine::Object& target() { return *w.scene().find("Target"); }
  engine::Vec3 boatPosition() { return boat().transform().position(); }

  /// The start releases the racers: the race runs, the vehicle takes inputs.
  void startRace(bool control = true) {
    race().raceStarted = true;
    car().canControl = control;
  }

  /// Puts the look-ahead target `distance` ahead at a bearing (degrees, right positive),
  /// facing the boat's heading; no wander, so the aim point is the target itself.
  void aimAt(float bearing, float distance = 20) {
    driver().maxWanderDistance = 0;
    const engine::Transform& t = boat().transform();
    const engine::Vec3 dir = engine::math::angleAxis(bearing, t.up()) * t.forward();
    target().transform().setPositionAndRotation(t.position() + dir * distance, t.rotation());
  }

  /// A box at the sensors' height, placed in the boat's frame (x right, z forward);
  /// a racer when `racer` (its root carries a race record).
  engine::Object* addBox(const std::string& name, float x, float z, bool racer, engine::Vec3 size = {1, 1, 1},
                         int layer = engine::layers::kDefault) {
    const engine::Transform& t = boat().transform();
    engine::Object* o = w.scene().createObject(name);
    o->setLayer(layer);
    o->transform().setPositionAndRotation(
        t.transformPoint({x, driver().sensorHeight, z}), t.rotation());
    o->addComponent<engine::BoxCollider>()->size = size;
    if (racer) o->addComponent<zelkar::Statistics>();
    return o;
  }

  /// A point `distance` from the boat along a ray turned `degrees` to the right.
  engine::Vec2 along(float degrees, float distance) {
    const float r = degrees * engine::math::kDeg2Rad;
    return {std::sin(r) * distance, std::cos(r) * distance};
  }

  void frames(int n) { w.frames(n, kFps); }
  void run(double seconds) { w.run(seconds, kFps); }

  /// One frame is one physics step: inputs fed in a step come from the sweep before it.
  static constexpr int kFps = 50;
  TestWorld w;

 private:
  /// The boat comes to rest on its wheels before a test begins.
  void settle() { run(1.5); }

  zelkar::Statistics* stats_ = nullptr;
};

}  // namespace zktest
