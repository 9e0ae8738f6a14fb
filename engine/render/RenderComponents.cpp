/*
 * Keeps the materials of mesh renderers apart when one object needs its own look, and lists the
 * fields of the drawing components for reflection. setMaterial puts a possibly shared material in
 * slot 0, while ownMaterial installs a private copy through it and records that in ownsMaterial_,
 * so later calls return the same copy. registerRenderTypes ties each component class to the name
 * it is registered under.
 */
#include "engine/render/RenderComponents.h"

#include "engine/core/Reflect.h"

namespace engine {

void MeshRenderer::setMaterial(std::shared_ptr<Material> m) {
  if (materials.empty())
    materials.push_back(std::move(m));
  else
    materials[0] = std::move(m);
  // The new material may be shared, so the next ownMaterial call has to copy again; a flag left
  // true would let it change an asset other objects use.
  ownsMaterial_ = false;
}

Material& MeshRenderer::ownMaterial() {
  if (!ownsMaterial_) {
    // A private copy, so that scrolling or tinting one object leaves the shared asset
    // (and every other object using it) alone.
    auto copy = materials.empty() || !materials[0] ? std::make_shared<Material>() : std::make_shared<Material>(*materials[0]);
    setMaterial(std::move(copy));
    // Must come after setMaterial, which clears the flag; in the other order every call would make
    // another copy.
    ownsMaterial_ = true;
  }
  return *materials[0];
}

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) {
  t.field("mesh", &MeshRenderer::mesh)
      .field("size", &MeshRenderer::size)
      .field("materials", &MeshRenderer::materials)
      .field("castShadows", &MeshRenderer::castShadows);
}

void Camera::reflect(TypeBuilder<Camera>& t) {
  t.field("fieldOfView", &Camera::fieldOfView)
      .field("nearClip", &Camera::nearClip)
      .field("farClip", &Camera::farClip)
      .field("depth", &Camera::depth)
      .field("clearSky", &Camera::clearSky)
      .field("background", &Camera::background);
}

void Light::reflect(TypeBuilder<Light>& t) {
  t.field("color", &Light::color)
      .field("intensity", &Light::intensity)
      .field("ambient", &Light::ambient)
      .field("fogColor", &Light::fogColor)
      .field("fogStart", &Light::fogStart)
      .field("fogEnd", &Light::fogEnd);
}

void ParticleEmitter::reflect(TypeBuilder<ParticleEmitter>& t) {
  t.field("kind", &ParticleEmitter::kind)
      .field("rate", &ParticleEmitter::rate)
      .field("lifetime", &ParticleEmitter::lifetime)
      .field("size", &ParticleEmitter::size)
      .field("speed", &ParticleEmitter::speed)
      .field("spread", &ParticleEmitter::spread)
      .field("color", &ParticleEmitter::color)
      .field("direction", &ParticleEmitter::direction)
      .field("gravity", &ParticleEmitter::gravity)
      .field("burst", &ParticleEmitter::burst);
}

void registerRenderTypes() {
  registerType<MeshRenderer>("MeshRenderer");
  registerType<Camera>("Camera");
  registerType<Light>("Light");
  registerType<ParticleEmitter>("ParticleEmitter");
}

}  // namespace engine
