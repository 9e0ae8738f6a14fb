/*
 * Turns a speed into a velocity change on the boat's rigid body; repeated calls add up, and a
 * negative speed pushes backwards.
 */
#include "boat/BoatBody.h"

#include "engine/core/Object.h"
#include "engine/physics/Physics.h"

namespace zelkar {

void pushForward(engine::Object* boat, float speed) {
  if (!boat) return;
  if (auto* body = boat->getComponent<engine::Rigidbody>())
    body->addForce(boat->transform().forward() * speed, engine::ForceMode::VelocityChange);
}

}  // namespace zelkar
