#pragma once
// The autopilot: the player's boat driven by the opponent driver, so that whole races
// run by themselves (headless tests, benchmarks, the spectator race, `--autopilot`).
// While it is on, the player's own driving controls are ignored.
//
// The setting outlives scenes: it is kept in the class-wide `on`, and a persistent
// object "Autopilot" (kept across scene loads) gives the player's boat its driver as
// soon as a race spawns it. Each race it drives also gets a RaceTally beside its race
// manager, which scripts and tests read.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {
class Engine;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace zelkar {

class RaceTally;

/// Switches the autopilot on or off, now and for every race loaded later. False when a
/// race has already placed its racers and none of them is the player's boat.
bool setAutopilot(engine::Engine& e, bool on);

class Autopilot : public engine::Behaviour {
 public:
  /// The autopilot setting (shared: there is one player).
  static bool on;
  /// The player's boat it drives now (null between races).
  engine::Handle<engine::Object> boat;

  /// Gives the player's boat of the running race to the opponent driver, or gives it
  /// back; false when a race has racers but no player's boat.
  bool apply();

  void update() override;

  static void reflect(engine::TypeBuilder<Autopilot>& t);

 private:
  void takeOver(engine::Object& b);
  void giveBack(engine::Object& b);

  engine::Handle<RaceTally> tally_;
};

}  // namespace zelkar
