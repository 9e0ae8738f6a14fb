#pragma once
// Input state of one frame: keys and game controller buttons mapped to the game's
// actions, the device back key, pointer events and typed text. The platform fills it;
// scenario scripts and tests push into it the same way.
#include "engine/ui/Ui.h"

#include <array>
#include <string>
#include <vector>

namespace engine {

enum class Action {
  Gas,        // up / W / controller A or right trigger
  Brake,      // down / S / controller B or left trigger (reverse once stopped)
  SteerLeft,  // left / A
  SteerRight, // right / D
  Handbrake,  // space / controller X
  Camera,     // C / controller Y
  Nitro,      // N / controller right shoulder
  Pause,      // P / controller start
  Back,       // Escape / Android back / controller back
  Count
};

class Input {
 public:
  /// Clears this frame's events and edges; the platform calls it before it polls the
  /// events of a new frame (they are delivered at frame step 4).
  void beginFrame();

  void setAction(Action a, bool down);
  bool held(Action a) const { return held_[index(a)]; }
  bool pressedThisFrame(Action a) const { return pressed_[index(a)]; }
  /// The device back key went down this frame.
  bool backKeyDown() const { return pressedThisFrame(Action::Back); }
  /// Analog steering from a controller stick or tilt, -1..1 (0 when none).
  float steerAxis = 0;

  std::vector<PointerEvent> pointerEvents;  // this frame's, in order
  std::string typedText;                     // this frame's, UTF-8
  int backspaces = 0;
  int submits = 0;                           // Enter presses while typing
  /// The IME composition in progress (valid when compositionChanged is set this frame).
  std::string composition;
  bool compositionChanged = false;
  /// The mouse or first finger: where it is and how far it moved this frame (pixels, y down).
  Vec2 pointerPosition{0, 0};
  Vec2 pointerDelta{0, 0};
  /// Adds a pointer event of this frame and follows the primary pointer.
  void pushPointer(const PointerEvent& e);

 private:
  static std::size_t index(Action a) { return static_cast<std::size_t>(a); }
  std::array<bool, static_cast<std::size_t>(Action::Count)> held_{};
  std::array<bool, static_cast<std::size_t>(Action::Count)> pressed_{};
};

}  // namespace engine
