#pragma once
// The player's race buttons, on the player's boat: the respawn button puts the boat back
// on the course at its last passed path node with collisions off for 3 s, the pause
// button pauses or resumes the race. Both buttons are hidden 0.5 s after the start; the
// race display shows them again whenever the race enters its racing state.
//
// Looked up on creation: "VantorCanvas/Respawn_UI" and "VantorCanvas/Pause_UI" (Buttons).
// The race manager adds this to the player's copy when the boat template has none.
//
// The same behaviour starts the jump boost when the boat enters a volume tagged "inAir":
// its routine JumpNOSActivate (boat/JumpBoost.h) works on the scene's nitro controller,
// found by type on creation.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace zelkar {

class NOSController;

class PlayerControl : public engine::Behaviour {
 public:
  engine::Handle<engine::Object> RespawnBtn;
  engine::Handle<engine::Object> PauseBtn;

  /// Respawn button: back to the last passed path node.
  void Respawn();
  /// Pause button: the race manager's pause toggle.
  void GamePausez();
  /// Hides both buttons (scheduled 0.5 s after the start).
  void DelayFalse();
  /// The jump boost (started by name on entering an "inAir" volume).
  engine::Routine JumpNOSActivate();

  void awake() override;
  void start() override;
  void onTriggerEnter(engine::Collider& other) override;

  static void reflect(engine::TypeBuilder<PlayerControl>& t);

 private:
  void startJumpBoost();

  engine::Handle<NOSController> nosController_;
};

}  // namespace zelkar
