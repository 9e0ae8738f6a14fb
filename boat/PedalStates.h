#pragma once
// The three-way drive selector shared by AccelerateControl and the ring races' game
// manager: Accelerator forces the gas pedal held, Brake the hand-brake, Reverse the brake
// (which reverses once stopped), and each shows its indicator image. A forced pedal stays
// held until the player presses and releases that pedal.
//
// A class that carries the selector inherits from PedalStates (beside Behaviour), calls
// findControls() on creation and registers the fields and operations with
// PedalStates::reflectInto(t), so both classes expose the same six names.
#include "engine/core/Handle.h"

namespace engine {
class Object;
class PedalButton;
class Scene;
}  // namespace engine

namespace zelkar {

class PedalStates {
 public:
  engine::Handle<engine::PedalButton> gobgasbtn;
  engine::Handle<engine::PedalButton> gobgReversebtn;
  engine::Handle<engine::PedalButton> gobHandBrake;
  engine::Handle<engine::Object> FowradImageBtn;
  engine::Handle<engine::Object> ReverseImageBtn;
  engine::Handle<engine::Object> NeutralImageBtn;

  /// Forward: gas held, brake and hand-brake let go; the forward image shows.
  void Accelerator();
  /// Neutral: hand-brake held, gas and brake let go; the neutral image shows.
  void Brake();
  /// Reverse: brake held, gas and hand-brake let go; the reverse image shows.
  void Reverse();

  /// Finds the pedals and images under "VantorCanvas/Controller Buttons".
  void findControls(engine::Scene& scene);

  template <class T>
  static void reflectInto(T& t) {
    t.field("gobgasbtn", &PedalStates::gobgasbtn)
        .field("gobgReversebtn", &PedalStates::gobgReversebtn)
        .field("gobHandBrake", &PedalStates::gobHandBrake)
        .field("FowradImageBtn", &PedalStates::FowradImageBtn)
        .field("ReverseImageBtn", &PedalStates::ReverseImageBtn)
        .field("NeutralImageBtn", &PedalStates::NeutralImageBtn)
        .op("Accelerator", &PedalStates::Accelerator)
        .op("Brake", &PedalStates::Brake)
        .op("Reverse", &PedalStates::Reverse);
  }

 private:
  void force(bool gas, bool brake, bool handbrake);
  void showImages(bool forward, bool reverse, bool neutral);
};

}  // namespace zelkar
