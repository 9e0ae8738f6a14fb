/*
 * Drives a selector in which each position writes all three pedals and all three images, so
 * nothing of the previous position remains. The selected position is not stored as such; it shows
 * only in the pedals' pressing flags and the visible image. findControls has to run first, because
 * until then the handles are empty and a selection changes nothing.
 */
#include "boat/PedalStates.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Ui.h"

namespace zelkar {

namespace {

engine::PedalButton* pedalAt(engine::Scene& scene, const char* path) {
  engine::Object* o = scene.find(path);
  // Null covers both a missing object and one without a pedal component; hold then skips that
  // pedal.
  return o ? o->getComponent<engine::PedalButton>() : nullptr;
}

void show(const engine::Handle<engine::Object>& h, bool on) {
  if (engine::Object* o = h.get()) o->setActive(on);
}

void hold(const engine::Handle<engine::PedalButton>& h, bool on) {
  if (engine::PedalButton* p = h.get()) p->pressing = on;
}

}  // namespace

void PedalStates::findControls(engine::Scene& scene) {
  gobgasbtn = pedalAt(scene, "VantorCanvas/Controller Buttons/Gas");
  gobgReversebtn = pedalAt(scene, "VantorCanvas/Controller Buttons/Brake");
  gobHandBrake = pedalAt(scene, "VantorCanvas/Controller Buttons/Handbrake");
  FowradImageBtn = scene.find("VantorCanvas/Controller Buttons/ForwardImage");
  ReverseImageBtn = scene.find("VantorCanvas/Controller Buttons/ReverseImage");
  NeutralImageBtn = scene.find("VantorCanvas/Controller Buttons/NeutralImage");
}

void PedalStates::Accelerator() {
  force(true, false, false);
  showImages(true, false, false);
}

// In force the third argument is the hand-brake and in showImages it is the neutral image, so the
// two calls line up.
void PedalStates::Brake() {
  force(false, false, true);
  showImages(false, false, true);
}

void PedalStates::Reverse() {
  force(false, true, false);
  showImages(false, true, false);
}

void PedalStates::force(bool gas, bool brake, bool handbrake) {
  hold(gobgasbtn, gas);
  // Despite its name, gobgReversebtn is the pedal found under "Brake", so it takes the brake
  // value.
  hold(gobgReversebtn, brake);
  hold(gobHandBrake, handbrake);
}

void PedalStates::showImages(bool forward, bool reverse, bool neutral) {
  show(FowradImageBtn, forward);
  show(ReverseImageBtn, reverse);
  show(NeutralImageBtn, neutral);
}

}  // namespace zelkar
