#pragma once
// Particle effects on the CPU: each emitter on an active object throws particles into
// the world (they stay where they were thrown, so a wake trails behind its boat); an
// emitter that is hidden drops its particles. The renderer draws them as quads.
#include "engine/core/Handle.h"
#include "engine/math/Math.h"
#include "engine/render/RenderComponents.h"

#include <cstdint>
#include <vector>

namespace engine {

/// One particle as the renderer draws it.
struct ParticleQuad {
  Vec4 posSize;  // world position, half size
  Vec4 color;
  Vec4 params;   // x shape (0 puff, 1 ring, 2 spark), y lies flat on the water, z rotation
};

/// How a kind of effect looks and moves.
struct ParticleLook {
  int shape = 0;
  bool flat = false;
  bool additive = false;
  float gravity = 0;     // used when the emitter gives none
  float growth = 1;      // size at the end of life over size at birth
  float drag = 0;        // share of the speed lost per second
};
ParticleLook particleLook(const std::string& kind);

class ParticleSystem {
 public:
  ParticleSystem();
  /// Starts a frame: emitters not simulated again before endFrame lose their particles.
  void beginFrame();
  /// Advances the particles of one emitter on an active object by `dt` seconds.
  void simulate(const ParticleEmitter& emitter, Vec3 origin, Quat rotation, float dt);
  void endFrame();

  /// The quads of every live particle, alpha-blended and additive ones apart.
  void collect(std::vector<ParticleQuad>& blended, std::vector<ParticleQuad>& additive) const;
  std::size_t liveParticles() const;
  std::size_t emitters() const { return states_.size(); }

 private:
  struct Particle {
    Vec3 position, velocity;
    float age, life, size, spin;
  };
  struct State {
    Handle<Component> emitter;
    const ParticleEmitter* raw;
    ParticleLook look;
    Color color;
    std::vector<Particle> particles;
    float carry = 0;  // fractional particles owed by the emission rate
    std::uint32_t rng;
    bool seen = false;
  };
  State& stateOf(const ParticleEmitter& e);
  static float random01(std::uint32_t& s);
  void spawn(State& s, const ParticleEmitter& e, Vec3 origin, Quat rotation);

  std::vector<State> states_;
  std::uint32_t nextSeed_ = 0x9E3779B9u;
};

}  // namespace engine
