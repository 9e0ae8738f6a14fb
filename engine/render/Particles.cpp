/*
 * Ages, moves and throws particles for each emitter and turns the live ones into quads. A frame
 * runs beginFrame, simulate for each active emitter, then endFrame: the first clears the seen
 * flags, simulate sets them again, and endFrame erases states left unmarked. Between frames a
 * state keeps its particles, random generator and emission carry; collect only reads them.
 */
#include "engine/render/Particles.h"

#include <algorithm>
#include <cmath>

namespace engine {

ParticleLook particleLook(const std::string& kind) {
  // A kind not listed keeps the defaults: a blended puff without gravity, growth or drag.
  ParticleLook l;
  if (kind == "spray") l = {0, false, false, 6.0f, 2.0f, 0.6f};
  else if (kind == "wake") l = {0, true, false, 0.0f, 3.0f, 1.5f};
  else if (kind == "ripples") l = {1, true, false, 0.0f, 4.0f, 2.0f};
  else if (kind == "flames") l = {0, false, true, -1.5f, 0.35f, 2.5f};
  else if (kind == "sparks") l = {2, false, true, 9.8f, 0.5f, 0.3f};
  else if (kind == "splash") l = {0, false, false, 9.8f, 2.5f, 0.4f};
  else if (kind == "smoke") l = {0, false, false, -0.8f, 4.0f, 1.2f};
  return l;
}

ParticleSystem::ParticleSystem() { states_.reserve(64); }

float ParticleSystem::random01(std::uint32_t& s) {
  // xorshift32: the effects have their own randomness, so drawing them never changes
  // what the game's seeded random numbers give.
  s ^= s << 13;
  s ^= s >> 17;
  s ^= s << 5;
  // The top 24 bits fit a float exactly, so the result lies in [0, 1) and cannot round up to 1.
  return static_cast<float>(s >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::beginFrame() {
  for (State& s : states_) s.seen = false;
}

ParticleSystem::State& ParticleSystem::stateOf(const ParticleEmitter& e) {
  for (State& s : states_)
    if (s.raw == &e && s.emitter.get() == &e) return s;
  State s;
  s.emitter = const_cast<ParticleEmitter*>(&e);
  s.raw = &e;
  s.look = particleLook(e.kind);
  s.rng = nextSeed_ += 0x6D2B79F5u;
  // Xorshift turns zero into zero, so a zero seed would make every draw 0.
  if (s.rng == 0) s.rng = 1;
  // The room reserved here is also the cap simulate enforces: rate 20, lifetime 1.5 and burst 10
  // ask for 30 + 10 + 8 = 48.
  s.particles.reserve(static_cast<std::size_t>(std::ceil(std::max(e.rate, 0.0f) * std::max(e.lifetime, 0.0f))) +
                      static_cast<std::size_t>(std::max(e.burst, 0)) + 8);
  states_.push_back(std::move(s));
  // A newly shown effect throws its burst at once.
  State& added = states_.back();
  added.carry = static_cast<float>(std::max(e.burst, 0));
  return added;
}

void ParticleSystem::spawn(State& s, const ParticleEmitter& e, Vec3 origin, Quat rotation) {
  Vec3 axis = math::normalized(rotation * (glm::length(e.direction) > 0 ? e.direction : Vec3(0, 1, 0)));
  // A direction inside the cone: tilt by up to `spread` degrees, at a random turn.
  float tilt = random01(s.rng) * e.spread * math::kDeg2Rad, turn = random01(s.rng) * 2 * math::kPi;
  // A cross product with a nearly parallel vector almost vanishes, so a steep axis is crossed with
  // x instead of y.
  Vec3 side = math::normalized(std::abs(axis.y) < 0.9f ? glm::cross(axis, Vec3(0, 1, 0)) : glm::cross(axis, Vec3(1, 0, 0)));
  Vec3 other = glm::cross(axis, side);
  Vec3 dir = axis * std::cos(tilt) + (side * std::cos(turn) + other * std::sin(turn)) * std::sin(tilt);
  float speed = e.speed * (0.75f + 0.5f * random01(s.rng));
  float life = e.lifetime * (0.8f + 0.4f * random01(s.rng));
  s.particles.push_back({origin, dir * speed, 0.0f, std::max(life, 0.01f), e.size * (0.8f + 0.4f * random01(s.rng)),
                         random01(s.rng) * 6.2831853f});
}

void ParticleSystem::simulate(const ParticleEmitter& e, Vec3 origin, Quat rotation, float dt) {
  State& s = stateOf(e);
  s.seen = true;
  s.color = e.color;
  float gravity = e.gravity != 0 ? e.gravity : s.look.gravity;
  // Age and move what is alive, dropping what has run its life (order does not matter).
  for (std::size_t i = 0; i < s.particles.size();) {
    Particle& p = s.particles[i];
    p.age += dt;
    if (p.age >= p.life) {
      // The last particle fills the gap and i stays put, so the moved one is aged on the next
      // pass.
      p = s.particles.back();
      s.particles.pop_back();
      continue;
    }
    p.velocity.y -= gravity * dt;
    // Clamped so that a long step stops a particle instead of reversing it: drag 2.5 with dt 0.5
    // would give -0.25.
    p.velocity *= std::max(0.0f, 1.0f - s.look.drag * dt);
    p.position += p.velocity * dt;
    ++i;
  }
  s.carry += std::max(e.rate, 0.0f) * dt;
  std::size_t cap = s.particles.capacity();
  // From an empty carry, rate 30 at dt 0.05 adds 1.5: one is thrown and 0.5 waits. At the cap the
  // debt is still paid off, so no backlog builds up.
  while (s.carry >= 1.0f) {
    s.carry -= 1.0f;
    if (s.particles.size() < cap) spawn(s, e, origin, rotation);
  }
}

void ParticleSystem::endFrame() {
  // Hidden or destroyed emitters take their particles with them.
  states_.erase(std::remove_if(states_.begin(), states_.end(), [](const State& s) { return !s.seen || !s.emitter; }),
                states_.end());
}

void ParticleSystem::collect(std::vector<ParticleQuad>& blended, std::vector<ParticleQuad>& additive) const {
  blended.clear();
  additive.clear();
  for (const State& s : states_) {
    std::vector<ParticleQuad>& out = s.look.additive ? additive : blended;
    for (const Particle& p : s.particles) {
      // simulate drops a particle once its age reaches its life, so t stays below 1. Growth 3 at t
      // = 0.55 gives 2.1 times the birth size and a fade of 0.5.
      float t = p.age / p.life;
      float size = p.size * (1 + (s.look.growth - 1) * t);
      float fade = t < 0.1f ? t / 0.1f : 1 - (t - 0.1f) / 0.9f;  // quick in, slow out
      Vec4 color{s.color.r, s.color.g, s.color.b, s.color.a * fade};
      if (s.look.additive) color = {color.r, color.g * (1 - 0.5f * t), color.b * (1 - 0.8f * t), color.a};  // cools to red
      out.push_back({Vec4(p.position, size * 0.5f), color, Vec4(static_cast<float>(s.look.shape), s.look.flat ? 1.0f : 0.0f, p.spin, 0)});
    }
  }
}

std::size_t ParticleSystem::liveParticles() const {
  std::size_t n = 0;
  for (const State& s : states_) n += s.particles.size();
  return n;
}

}  // namespace engine
