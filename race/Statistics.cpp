#include "race/Statistics.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/storage/Storage.h"
#include "race/Checkpoint.h"
#include "race/ProgressTracker.h"
#include "race/RaceClock.h"
#include "race/RaceManager.h"
#include "race/RaceTexts.h"
#include "race/RaceUI.h"
#include "race/RacerDrivers.h"
#include "race/RankManager.h"
#include "state/Keys.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace zelkar {

namespace {

// Info messages stay up this long (seconds).
constexpr float kInfoSeconds = 2.0f;
// A yaw this far from the course's direction (degrees, both ends included) is the wrong way.
constexpr float kWrongwayMinAngle = 120.0f;
constexpr float kWrongwayMaxAngle = 230.0f;
// Slower than this (m/s) a reversed heading is just turning, not driving the wrong way.
constexpr float kWrongwayMinSpeed = 5.0f;
constexpr float kWrongwaySeconds = 1.0f;
// A roll strictly between these (degrees) is lying on the side or upside down.
constexpr float kFlipMinRoll = 80.0f;
constexpr float kFlipMaxRoll = 280.0f;
constexpr float kFlipRespawnSeconds = 5.0f;
constexpr float kRespawnCollisionFreeSeconds = 3.0f;
// Deeper than this below the last passed path node (metres), a boat has gone under the
// water (another boat landing on top can press it through) and nothing will float it again.
constexpr float kSunkDepth = 5.0f;

void showInfo(std::string_view text) {
  if (RaceUI* ui = RaceUI::instance.get()) ui->ShowRaceInfo(text, kInfoSeconds);
}

}  // namespace

bool Statistics::isPlayer() const { return object().compareTag("Player"); }

void Statistics::awake() {
  body_ = object().getComponent<engine::Rigidbody>();
  tracker_ = object().getComponent<ProgressTracker>();
}

void Statistics::SetUpForRace(RaceManager& race) {
  path = race.pathNodes;
  passednodes.assign(path.size(), false);
  currentNodeNumber = 0;
  lastPassedNode = path.empty() ? engine::Handle<engine::Object>() : path.front();
  if (race._raceType == RaceType::Checkpoints) lapTimeCounter = race.initialCheckpointTime;
  // The clocks read from the grid on, before the first frame of racing.
  currentLapTime = FormatTime(lapTimeCounter);
  totalRaceTime = FormatTime(totalTimeCounter);
}

bool Statistics::racing(const RaceManager& race) const {
  return race.raceStarted && !finishedRace && !knockedOut;
}

void Statistics::update() {
  RaceManager* race = RaceManager::instance.get();
  if (!race) return;
  const float dt = time().deltaTime;
  if (racing(*race)) updateClocks(*race, dt);
  updatePathNodes();
  updateWrongway(dt);
  updateFlip(*race, dt);
  updateSunk(*race);
}

void Statistics::updateClocks(RaceManager& race, float dt) {
  totalTimeCounter += dt;
  totalRaceTime = FormatTime(totalTimeCounter);
  if (race.timerType == TimerType::CountUp) {
    lapTimeCounter += dt;
    currentLapTime = FormatTime(lapTimeCounter);
    return;
  }
  lapTimeCounter -= dt;
  // The count-down clock never shows less than nothing, even on the frame it runs out.
  currentLapTime = FormatTime(std::max(lapTimeCounter, 0.0f));
  if (lapTimeCounter <= 0 && race._raceType == RaceType::Checkpoints) race.KnockoutRacer(&object());
}

void Statistics::onTriggerEnter(engine::Collider& other) {
  engine::Object& o = other.object();
  if (o.compareTag("FinishLine") || o.compareTag("Finish")) {
    PassFinishLine();
  } else if (Checkpoint* cp = o.getComponent<Checkpoint>()) {
    PassCheckpoint(*cp);
  }
}

void Statistics::PassFinishLine() {
  RaceManager* race = RaceManager::instance.get();
  if (!race || !racing(*race) || !passedAllNodes) return;
  newLap(*race);
}

void Statistics::newLap(RaceManager& race) {
  const float lapSeconds = lapTimeCounter;
  prevLapTime = FormatTime(lapSeconds);
  if (isPlayer()) testBestLap(lapSeconds);
  passednodes.assign(path.size(), false);
  passedCheckpoints.clear();
  checkpoint = 0;
  if (ProgressTracker* t = tracker_.get()) t->lapDist = 0;
  passedAllNodes = false;
  ++lap;

  // Lap knock-out: the second to last completing a lap puts the last one out.
  if (race._raceType == RaceType::LapKnockout) {
    RankManager* ranks = RankManager::instance.get();
    if (ranks && rank == ranks->currentRacers - 1)
      if (Statistics* last = ranks->lastActiveRacer(); last && last != this) race.KnockoutRacer(&last->object());
  }
  if (lap == race.totalLaps && isPlayer() && race.showRaceInfoMessages) showInfo(texts::kFinalLap);
  if (lap > race.totalLaps) FinishRace();
  if (race.timerType == TimerType::CountUp) lapTimeCounter = 0;
}

void Statistics::testBestLap(float lapSeconds) {
  engine::Storage& store = engine().storage();
  const std::string& sceneName = scene().name();
  const std::string floatKey = state::bestTimeFloatKey(sceneName);
  if (store.hasKey(floatKey) && lapSeconds >= store.getFloat(floatKey)) return;
  store.setFloat(floatKey, lapSeconds);
  bestLapTime = FormatTime(lapSeconds);
  store.setString(state::bestTimeKey(sceneName), bestLapTime);
  RaceManager* race = RaceManager::instance.get();
  if (race && race->showRaceInfoMessages) showInfo(texts::kNewBestTime);
}

