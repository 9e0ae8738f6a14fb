// The player boat's stunts: air phases started by the ramp volumes, their piled-up end
// requests, the roll and its gradual righting, heading volumes and crates.
#include "boat/PLayerCol.h"
#include "boat/WaterEffcetControoler.h"
#include "boat/BoatWorld.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/device/Device.h"
#include "engine/storage/Storage.h"
#include "state/Keys.h"

#include <algorithm>
#include <cmath>
#include <optional>

using zelkar::PLayerCol;
using zktest::BoatWorld;
using zktest::stuntBoat;
using zktest::volume;

namespace {

namespace math = engine::math;

// The boat glides at 10 m/s; a 4 m volume centred at z = 8 is entered at about 0.4 s
// and left at about 1.2 s.
constexpr float kSpeed = 10;

PLayerCol& stunts(BoatWorld& b) { return b.component<PLayerCol>("Boat"); }
engine::Rigidbody& body(BoatWorld& b) { return b.component<engine::Rigidbody>("Boat"); }

/// Game time of the first physics step in which `flag` is seen set.
struct FirstStep {
  std::optional<double> time;
  int steps = 0;  // physics steps seen with the flag set
};

void watch(BoatWorld& b, const bool& flag, FirstStep& seen) {
  b.probe("Boat").onStep = [&b, &flag, &seen] {
    if (!flag) return;
    if (!seen.time) seen.time = b.now();
    ++seen.steps;
  };
}

// ---- which event starts which phase --------------------------------------------------

struct PhaseCase {
  const char* name;
  const char* tag;
  bool PLayerCol::*flag;
  float drag;
  bool startsOnEntry;
};

class BoatStuntPhase : public ::testing::TestWithParam<PhaseCase> {};

// A short hop starts when the boat drives into its volume; a jump and the two rolls
// start when it leaves theirs. Each start raises the drag, freezes the rotation, hides
// the wake and plays one of the two air sounds once.
TEST_P(BoatStuntPhase, StartsOnItsEventWithItsDrag) {
  const PhaseCase& c = GetParam();
  BoatWorld b({stuntBoat(kSpeed), volume("Ramp", c.tag, 8)});
  PLayerCol& s = stunts(b);
  b.run(0.8);  // inside the volume
  EXPECT_EQ(s.*c.flag, c.startsOnEntry);
  b.run(0.6);  // past it
  ASSERT_TRUE(s.*c.flag);
  EXPECT_FLOAT_EQ(body(b).drag(), c.drag);
  EXPECT_EQ(body(b).constraints(), engine::kFreezeRotation);
  EXPECT_TRUE(s.WaterParticleDisableBool);
  const auto& shots = b.w.services->audio.oneShots();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].clip, s.RndSoundPlay == 0 ? "sounds/boat/air1" : "sounds/boat/air2");
  EXPECT_FLOAT_EQ(shots[0].volume, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Volumes, BoatStuntPhase,
    ::testing::Values(PhaseCase{"ShortHop", "inAirShort", &PLayerCol::InAirShortBool, 0.5f, true},
                      PhaseCase{"Jump", "inAir", &PLayerCol::InAirBool, 0.5f, false},
                      PhaseCase{"RollRight", "RightinAir", &PLayerCol::RightBool, 0.4f, false},
                      PhaseCase{"RollLeft", "LeftinAir", &PLayerCol::LeftBool, 0.4f, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The air sound is a fresh random pick each time: over a few games both clips come up.
TEST(BoatStunts, TheAirSoundIsEitherClip) {
  int first = 0, second = 0;
  for (std::uint64_t seed = 1; seed <= 8; ++seed) {
    BoatWorld b({stuntBoat(kSpeed), volume("Hop", "inAirShort", 8)}, seed);
    b.run(0.8);
    for (const auto& s : b.w.services->audio.oneShots()) (s.clip == "sounds/boat/air1" ? first : second)++;
  }
  EXPECT_EQ(first + second, 8);
  EXPECT_GT(first, 0);
  EXPECT_GT(second, 0);
}

// ---- the jump phase and its tail of end requests -------------------------------------

// Every physics step of the jump asks for its end 2.5 s later. The first request ends
// the phase 2.5 s after the phase's first step; all the others stay queued (one per
// step, about 125) and put the water drag and free rotation back, over and over, until
// about 5 s after that first step.
TEST(BoatStunts, AJumpQueuesOneEndPerStepAndTheTailRepeatsTheEnd) {
  BoatWorld b({stuntBoat(kSpeed), volume("Ramp", "inAir", 8)});
  PLayerCol& s = stunts(b);
  FirstStep seen;
  watch(b, s.InAirBool, seen);
  ASSERT_TRUE(b.runUntil([&] { return !!seen.time; }, 3));
  const double first = *seen.time;

  b.runTo(first + 2.5 - 2 * zktest::kStep);
  EXPECT_TRUE(s.InAirBool);
  ASSERT_TRUE(b.runUntil([&] { return !s.InAirBool; }, 0.2));
  EXPECT_NEAR(b.now(), first + 2.5, zktest::kStep + 1e-6);
  EXPECT_FLOAT_EQ(body(b).drag(), 0.05f);
  EXPECT_EQ(body(b).constraints(), engine::kFreezeNone);

  // Until the first wake request comes due, every end request is either still queued or
  // has turned into one wake request: the queue holds exactly one per phase step.
  b.runTo(first + 3.0);
  EXPECT_EQ(b.w.engine().pendingCalls(), static_cast<std::size_t>(seen.steps));
  EXPECT_NEAR(seen.steps, 125, 1);

  // The tail keeps resetting the body until ~5 s after the first step, then stops.
  auto resetByTail = [&] {
    body(b).setDrag(3);
    body(b).setConstraints(engine::kFreezeRotation);
    b.frames(1);
    return body(b).drag() == 0.05f && body(b).constraints() == engine::kFreezeNone;
  };
  b.runTo(first + 4.9);
  EXPECT_TRUE(resetByTail());
  b.runTo(first + 5.1);
  EXPECT_FALSE(resetByTail());
}

// A second jump started within the tail of the first is ended by the next queued end
// request of the first: the tail has one due at every step, so the new phase is over
// before the boat takes another physics step.
TEST(BoatStunts, AJumpDuringTheTailIsEndedByTheNextQueuedRequest) {
  // The air drag slows the boat: it leaves ramp 2 a few seconds after ramp 1.
  BoatWorld b({stuntBoat(kSpeed), volume("Ramp1", "inAir", 8), volume("Ramp2", "inAir", 25)});
  PLayerCol& s = stunts(b);
  FirstStep seen;
  watch(b, s.InAirBool, seen);
  const auto& shots = b.w.services->audio.oneShots();
  ASSERT_TRUE(b.runUntil([&] { return !!seen.time; }, 2));
  ASSERT_TRUE(b.runUntil([&] { return !s.InAirBool; }, 3));
  const int firstPhaseSteps = seen.steps;
  ASSERT_TRUE(b.runUntil([&] { return shots.size() == 2; }, 3));  // the second jump began
  EXPECT_LT(b.now(), *seen.time + 5.0 - 0.2);                       // inside the first one's tail
  EXPECT_FALSE(s.InAirBool);
  EXPECT_FLOAT_EQ(body(b).drag(), 0.05f);
  EXPECT_EQ(body(b).constraints(), engine::kFreezeNone);
  b.frames(5);
  EXPECT_EQ(seen.steps, firstPhaseSteps);
}

// The wake shows neither effect from the phase's start until 4.5 s after its first
// physics step (the first end request at 2.5 s plus the 2 s wake delay); then the resting
// ripples come back.
TEST(BoatStunts, TheWakeStaysHiddenUntilFourAndAHalfSecondsAfterTheFirstStep) {
  BoatWorld b({stuntBoat(kSpeed), volume("Ramp", "inAir", 8)});
  PLayerCol& s = stunts(b);
  engine::Object* fast = b.find("Boat/FastWake");
  engine::Object* ripples = b.find("Boat/Ripples");
  b.frames(2);
  EXPECT_FALSE(fast->activeSelf());
  EXPECT_TRUE(ripples->activeSelf());

  FirstStep seen;
  watch(b, s.InAirBool, seen);
  ASSERT_TRUE(b.runUntil([&] { return !!seen.time; }, 3));
  const double first = *seen.time;
  bool everShown = false;
  while (b.now() < first + 4.5 - 1e-6) {
    everShown |= fast->activeSelf() || ripples->activeSelf();
    b.frames(1);
  }
  EXPECT_FALSE(everShown);
  EXPECT_FALSE(s.WaterParticleDisableBool);
  b.frames(1);  // the wake switcher's next step
  EXPECT_TRUE(ripples->activeSelf());
  EXPECT_FALSE(fast->activeSelf());
}

// ---- rolls --------------------------------------------------------------------------------

/// Roll of the boat in degrees, positive when its top leans to the right (+x).
float leanRight(engine::Object* boat) {
  engine::Vec3 up = boat->transform().up();
  return std::atan2(up.x, up.y) * math::kRad2Deg;
}

// A right roll turns the boat clockwise seen from behind at 100 degrees per second for
// the 2.5 s of the phase (about 250 degrees); the queued ends then level it a little
// each, so it comes back upright gradually over the next 2.5 s, not at once.
TEST(BoatStunts, ARightRollTurnsAbout250DegreesThenRightsGradually) {
  BoatWorld b({stuntBoat(kSpeed), volume("Ramp", "RightinAir", 8)});
  PLayerCol& s = stunts(b);
  engine::Object* boat = b.find("Boat");
  float rolled = 0, last = 0;
  b.probe("Boat").onStep = [&] {
    float now = leanRight(boat);
    rolled += std::remainder(now - last, 360.0f);
    last = now;
  };
  ASSERT_TRUE(b.runUntil([&] { return s.RightBool; }, 3));
  b.run(0.2);
  EXPECT_GT(leanRight(boat), 10);  // clockwise from behind: the top goes right
  ASSERT_TRUE(b.runUntil([&] { return !s.RightBool; }, 3));
  EXPECT_NEAR(rolled, 250, 3);

  auto tilt = [&] { return math::angle(boat->transform().up(), math::kUp); };
  const float atEnd = tilt();
  EXPECT_NEAR(atEnd, 106, 6);  // 360 - 250, less the first end's levelling step
  b.run(0.5);
  EXPECT_GT(tilt(), 30);  // still well over after half a second
  EXPECT_LT(tilt(), atEnd);
  b.run(2.1);
  EXPECT_LT(tilt(), 2);
  EXPECT_EQ(body(b).constraints(), engine::kFreezeNone);
}

// A left roll mirrors the right one.
TEST(BoatStunts, ALeftRollTurnsCounterClockwiseSeenFromBehind) {
  BoatWorld b({stuntBoat(kSpeed), volume("Ramp", "LeftinAir", 8)});
  PLayerCol& s = stunts(b);
  ASSERT_TRUE(b.runUntil([&] { return s.LeftBool; }, 3));
  b.run(0.2);
  EXPECT_LT(leanRight(b.find("Boat")), -10);
}

// A jump and a roll that run together level the nose first and then roll, in the same
// physics step.
TEST(BoatStunts, AnOverlappingJumpAndRollLevelFirstThenRoll) {
  // The levelling aims at a still marker (yaw 0, roll 0); the boat starts nose up.
  BoatWorld b({R"({"name": "Marker"})", stuntBoat(kSpeed, "[-60, 0, 0]", "Marker"),
               volume("Jump", "inAir", 8), volume("Roll", "RightinAir", 8)});
  PLayerCol& s = stunts(b);
  engine::Object* boat = b.find("Boat");
  std::vector<engine::Quat> after;  // the rotation left by each step of the overlap
  b.probe("Boat").onStep = [&] {
    if (s.InAirBool && s.RightBool) after.push_back(boat->transform().rotation());
  };
  ASSERT_TRUE(b.runUntil([&] { return after.size() >= 3; }, 3));

  // Rotations compared component-wise: the two orders differ by far less than a degree.
  auto gap = [](engine::Quat a, engine::Quat c) { return std::min(glm::length(a - c), glm::length(a + c)); };
  const float dt = static_cast<float>(zktest::kStep);
  const engine::Quat roll = math::angleAxis(-100 * dt, math::kForward);
  for (std::size_t i = 1; i < after.size(); ++i) {
    const engine::Quat q0 = after[i - 1];
    const engine::Quat levelThenRoll = math::slerp(q0, math::identity(), 2 * dt) * roll;
    const engine::Quat rollThenLevel = math::slerp(q0 * roll, math::identity(), 2 * dt);
    EXPECT_LT(gap(after[i], levelThenRoll), 2e-5f) << i;
    EXPECT_GT(gap(after[i], rollThenLevel), 2e-4f) << i;  // the other order would show
  }
  EXPECT_TRUE(s.WaterParticleDisableBool);
}

// ---- heading volumes and crates -----------------------------------------------------------

// Driving into a heading volume turns the boat at once to the volume's rotation.
TEST(BoatStunts, AHeadingVolumeTurnsTheBoatToItsRotation) {
  BoatWorld b({stuntBoat(kSpeed), volume("Heading", "playerdirectionRight", 8, 35)});
  b.run(0.8);
  EXPECT_LT(math::angle(b.find("Boat")->transform().rotation(), math::euler(0, 35, 0)), 0.01f);
  EXPECT_FALSE(stunts(b).InAirBool);
}

struct CrateCase {
  const char* name;
  std::optional<std::string> vibration;
  int vibrations;
};

class BoatCrate : public ::testing::TestWithParam<CrateCase> {};

// A crate hit bursts: the crate is gone, a spark effect stands at the contact pointing
// along its normal for 0.45 s, and the device vibrates only for "Vibration" = "True".
TEST_P(BoatCrate, IsRemovedWithSparksAndVibratesOnlyWhenAllowed) {
  const CrateCase& c = GetParam();
  BoatWorld b({R"({"name": "Floor", "components": [{"type": "BoxCollider", "size": [40, 1, 80]}],
                   "position": [0, -0.5, 0]})",
               stuntBoat(kSpeed), R"({"name": "Crate", "template": "Race/Crate", "position": [0, 0.62, 8]})"});
  if (c.vibration) b.w.storage().setString(state::kVibration, *c.vibration);
  ASSERT_TRUE(b.runUntil([&] { return b.find("Crate") == nullptr; }, 2));
  engine::Object* spark = b.find("MetalSparks(Clone)");
  ASSERT_NE(spark, nullptr);
  engine::Vec3 at = spark->transform().position();
  EXPECT_NEAR(at.z, 8 - 0.6, 0.3);  // on the crate's near face
  EXPECT_GT(math::dot(spark->transform().up(), {0, 0, -1}), 0.9f);  // toward the boat
  EXPECT_EQ(b.w.services->device.vibrations(), c.vibrations);
  b.run(0.5);
  EXPECT_EQ(b.find("MetalSparks(Clone)"), nullptr);
  EXPECT_FALSE(stunts(b).InAirBool);
}

INSTANTIATE_TEST_SUITE_P(Vibration, BoatCrate,
                         ::testing::Values(CrateCase{"On", "True", 1}, CrateCase{"LowerCase", "true", 0},
                                           CrateCase{"Off", "False", 0}, CrateCase{"Unset", std::nullopt, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
