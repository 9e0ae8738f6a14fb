#pragma once
// The game clock. Scaled time stands still while timeScale is 0; unscaled and real time
// run on. Headless, every frame is exactly 1/fps of unscaled time and the real clock
// advances with it, so real-time waits are deterministic too.

namespace engine {

struct Time {
  float timeScale = 1.0f;
  /// Scaled game time in seconds (inside a physics step: the time of that step).
  double time = 0;
  /// Scaled duration of this frame (inside a physics step: fixedDeltaTime).
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  double unscaledTime = 0;
  double realtimeSinceStartup = 0;
  float fixedDeltaTime = 0.02f;
  double fixedTime = 0;
  long long frameCount = 0;
  bool inFixedStep = false;
  /// A frame never counts more than this much time (a stall does not explode physics).
  static constexpr float kMaxFrameTime = 1.0f / 3.0f;
};

}  // namespace engine
