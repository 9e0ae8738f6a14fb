#pragma once
// A brake zone of a race course: a trigger volume before a tight bend or a jump. An
// opponent driver inside it drives no faster than `targetSpeed` (km/h, the vehicle
// controller's speed unit) and keeps that speed as its knock-out speed afterwards.
//
// Content: an object with a trigger collider (BoxCollider, isTrigger true) and this
// component, usually under the level's "BrakeZones" group.
#include "engine/core/Behaviour.h"

namespace engine {
template <class T>
class TypeBuilder;
}

namespace zelkar {

class Brakezone : public engine::Behaviour {
 public:
  float targetSpeed = 50;

  static void reflect(engine::TypeBuilder<Brakezone>& t);
};

}  // namespace zelkar
