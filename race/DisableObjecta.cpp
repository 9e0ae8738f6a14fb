/*
 * Queues a delayed DisableObjects call on every active frame, which switches the object off.
 */
#include "race/DisableObjecta.h"

#include "engine/core/Object.h"
#include "engine/core/Reflect.h"

namespace zelkar {

namespace {
const engine::OpName kDisableObjects{"DisableObjects"};
constexpr float kHideDelay = 2.5f;
}  // namespace

// At 60 frames a second about 150 requests are pending by the time the first one fires.
void DisableObjecta::update() { invoke(kDisableObjects, kHideDelay); }

void DisableObjecta::DisableObjects() { object().setActive(false); }

void DisableObjecta::reflect(engine::TypeBuilder<DisableObjecta>& t) {
  t.op("DisableObjects", &DisableObjecta::DisableObjects);
}

}  // namespace zelkar
