/*
 * Inherited code does the work: waking runs findControls on the scene, and reflection forwards to
 * PedalStates.
 */
#include "boat/AccelerateControl.h"

#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/ui/Ui.h"

namespace zelkar {

void AccelerateControl::awake() { findControls(scene()); }

void AccelerateControl::reflect(engine::TypeBuilder<AccelerateControl>& t) { PedalStates::reflectInto(t); }

}  // namespace zelkar
