#pragma once
// Bullet's discrete dynamics world, less work it repeats every step: for bodies at rest
// and for bounds that come out the same. What it computes is the same to the bit.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace engine {

class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  /// Bullet bounds a moving body by its pose and its predicted pose together. After a
  /// step both are the same pose (and so for a body at rest), and one box is enough.
  void updateAabbs() override;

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

  void updateBounds(btCollisionObject& o, const btVector3& threshold);
};

}  // namespace engine
