#pragma once
// What the renderer draws, data side: mesh renderers with materials, cameras, the
// directional light and particle emitters. Headless keeps the same state.
#include "engine/core/Assets.h"
#include "engine/core/Component.h"
#include "engine/math/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

template <class T>
class TypeBuilder;

/// A procedural mesh by name: "box", "plane", "cylinder", "torus", "wedge", "hull",
/// "crate", "buoy", "sphere", "cone", scaled by `size`.
class MeshRenderer : public Component {
 public:
  std::string mesh = "box";
  Vec3 size{1, 1, 1};
  std::vector<std::shared_ptr<Material>> materials;
  bool castShadows = true;

  /// The first material (null when there is none).
  std::shared_ptr<Material> material() const { return materials.empty() ? nullptr : materials[0]; }
  /// Replaces the first material (the paint of a boat).
  void setMaterial(std::shared_ptr<Material> m);
  /// A copy of the first material owned by this renderer, for per-object changes.
  Material& ownMaterial();
  static void reflect(TypeBuilder<MeshRenderer>& t);

 private:
  bool ownsMaterial_ = false;
};

class Camera : public Component {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 2000;
  /// Active cameras draw in increasing depth order (the last one on top).
  float depth = 0;
  bool clearSky = true;
  Color background{0.55f, 0.75f, 0.95f, 1};
  static void reflect(TypeBuilder<Camera>& t);
};

/// The scene's sun: a directional light along the object's forward axis.
class Light : public Component {
 public:
  Color color{1, 0.97f, 0.9f, 1};
  float intensity = 1;
  Color ambient{0.35f, 0.4f, 0.5f, 1};
  /// Fog colour and distances of the scene (the first light found sets them).
  Color fogColor{0.7f, 0.82f, 0.92f, 1};
  float fogStart = 150;
  float fogEnd = 900;
  static void reflect(TypeBuilder<Light>& t);
};

/// A particle effect shown while its object is active: "spray", "wake", "ripples",
/// "flames", "sparks", "splash", "smoke".
class ParticleEmitter : public Component {
 public:
  std::string kind = "spray";
  float rate = 40;         // particles per second
  float lifetime = 0.8f;   // seconds
  float size = 0.3f;
  float speed = 3;
  float spread = 25;       // cone half angle, degrees
  Color color{1, 1, 1, 0.8f};
  Vec3 direction{0, 1, 0}; // local
  float gravity = 0;       // metres per second squared pulling particles down
  int burst = 0;           // particles thrown at once each time the effect shows
  static void reflect(TypeBuilder<ParticleEmitter>& t);
};

void registerRenderTypes();

}  // namespace engine
