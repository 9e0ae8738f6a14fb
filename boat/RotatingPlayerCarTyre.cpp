/*
 * Reads the pedals' pressing flags through the AccelerateControl found at start, so a pedal forced
 * by the drive selector spins the part just as a pressed one does.
 */
#include "boat/RotatingPlayerCarTyre.h"

#include "boat/AccelerateControl.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/ui/Ui.h"

namespace zelkar {

namespace {
// At 60 frames per second this makes 3000 degrees, or about 8.3 turns, per second.
constexpr float kSpinPerFrame = 50.0f;  // degrees

bool held(const engine::Handle<engine::PedalButton>& h) {
  const engine::PedalButton* p = h.get();
  return p && p->pressing;
}
}  // namespace

void RotatingPlayerCarTyre::start() { AC = scene().findObjectOfType<AccelerateControl>(); }

void RotatingPlayerCarTyre::update() {
  const AccelerateControl* ac = AC.get();
  // The search is not repeated, so without a control at start the part stays still.
  if (!ac) return;
  if (held(ac->gobgasbtn))
    transform().rotate(engine::math::kRight, kSpinPerFrame);
  else if (held(ac->gobgReversebtn))
    transform().rotate(engine::math::kRight, -kSpinPerFrame);
}

void RotatingPlayerCarTyre::reflect(engine::TypeBuilder<RotatingPlayerCarTyre>& t) {
  t.field("AC", &RotatingPlayerCarTyre::AC);
}

}  // namespace zelkar
