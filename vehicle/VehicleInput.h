#pragma once
// The player's side of the vehicle controller: the on-screen pedals, steering buttons,
// steering wheel and tilt under "VantorCanvas", and the keyboard and game controller,
// all turned into the same four driving inputs. Not a behaviour: the controller owns
// one and calls it from its physics step.
#include "engine/core/Handle.h"

namespace engine {
class Button;
class Input;
class Object;
class PedalButton;
class Scene;
class Text;
}  // namespace engine

namespace zelkar {

class SteeringWheel;

/// The four driving inputs a driver fills (throttle, brake, hand-brake 0..1, steer -1..1).
struct DriveInputs {
  float throttle = 0;
  float brake = 0;
  float handbrake = 0;
  float steer = 0;
};

/// How fast the pedals and the steering follow a finger or a key.
struct InputFeel {
  float pedalRise = 3.5f;
  float pedalFall = 6;
  float steerRise = 3.5f;
  float steerFall = 6;
};

class VehicleInput {
 public:
  /// Finds the controls under "VantorCanvas"; missing ones stay empty.
  void findControls(engine::Scene& scene);
  /// The canvas' change-camera button (null when the scene has none).
  engine::Button* cameraButton() const;
  /// Shows the steering controls of the current setting: the left and right buttons, or
  /// the steering wheel (tilt shows neither).
  void showSteeringControls(bool wheelMode, bool tilt) const;

  /// Moves `io` toward what the controls ask for, over one physics step of `dt`.
  void follow(const engine::Input& in, bool wheelMode, bool tilt, const InputFeel& feel,
              float dt, DriveInputs& io) const;
  /// Lets every input fall back toward rest (controls ignored).
  static void release(const InputFeel& feel, float dt, DriveInputs& io);

  /// The keys that stand for on-screen buttons (camera, nitro) click them.
  void clickButtonsForKeys(const engine::Input& in) const;
  /// Writes the speed into the dashboard text.
  void showSpeed(float kmh) const;

  /// What the pedals ask for now, 0 or 1 (the held flags and the keys).
  float gasTarget(const engine::Input& in) const;
  float brakeTarget(const engine::Input& in) const;
  float handbrakeTarget(const engine::Input& in) const;
  /// Where the steering wants to be, -1..1, by the steering setting.
  float steerTarget(const engine::Input& in, bool wheelMode, bool tilt) const;

 private:
  struct SteerAim {
    float value;
    bool analog;  // a wheel, stick or tilt: followed as it is, not eased
  };
  SteerAim aim(const engine::Input& in, bool wheelMode, bool tilt) const;

  engine::Handle<engine::PedalButton> gas_, brake_, handbrake_, left_, right_;
  engine::Handle<SteeringWheel> wheel_;
  engine::Handle<engine::Object> leftObj_, rightObj_, wheelObj_;
  engine::Handle<engine::Text> speedText_;
  engine::Handle<engine::Button> cameraButton_, nitroButton_;
  mutable int shownSpeed_ = -1;
};

}  // namespace zelkar
