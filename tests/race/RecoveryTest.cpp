// Putting racers back on the course: the flip respawn, the respawn button, the path
// nodes they are put back at, and the wrong-way warning.
#include "race/RaceWorld.h"

#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <map>

using zktest::RaceSetup;
using zktest::RaceWorld;

namespace {

void toTheStart(RaceWorld& w) {
  ASSERT_TRUE(w.runUntil([&] { return w.race() && w.race()->raceStarted; }, 10));
}

void expectNear(engine::Vec3 a, engine::Vec3 b, float tolerance = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Drives the player 110 m past the line (along the north side, +x) and stops there.
void driveToTheNorthSide(RaceWorld& w) {
  auto at = w.onGrid();
  std::map<engine::Object*, float> speed{{w.player(), 30}};
  w.drive(at, speed, (110.0 + 32.0) / 30.0);
}

}  // namespace

TEST(RaceRecovery, PathNodesRegisterAsTheTargetPassesThem) {
  RaceWorld w;
  w.frames(1);
  toTheStart(w);
  zelkar::Statistics* st = w.playerStats();
  ASSERT_EQ(st->path.size(), 16u);
  EXPECT_EQ(st->lastPassedNode.get(), w.scene().find("Path/P15")) << "the node before the first registered one";
  driveToTheNorthSide(w);
  // The target runs 20 m (and a little more at speed) ahead of the boat at 110 m: the
  // nodes up to P5 (125 m) are registered, and the last passed node lags one behind.
  EXPECT_EQ(st->currentNodeNumber, 6);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(st->passednodes[k], k <= 5) << "node " << k;
  EXPECT_EQ(st->lastPassedNode.get(), w.scene().find("Path/P4"));
}

TEST(RaceRecovery, TheGridMustLieFarEnoughBehindTheFirstNode) {
  // The target starts 20 m ahead and settles about 20 m ahead of a parked boat; a node
  // registers within 10 m of it. Levels keep their grid at least 15 m back.
  struct Case {
    float slotZ;  // the first point is at z = 0, the course runs +z there
    bool registered;
  } cases[] = {{-8, false}, {-10, false}, {-12, true}, {-15, true}, {-32, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slotZ);
    RaceWorld w;
    w.scene().find("Grid/Slot1")->transform().setPosition({-50, 0, c.slotZ});
    w.frames(1);
    w.run(2);
    EXPECT_EQ(w.playerStats()->passednodes[0], c.registered);
  }
}

TEST(RaceRecovery, AFlippedBoatIsPutBackAfterFiveSecondsWithThreeCollisionFree) {
  RaceWorld w;
  w.frames(1);
  toTheStart(w);
  driveToTheNorthSide(w);
  engine::Object* boat = w.player();
  zelkar::Statistics* st = w.playerStats();
  engine::Object* node = st->lastPassedNode.get();
  ASSERT_EQ(node, w.scene().find("Path/P4"));
  const engine::Vec3 lying = boat->transform().position();
  boat->transform().setRotation(boat->transform().rotation() * engine::math::euler(0, 0, 90));  // on its side

  w.run(4.9);
  expectNear(boat->transform().position(), lying);
  EXPECT_EQ(boat->find("Hull")->layer(), engine::layers::kDefault);
  w.run(0.2);
  expectNear(boat->transform().position(), node->transform().position() + engine::Vec3(0, 0.1f, 0));
  EXPECT_LT(engine::math::angle(boat->transform().rotation(), node->transform().rotation()), 0.01f) << "upright";
  EXPECT_EQ(boat->find("Hull")->layer(), engine::layers::kIgnoreCollision);
  EXPECT_EQ(boat->find("Cameras/PlayerCam")->layer(), engine::layers::kIgnoreCollision);
  EXPECT_EQ(boat->layer(), engine::layers::kDefault) << "the racer's own object keeps its layer";
  EXPECT_FLOAT_EQ(st->reviveTimer, 0);
  w.run(2.8);
  EXPECT_EQ(boat->find("Hull")->layer(), engine::layers::kIgnoreCollision);
  w.run(0.2);
  EXPECT_EQ(boat->find("Hull")->layer(), engine::layers::kDefault);
}

TEST(RaceRecovery, ABoatOnItsKeelOrBeforeTheStartStaysPut) {
  struct Case {
    float roll;
    bool started;
    bool respawned;
  } cases[] = {{0, true, false}, {75, true, false}, {85, true, true}, {180, true, true},
               {275, true, true}, {285, true, false}, {180, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.roll);
    RaceWorld w;
    w.frames(1);
    if (c.started) toTheStart(w);
    engine::Object* boat = w.player();
    const engine::Vec3 before = boat->transform().position();
    boat->transform().setRotation(boat->transform().rotation() * engine::math::euler(0, 0, c.roll));
    w.run(5.2);
    const bool moved = engine::math::distance(boat->transform().position(), before) > 0.05f;
    EXPECT_EQ(moved, c.respawned);
  }
}

TEST(RaceRecovery, ABoatSunkUnderTheWaterIsPutBackAtOnce) {
  // A boat pressed under the water by another landing on it has nothing left to float
  // it and sinks for ever; more than 5 m below the course it is put back straight away.
  struct Case {
    float depth;  // below the last passed node
    bool started;
    bool respawned;
  } cases[] = {{2, true, false}, {4.9f, true, false}, {5.1f, true, true}, {300, true, true}, {300, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    RaceWorld w;
    w.frames(1);
    if (c.started) {
      toTheStart(w);
      driveToTheNorthSide(w);
    }
    engine::Object* boat = w.player();
    engine::Object* node = w.playerStats()->lastPassedNode.get();
    ASSERT_TRUE(node);
    engine::Vec3 sunk = boat->transform().position();
    sunk.y = node->transform().position().y - c.depth;
    boat->transform().setPosition(sunk);
    w.frames(2);
    if (c.respawned) {
      expectNear(boat->transform().position(), node->transform().position() + engine::Vec3(0, 0.1f, 0));
      EXPECT_EQ(boat->find("Hull")->layer(), engine::layers::kIgnoreCollision);
    } else {
      expectNear(boat->transform().position(), sunk);
    }
  }
}

TEST(RaceRecovery, TheRespawnButtonPutsThePlayerBack) {
  RaceSetup s;
  RaceWorld w(s);
  w.race()->showStartingGrid = true;
  w.frames(1);
  w.run(0.6);
  EXPECT_FALSE(w.active("VantorCanvas/Respawn_UI")) << "hidden half a second after the start";
  EXPECT_FALSE(w.active("VantorCanvas/Pause_UI"));
  w.button("Canvas/Starting Grid Panel/Start")->click();
  EXPECT_TRUE(w.active("VantorCanvas/Respawn_UI")) << "shown again with the racing state";
  toTheStart(w);
  driveToTheNorthSide(w);
  engine::Object* node = w.playerStats()->lastPassedNode.get();
  ASSERT_TRUE(node);
  w.button("VantorCanvas/Respawn_UI")->click();
  expectNear(w.player()->transform().position(), node->transform().position() + engine::Vec3(0, 0.1f, 0));
  EXPECT_EQ(w.player()->find("Hull")->layer(), engine::layers::kIgnoreCollision);
  w.run(3.1);
  EXPECT_EQ(w.player()->find("Hull")->layer(), engine::layers::kDefault);

  w.button("VantorCanvas/Pause_UI")->click();
  EXPECT_EQ(w.race()->state(), zelkar::RaceState::Paused);
  EXPECT_EQ(w.engine().time().timeScale, 0);
}

TEST(RaceRecovery, DrivingTheWrongWayRaisesTheFlagAfterOneSecond) {
  struct Case {
    const char* what;
    float speed;     // along the course, metres per second (negative: backwards)
    bool reversed;   // the boat faces against the course
    bool flagged;
    int language;
    const char* warning;
  } cases[] = {
      {"backwards at 6", -6, true, true, 0, "Wrong Way!"},
      {"backwards at 6, in Chinese", -6, true, true, 1, "错 方式!"},
      {"backwards at 4", -4, true, false, 0, ""},
      {"forwards at 6", 6, false, false, 0, ""},
      {"reversing at 6 facing the course", -6, false, false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RaceSetup s;
    s.language = c.language;
    RaceWorld w(s);
    w.frames(1);
    toTheStart(w);
    engine::Object* boat = w.player();
    zelkar::Statistics* st = w.playerStats();
    w.place(*boat, 110);  // on the north side, the course runs +x
    w.run(1);             // the progress point and the target settle
    if (c.reversed) boat->transform().setRotation(engine::math::euler(0, 270, 0));
    auto* body = boat->getComponent<engine::Rigidbody>();
    body->setKinematic(false);
    body->setVelocity(engine::Vec3(c.speed, 0, 0));
    w.run(0.95);
    EXPECT_FALSE(st->goingWrongway) << "not before a second";
    w.run(0.1);
    EXPECT_EQ(st->goingWrongway, c.flagged);
    w.frames(1);
    EXPECT_EQ(w.text("RaceCanvas/WrongWay"), c.warning);
  }
}

TEST(RaceRecovery, AWrongWayRacerIsPutBackWhenTheRaceAsksForIt) {
  RaceWorld w;
  w.race()->forceWrongwayRespawn = true;
  w.frames(1);
  toTheStart(w);
  engine::Object* boat = w.player();
  w.place(*boat, 110);
  w.run(1);
  boat->transform().setRotation(engine::math::euler(0, 270, 0));
  auto* body = boat->getComponent<engine::Rigidbody>();
  body->setKinematic(false);
  body->setVelocity(engine::Vec3(-6, 0, 0));
  // Flagged after 1 s, then 5 s of the revive timer.
  w.run(5.9);
  EXPECT_EQ(boat->find("Hull")->layer(), engine::layers::kDefault);
  w.run(0.3);
  EXPECT_EQ(boat->find("Hull")->layer(), engine::layers::kIgnoreCollision);
  EXPECT_LT(engine::math::length(body->velocity()), 1e-3f) << "stopped by the respawn";
}
