#include "vehicle/CrashResponse.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/device/Device.h"
#include "engine/physics/Physics.h"
#include "state/Settings.h"
#include "vehicle/VantorCarController.h"

#include <cmath>

namespace zelkar {

bool CrashResponse::isCrash(const VantorCarController& car, const engine::Collision& c) {
  float impact = c.relativeSpeed();
  // The boat skims the water at speed: touching a water surface is a crash only by how
  // hard the hull slaps into it (a belly flop), not by how fast it slides along it.
  if (c.object && c.object->layer() == engine::layers::kWater && !c.contacts.empty())
    impact = std::fabs(engine::math::dot(c.relativeVelocity, c.contacts.front().normal));
  return impact >= car.minimumImpact;
}

void CrashResponse::onCollision(VantorCarController& car, const engine::Collision& c) {
  if (!car.crashClip || !isCrash(car, c)) return;
  engine::AudioSource* source = car.crashSource.get();
  if (!source) source = car.object().getComponent<engine::AudioSource>();
  if (!source) return;
  source->playOneShot(car.crashClip, car.crashVolume);
  ++crashes_;
  // The vibration belongs with the crash sound: one buzz per crash heard, and only for
  // the player's own boat (opponents bumping each other far away do not shake the phone).
  if (car.aiControlled) return;
  engine::Engine& e = car.engine();
  if (state::vibrationOn(e.storage())) e.device().vibrate();
}

}  // namespace zelkar