void Statistics::PassCheckpoint(Checkpoint& cp) {
  RaceManager* race = RaceManager::instance.get();
  if (!race || !racing(*race) || race->_raceType != RaceType::Checkpoints) return;
  for (const auto& h : passedCheckpoints)
    if (h.get() == &cp.object()) return;  // each counts once per lap
  passedCheckpoints.push_back(&cp.object());
  lapTimeCounter += cp.timeToAdd;
  ++checkpoint;
  // The checkpoint sound belongs to the race kit's sound manager, which the game has not.
  if (isPlayer() && race->showRaceInfoMessages)
    showInfo(std::string(texts::kCheckpointPrefix) + FormatTime(cp.timeToAdd));
}

void Statistics::FinishRace() {
  if (finishedRace) return;
  finishedRace = true;
  totalRaceTime = FormatTime(totalTimeCounter);
  RaceManager* race = RaceManager::instance.get();
  if (!race) return;
  if (isPlayer()) race->EndRace(rank);
  if (!race->continueAfterFinish) switchOffDriver(object());
}

void Statistics::updatePathNodes() {
  engine::Object* t = target.get();
  const int count = static_cast<int>(path.size());
  if (!t || count == 0) return;
  const int n = std::clamp(currentNodeNumber, 0, count - 1);
  // Nodes register as the look-ahead target (running ahead of the racer) comes near
  // them, so lastPassedNode lags one node behind: a safe place to put the racer back.
  if (engine::Object* node = path[n].get()) {
    engine::Vec3 local = t->transform().inverseTransformPoint(node->transform().position());
    if (engine::math::length(local) <= registerDistance) {
      currentNodeNumber = n + 1;
      passednodes[n] = true;
      lastPassedNode = path[n == 0 ? count - 1 : n - 1];
    }
  }
  if (currentNodeNumber >= count) currentNodeNumber = 0;
}

void Statistics::updateWrongway(float dt) {
  // The flag follows the timer of the previous frame: it rises a frame after 1 s.
  goingWrongway = wrongwayTimer >= kWrongwaySeconds;
  engine::Object* t = target.get();
  if (!t) return;
  const engine::Rigidbody* rb = body_.get();
  const float speed = rb ? engine::math::length(rb->velocity()) : 0.0f;
  if (speed < kWrongwayMinSpeed) {  // too slow for the heading to matter
    wrongwayTimer = 0;
    return;
  }
  const float delta = std::fabs(engine::math::yawDegrees(transform().rotation()) -
                                engine::math::yawDegrees(t->transform().rotation()));
  if (delta >= kWrongwayMinAngle && delta <= kWrongwayMaxAngle)
    wrongwayTimer += dt;
  else
    wrongwayTimer = 0;
}

void Statistics::updateFlip(RaceManager& race, float dt) {
  if (finishedRace && knockedOut) return;
  const float roll = engine::math::rollDegrees(transform().localRotation());
  const bool upsideDown = roll > kFlipMinRoll && roll < kFlipMaxRoll;
  if (!upsideDown && !(race.forceWrongwayRespawn && goingWrongway)) {
    reviveTimer = 0;
    return;
  }
  reviveTimer += dt;
  if (reviveTimer >= kFlipRespawnSeconds) {
    race.RespawnRacer(&object(), lastPassedNode.get(), kRespawnCollisionFreeSeconds);
    reviveTimer = 0;
  }
}

void Statistics::updateSunk(RaceManager& race) {
  if (!race.raceStarted || (finishedRace && knockedOut)) return;
  const engine::Object* node = lastPassedNode.get();
  if (!node || transform().position().y >= node->transform().position().y - kSunkDepth) return;
  // Put back at once: unlike a boat on its side, a sunk one cannot come back by itself,
  // and the race would wait for it for ever.
  race.RespawnRacer(&object(), lastPassedNode.get(), kRespawnCollisionFreeSeconds);
  reviveTimer = 0;
}

void Statistics::reflect(engine::TypeBuilder<Statistics>& t) {
  using C = Statistics;
  t.field("rank", &C::rank)
      .field("lap", &C::lap)
      .field("checkpoint", &C::checkpoint)
      .field("lapTimeCounter", &C::lapTimeCounter)
      .field("totalTimeCounter", &C::totalTimeCounter)
      .field("currentLapTime", &C::currentLapTime)
      .field("prevLapTime", &C::prevLapTime)
      .field("totalRaceTime", &C::totalRaceTime)
      .field("bestLapTime", &C::bestLapTime)
      .field("finishedRace", &C::finishedRace)
      .field("knockedOut", &C::knockedOut)
      .field("racerName", &C::racerName)
      .field("path", &C::path)
      .field("passednodes", &C::passednodes)
      .field("currentNodeNumber", &C::currentNodeNumber)
      .field("lastPassedNode", &C::lastPassedNode)
      .field("target", &C::target)
      .field("registerDistance", &C::registerDistance)
      .field("dotProduct", &C::dotProduct)
      .field("reviveTimer", &C::reviveTimer)
      .field("wrongwayTimer", &C::wrongwayTimer)
      .field("goingWrongway", &C::goingWrongway)
      .field("passedAllNodes", &C::passedAllNodes)
      .op("FinishRace", &C::FinishRace);
}

}  // namespace zelkar
