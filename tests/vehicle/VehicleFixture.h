#pragma once
// A flat water plane with boats from the shipped templates and, when asked, the driver's
// canvas, for the vehicle controller's behaviour tests.
#include "engine/core/Lifecycle.h"
#include "engine/core/Object.h"
#include "engine/core/SceneLoader.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Ui.h"
#include "support/TestWorld.h"
#include "vehicle/VantorCarController.h"

#include <cmath>
#include <string>
#include <vector>

namespace zktest {

/// The water surface: a solid plane on layer 10, the way the levels build theirs.
inline std::string waterPlane() {
  return R"({"name": "Water", "layer": 10, "components": [
    {"type": "MeshCollider", "mesh": "plane", "size": [3000, 1, 3000]}]})";
}

/// A copy of a boat template, placed on the water.
inline std::string boatAt(const std::string& name, const std::string& templ, float x, float z, float yaw = 0) {
  return "{\"name\": \"" + name + "\", \"template\": \"" + templ + "\", \"position\": [" + std::to_string(x) +
         ", 0.1, " + std::to_string(z) + "], \"rotation\": [0, " + std::to_string(yaw) + ", 0]}";
}

inline std::string pedal(const std::string& name) {
  return "{\"name\": \"" + name + "\", \"components\": [{\"type\": \"RectTransform\"}, {\"type\": \"Image\"}, "
         "{\"type\": \"PedalButton\"}]}";
}

/// The driver's controls under "VantorCanvas", the camera button bound to `boat`'s cameras.
inline std::string driverCanvas(const std::string& boat) {
  return R"({"name": "VantorCanvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Controller Buttons", "components": [{"type": "RectTransform"}], "children": [)" +
         pedal("Gas") + "," + pedal("Brake") + "," + pedal("Handbrake") + "," + pedal("Left") + "," +
         pedal("Right") + R"(,
      {"name": "Change Camera Button", "components": [{"type": "RectTransform"}, {"type": "Image"},
        {"type": "Button", "onClick": [{"target": ")" +
         boat + R"(", "type": "VantorCarController", "op": "ChangeCamera"}]}]}]},
    {"name": "Dashboard", "components": [{"type": "RectTransform"}], "children": [
      {"name": "Speed", "components": [{"type": "RectTransform"}, {"type": "Text", "text": "0"}]}]},
    {"name": "SteeringWheelPanel", "components": [{"type": "RectTransform"}], "children": [
      {"name": "Wheel", "components": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"},
        {"type": "SteeringWheel"}]}]}]})";
}

inline std::string sceneOf(const std::vector<std::string>& objects) {
  std::string s = "{\"objects\": [";
  for (std::size_t i = 0; i < objects.size(); ++i) s += (i ? "," : "") + objects[i];
  return s + "]}";
}

class VehicleWorld {
 public:
  explicit VehicleWorld(const std::vector<std::string>& objects) {
    zelkar::VantorCarController::steeringWheelMode = false;
    zelkar::VantorCarController::tiltSteering = false;
    w.loadJson(sceneOf(objects));
  }
  ~VehicleWorld() {
    zelkar::VantorCarController::steeringWheelMode = false;
    zelkar::VantorCarController::tiltSteering = false;
  }

  zelkar::VantorCarController& car(const std::string& name = "Boat") {
    engine::Object* o = w.scene().find(name);
    EXPECT_NE(o, nullptr) << name;
    return *o->getComponent<zelkar::VantorCarController>();
  }
  engine::Transform& boat(const std::string& name = "Boat") { return w.scene().find(name)->transform(); }
  engine::Input& input() { return w.engine().input(); }
  engine::PedalButton& pedalAt(const std::string& name) {
    return *w.scene().find("VantorCanvas/Controller Buttons/" + name)->getComponent<engine::PedalButton>();
  }

  /// Heading of a boat in degrees, clockwise from +z seen from above (like yaw).
  float heading(const std::string& name = "Boat") {
    engine::Vec3 f = boat(name).forward();
    return std::atan2(f.x, f.z) * engine::math::kRad2Deg;
  }

  void run(double seconds) { w.run(seconds, 50); }
  void frames(int n) { w.frames(n, 50); }

  TestWorld w;
};

/// The smallest signed difference b - a between two headings, degrees.
inline float headingChange(float a, float b) {
  float d = std::fmod(b - a + 540.0f, 360.0f) - 180.0f;
  return d;
}

}  // namespace zktest
