/*
 * Publishes the settings of the physics components under string names, so that code holding only a
 * name can reach them. The body's values go through getter and setter pairs, while colliders and
 * wheels expose their data members directly. Each reflect function fills the builder for its own
 * type, and the registration function at the end ties each type to its name.
 */
#include "engine/core/Reflect.h"
#include "engine/nav/Nav.h"
#include "engine/physics/Physics.h"

namespace engine {
namespace {

// Templated because each collider has its own builder type; a pointer to a Collider member
// converts to one of the derived class, so one list serves them all.
template <class T>
void colliderFields(TypeBuilder<T>& t) {
  t.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
}

}  // namespace

void Rigidbody::reflect(TypeBuilder<Rigidbody>& t) {
  // Accessors, not members: velocity_ and angularVelocity_ hold the values only while there is no
  // Bullet body, so a direct write could miss the live one.
  t.property("mass", &Rigidbody::mass, &Rigidbody::setMass)
      .property("drag", &Rigidbody::drag, &Rigidbody::setDrag)
      .property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::setAngularDrag)
      .property("useGravity", &Rigidbody::useGravity, &Rigidbody::setUseGravity)
      .property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setKinematic)
      .property("constraints", &Rigidbody::constraints, &Rigidbody::setConstraints)
      .property("centerOfMass", &Rigidbody::centerOfMass, &Rigidbody::setCenterOfMass)
      .property("velocity", &Rigidbody::velocity, &Rigidbody::setVelocity)
      .property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::setAngularVelocity);
}

void BoxCollider::reflect(TypeBuilder<BoxCollider>& t) {
  colliderFields(t);
  // A write through this bare member pointer does not call shapeChanged(); after the collider's
  // first step the writer must do so.
  t.field("size", &BoxCollider::size);
}

void SphereCollider::reflect(TypeBuilder<SphereCollider>& t) {
  colliderFields(t);
  t.field("radius", &SphereCollider::radius);
}

void CapsuleCollider::reflect(TypeBuilder<CapsuleCollider>& t) {
  colliderFields(t);
  t.field("radius", &CapsuleCollider::radius)
      .field("height", &CapsuleCollider::height)
      .field("direction", &CapsuleCollider::direction);
}

void MeshCollider::reflect(TypeBuilder<MeshCollider>& t) {
  colliderFields(t);
  t.field("mesh", &MeshCollider::mesh).field("size", &MeshCollider::size).field("vertices", &MeshCollider::vertices);
}

void WheelCollider::reflect(TypeBuilder<WheelCollider>& t) {
  // Settings and inputs only; the results of a step (grounded_, rpm_, hit_, compression_) stay
  // out.
  t.field("radius", &WheelCollider::radius)
      .field("suspensionDistance", &WheelCollider::suspensionDistance)
      .field("spring", &WheelCollider::spring)
      .field("damper", &WheelCollider::damper)
      .field("targetPosition", &WheelCollider::targetPosition)
      .field("forwardStiffness", &WheelCollider::forwardStiffness)
      .field("sidewaysStiffness", &WheelCollider::sidewaysStiffness)
      .field("motorTorque", &WheelCollider::motorTorque)
      .field("brakeTorque", &WheelCollider::brakeTorque)
      .field("steerAngle", &WheelCollider::steerAngle)
      .field("forceAppPointDistance", &WheelCollider::forceAppPointDistance);
}

// Collider itself has no entry, its fields arriving through each derived type. The navigation
// types are registered here too, so one call covers both.
void registerPhysicsTypes() {
  registerType<Rigidbody>("Rigidbody");
  registerType<BoxCollider>("BoxCollider");
  registerType<SphereCollider>("SphereCollider");
  registerType<CapsuleCollider>("CapsuleCollider");
  registerType<MeshCollider>("MeshCollider");
  registerType<WheelCollider>("WheelCollider");
  registerNavTypes();
}

}  // namespace engine
