/*
 * Turns one wheel's ground contact into what is drawn: update fetches the contact into hit, sorts
 * it into water or not water, and hands the answer to two helpers that switch the effects and
 * meshes. The wheel is looked up once, in start, on the behaviour's own object.
 */
#include "boat/DetectingCollisionWithGround.h"

#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/render/RenderComponents.h"
#include "vehicle/VantorCarController.h"

#include <algorithm>

namespace zelkar {

namespace {
constexpr float kSpraySpeed = 10.0f;  // km/h, strictly above
constexpr std::size_t kTyreLooks = 4;  // 0-3 tyres, 4-7 on water
}  // namespace

void DetectingCollisionWithGround::start() { wc = object().getComponent<engine::WheelCollider>(); }

void DetectingCollisionWithGround::update() {
  engine::WheelCollider* wheel = wc.get();
  // The order matters: hit.collider is read only after getGroundHit has reported a contact.
  // Returning here skips both helpers.
  if (!wheel || !wheel->getGroundHit(hit) || !hit.collider) return;
  const bool onWater = hit.collider->object().layer() == engine::layers::kWater;
  const VantorCarController* car = Vantor.get();
  // A missing car means no spray, and so does exactly 10 km/h.
  showSpray(onWater && car && car->speedKmh() > kSpraySpeed);
  showWaterLook(onWater);
}

void DetectingCollisionWithGround::showSpray(bool on) {
  for (std::size_t i = 0; i < std::min<std::size_t>(2, WaterParticles.size()); ++i)
    if (engine::Object* o = WaterParticles[i].get()) o->setActive(on);
}

void DetectingCollisionWithGround::showWaterLook(bool onWater) {
  // On water, index 3 is switched off and index 4 on. A shorter list is fine: with 6 entries only
  // 0 to 5 are visited.
  for (std::size_t i = 0; i < std::min<std::size_t>(2 * kTyreLooks, Tyres.size()); ++i)
    if (engine::MeshRenderer* r = Tyres[i].get()) r->setEnabled(i < kTyreLooks ? !onWater : onWater);
}

void DetectingCollisionWithGround::reflect(engine::TypeBuilder<DetectingCollisionWithGround>& t) {
  using C = DetectingCollisionWithGround;
  t.field("wc", &C::wc).field("WaterParticles", &C::WaterParticles).field("Vantor", &C::Vantor).field("Tyres", &C::Tyres);
}

}  // namespace zelkar
