/*
 * Reaches the transform, scene and engine through the owning object, so object_ must be set before
 * these accessors are used.
 */
#include "engine/core/Component.h"

#include "engine/core/Lifecycle.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {

Transform& Component::transform() const { return object_->transform(); }
Scene& Component::scene() const { return object_->scene(); }
Engine& Component::engine() const { return object_->engine(); }

void Component::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  // The flag is stored first, so the refresh sees the new value.
  Lifecycle::refresh(*this);
}

void Component::listenToObject() { listens_ = true; }

}  // namespace engine
