#pragma once
// The vehicle's answer to a hard hit: the crash sound and, when the player allows it,
// one vibration. Not a behaviour: the controller owns one and calls it on collisions.
namespace engine {
class Engine;
struct Collision;
}  // namespace engine

namespace zelkar {

class VantorCarController;

class CrashResponse {
 public:
  /// True when the collision is hard enough to count as a crash (relative speed at
  /// least the vehicle's minimum impact).
  static bool isCrash(const VantorCarController& car, const engine::Collision& c);
  /// Plays the crash sound and, for the player's boat (not aiControlled), vibrates once
  /// when "Vibration" is exactly "True".
  void onCollision(VantorCarController& car, const engine::Collision& c);

  int crashes() const { return crashes_; }

 private:
  int crashes_ = 0;
};

}  // namespace zelkar
