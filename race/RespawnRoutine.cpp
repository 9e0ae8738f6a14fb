/*
 * Moves a racer to a given pose and suspends its collisions for a while, in one routine that spans
 * many frames.
 */
#include "race/RespawnRoutine.h"

#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"

namespace zelkar {

namespace {
constexpr float kLift = 0.1f;
}

void setLayerBelow(engine::Object& root, int layer) {
  for (engine::Object* child : root.children())
    child->forEachInHierarchy([layer](engine::Object& o) { o.setLayer(layer); });
}

engine::Routine respawnRoutine(engine::Handle<engine::Object> racer, engine::Vec3 position, engine::Quat rotation,
                               float ignoreCollisionTime) {
  engine::Object* r = racer.get();
  if (!r) co_return;
  // Speed and spin are cleared so that the racer does not carry its old motion into the new place.
  if (auto* body = r->getComponent<engine::Rigidbody>()) {
    body->setVelocity(engine::Vec3(0));
    body->setAngularVelocity(engine::Vec3(0));
  }
  r->transform().setPositionAndRotation(position + engine::Vec3(0, kLift, 0), rotation);
  setLayerBelow(*r, engine::layers::kIgnoreCollision);
  co_await engine::seconds(ignoreCollisionTime);
  // The racer may be destroyed during the wait, so the handle is resolved again instead of reusing
  // the old pointer.
  if (engine::Object* again = racer.get()) setLayerBelow(*again, engine::layers::kDefault);
}

}  // namespace zelkar
