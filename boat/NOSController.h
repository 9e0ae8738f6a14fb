#pragma once
// The nitro: a one-shot forward boost fired from the on-screen nitro button when its
// gauge is full. The gauge is the radial fill of the button's own image
// ("VantorCanvas/Controller Buttons/NOSBoat/NOSimage"): it refills at 0.15 per second,
// and after a boost it drains at the same rate while the flames on the boat burn; the
// flames go out when it is empty. A click counts only once the race has started, no
// boost is running and the gauge is full.
//
// The flames and the boat (found by tags "nos" and "Player" 3.5 s after the start) also
// serve the jump boost, which the player's input behaviour runs (JumpBoost.h).
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {
class Image;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace zelkar {

class RaceManager;

class NOSController : public engine::Behaviour {
 public:
  engine::Handle<engine::Object> carFlames;
  engine::Handle<engine::Object> CurrentPlayerVehicle;
  engine::Handle<engine::Object> NOSBtn;
  engine::Handle<engine::Image> NosImage;
  /// Boost requested: applied (and cleared) in the next frame.
  bool NosBool = false;
  /// Boost running: the gauge drains and the flames show.
  bool FillBool = false;
  engine::Handle<RaceManager> RaceManagerScript;

  /// Finds the boat and its flames (3.5 s after the start).
  void Initialise();
  /// Hooks the button's click and puts the flames out (0.5 s after Initialise).
  void InitialiseNos();
  /// The nitro button's click handler.
  void NOSbtnPressed();

  void awake() override;
  void start() override;
  void update() override;

  static void reflect(engine::TypeBuilder<NOSController>& t);

 private:
  float gauge() const;
  void setGauge(float v);
  void applyBoost();
};

}  // namespace zelkar
