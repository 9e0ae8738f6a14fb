/*
 * Collects a frame's input: beginFrame clears events and press edges but keeps held_, then
 * setAction and pushPointer fill them in.
 */
#include "engine/input/Input.h"

namespace engine {

void Input::beginFrame() {
  pressed_.fill(false);
  pointerEvents.clear();
  typedText.clear();
  backspaces = 0;
  submits = 0;
  compositionChanged = false;
  pointerDelta = {0, 0};
}

void Input::setAction(Action a, bool down) {
  std::size_t i = index(a);
  // A repeated down while held raises no second edge.
  if (down && !held_[i]) pressed_[i] = true;
  held_[i] = down;
}

void Input::pushPointer(const PointerEvent& e) {
  pointerEvents.push_back(e);
  if (e.pointerId != 0 && e.pointerId != 1) return;  // the mouse or the first finger
  if (e.phase == PointerEvent::Phase::Move) pointerDelta += e.delta;
  pointerPosition = e.position;
}

}  // namespace engine
