#pragma once
// The input step of the frame when there is no window: starts each frame's input state
// and hands pointer events and typed text to the interface, as the window's platform
// layer does with real events.
#include "app/Services.h"

namespace zelkar {

class HeadlessInput : public engine::FrameSystem {
 public:
  explicit HeadlessInput(Services& s) : s_(s) {}
  void processInput() override;

 private:
  Services& s_;
};

}  // namespace zelkar
