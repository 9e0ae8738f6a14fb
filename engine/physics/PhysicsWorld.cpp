#include "engine/physics/Physics.h"

#include <cassert>

namespace engine {

PhysicsWorld::PhysicsWorld() {
  for (std::uint32_t& row : matrix_) row = layers::kAllLayers;
  // Knocked-out and respawning racers ("IgnoreCollision") pass through every other
  // layer and each other; they still float on the water and, through the scenery rule,
  // hit the banks and ramps.
  const std::uint32_t ignore = 1u << layers::kIgnoreCollision;
  for (int l = 0; l < 32; ++l) matrix_[l] &= ~ignore;
  matrix_[layers::kIgnoreCollision] = 1u << layers::kWater;
  matrix_[layers::kWater] |= ignore;
  sceneryLayers_ = ignore;
}

void PhysicsWorld::setLayersCollide(int a, int b, bool collide) {
  assert(a >= 0 && a < 32 && b >= 0 && b < 32);
  if (collide) {
    matrix_[a] |= 1u << b;
    matrix_[b] |= 1u << a;
  } else {
    matrix_[a] &= ~(1u << b);
    matrix_[b] &= ~(1u << a);
  }
  filterChanged();
}

void PhysicsWorld::setTouchesScenery(int layer, bool touches) {
  assert(layer >= 0 && layer < 32);
  if (touches)
    sceneryLayers_ |= 1u << layer;
  else
    sceneryLayers_ &= ~(1u << layer);
  filterChanged();
}

}  // namespace engine
