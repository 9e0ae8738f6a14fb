// Particle effects: emission rate, lifetime, bursts, gravity, and hidden effects.
#include "engine/render/Particles.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {
// Steps particle systems through whole frames, then checks how many particles live or where they
// are. Each frame goes beginFrame, simulate for the effects on show, endFrame; an effect not
// simulated in between loses its particles. The step count is rounded, so 0.5 s at 1/60 gives 30
// frames even if the division lands just below.
void run(ParticleSystem& ps, const ParticleEmitter& e, Vec3 at, float seconds, float dt = 1.0f / 60) {
  for (int i = 0; i < static_cast<int>(seconds / dt + 0.5f); ++i) {
    ps.beginFrame();
    ps.simulate(e, at, math::identity(), dt);
    ps.endFrame();
  }
}
}  // namespace

TEST(Particles, RateTimesLifetimeParticlesLiveAtOnce) {
  struct Case {
    float rate, lifetime, after;
    // Bounds surround rate times the shorter of lifetime and elapsed time: 40 * 0.5 = 20 while
    // still filling, then 40 * 1 = 40 and 100 * 0.5 = 50 once full.
    float low, high;
  } cases[] = {{40, 1.0f, 0.5f, 17, 23}, {40, 1.0f, 3.0f, 30, 48}, {100, 0.5f, 2.0f, 40, 60}, {0, 1.0f, 2.0f, 0, 0}};
  for (const Case& c : cases) {
    ParticleSystem ps;
    ParticleEmitter e;
    e.rate = c.rate;
    e.lifetime = c.lifetime;
    run(ps, e, {0, 0, 0}, c.after);
    float n = static_cast<float>(ps.liveParticles());
    EXPECT_GE(n, c.low) << c.rate << "/s for " << c.after << " s";
    EXPECT_LE(n, c.high) << c.rate << "/s for " << c.after << " s";
  }
}

TEST(Particles, ABurstShowsAtOnceAndAHiddenEffectLosesItsParticles) {
  ParticleSystem ps;
  ParticleEmitter sparks;
  sparks.kind = "sparks";
  sparks.rate = 0;
  sparks.burst = 12;
  // Exactly one frame, and with a rate of 0 the count can come only from the burst.
  run(ps, sparks, {0, 1, 0}, 1.0f / 60);
  EXPECT_EQ(ps.liveParticles(), 12u);
  ps.beginFrame();  // a frame in which the effect's object is hidden
  ps.endFrame();
  EXPECT_EQ(ps.liveParticles(), 0u);
  EXPECT_EQ(ps.emitters(), 0u);
  run(ps, sparks, {0, 1, 0}, 1.0f / 60);
  EXPECT_EQ(ps.liveParticles(), 12u) << "showing it again throws a new burst";
}

TEST(Particles, SparksFallFlamesRiseAndTrailsStayWhereTheyWereThrown) {
  ParticleSystem ps;
  ParticleEmitter sparks, flames;
  sparks.kind = "sparks";
  // Almost no launch speed, so the drift over half a second comes from the kind of effect.
  sparks.speed = 0.001f;
  flames.kind = "flames";
  flames.speed = 0.001f;
  for (int i = 0; i < 30; ++i) {
    ps.beginFrame();
    ps.simulate(sparks, {0, 10, 0}, math::identity(), 1.0f / 60);
    ps.simulate(flames, {0, 10, 0}, math::identity(), 1.0f / 60);
    ps.endFrame();
  }
  std::vector<ParticleQuad> blended, additive;
  ps.collect(blended, additive);
  ASSERT_FALSE(additive.empty());
  // Both effects start at height 10 and are read from one list, so the extremes tell them apart.
  float lowest = 10, highest = 10;
  for (const ParticleQuad& q : additive) {
    lowest = std::min(lowest, q.posSize.y);
    highest = std::max(highest, q.posSize.y);
  }
  EXPECT_LT(lowest, 9.9f) << "sparks fall";
  EXPECT_GT(highest, 10.05f) << "flames rise";

  // A wake left behind: moving the boat does not drag what it already threw.
  ParticleSystem trail;
  ParticleEmitter wake;
  wake.kind = "wake";
  wake.speed = 0;
  // Outlasts the 0.6 s simulated, so the first particles are still there to be counted.
  wake.lifetime = 5;
  run(trail, wake, {0, 0, 0}, 0.5f);
  run(trail, wake, {50, 0, 0}, 0.1f);
  trail.collect(blended, additive);
  int nearStart = 0;
  // Particles thrown after the move start around x = 50, so those below 1 are from the first run.
  for (const ParticleQuad& q : blended) nearStart += q.posSize.x < 1 ? 1 : 0;
  EXPECT_GT(nearStart, 10);
  for (const ParticleQuad& q : blended) EXPECT_EQ(q.params.y, 1.0f) << "a wake lies on the water";
}
