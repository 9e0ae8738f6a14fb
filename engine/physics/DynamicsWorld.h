#pragma once
// Bullet's discrete dynamics world, less the work it repeats every step for bodies at
// rest. What the world computes is the same to the bit.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine {

class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

 protected:
  /// Bullet predicts every dynamic body's next pose, asleep or not. A body without any
  /// speed predicts a pose that depends on its pose alone, so while that pose and the
  /// prediction it gave last time are both unchanged, the prediction still stands.
  void predictUnconstraintMotion(btScalar timeStep) override;

 private:
  // The last prediction made for a body without speed: from which pose, to which.
  struct StillPrediction {
    btTransform from = btTransform::getIdentity(), to = btTransform::getIdentity();
    btScalar timeStep = 0;
    bool valid = false;
  };
  std::vector<StillPrediction> still_;  // by the body's place in m_nonStaticRigidBodies
};

}  // namespace engine
