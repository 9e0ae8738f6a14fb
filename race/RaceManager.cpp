/*
 * Runs a main race from scene creation to the result panel. Awake publishes the instance and loads
 * preferences, and start settles the rules from the saved choices before spawning the field. The
 * countdown, once started, ticks in update until StartRace releases the racers. Knock-outs,
 * pausing and the finish then move the race state through SwitchRaceState, which refreshes the UI
 * panels each time, while delayed calls and routines handle whatever must happen some seconds
 * later.
 */
#include "race/RaceManager.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Ui.h"
#include "race/DataLoader.h"
#include "race/RaceRewards.h"
#include "race/RaceSpawner.h"
#include "race/RaceTexts.h"
#include "race/RaceUI.h"
#include "race/RacerDrivers.h"
#include "race/RankManager.h"
#include "race/RespawnRoutine.h"
#include "race/Statistics.h"
#include "state/Keys.h"
#include "vehicle/VantorCarController.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <string>

namespace zelkar {

// Set in awake and read by the other race behaviours, which check it for null because a scene may
// have no manager.
engine::Handle<RaceManager> RaceManager::instance;

namespace {

const engine::OpName kDelayBannerHide{"DelayBannerHide"};
const engine::OpName kDelayRaceCompleteUi{"DelayRaceCompleteUi"};

constexpr float kBannerHideDelay = 1.5f;
constexpr float kRaceCompleteUiDelay = 7.0f;
constexpr float kKnockoutMessageSeconds = 2.0f;
// Below this the current countdown number has run out (a frame's rounding margin).
constexpr float kCountdownStep = 0.01f;

// An empty handle is ignored, so a scene may leave out the cash panel or the checkpoint container.
void setActive(const engine::Handle<engine::Object>& h, bool on) {
  if (engine::Object* o = h.get()) o->setActive(on);
}

}  // namespace

// ---- creation and start ------------------------------------------------------------

void RaceManager::awake() {
  // Must come before the DataLoader runs below, because LoadRacePreferences reaches this manager
  // through the instance and returns at once if it is empty.
  instance = this;
  CheckPointsObj = scene().find("CheckPointObjects");
  // Adds a rank manager to this object only when the scene search finds none, so a scene's own one
  // is kept.
  if (!scene().findObjectOfType<RankManager>(true)) object().addComponent<RankManager>();
  if (loadRacePreferences) {
    if (DataLoader* loader = scene().findObjectOfType<DataLoader>(true))
      loader->LoadRacePreferences();
    else
      spdlog::info("Add a DataLoader component to your scene to load race preferences!");
  }
  if (engine::Object* text = scene().find("Canvas/CashUIPanel/CashAddText")) CashText = text->getComponent<engine::Text>();
  CashUIPanel = scene().find("Canvas/CashUIPanel");
}

// The order matters: saved laps and racers are read first because the race type may override them,
// and path nodes and difficulty are set before the spawner, which works from this manager, places
// the field.
void RaceManager::start() {
  invoke(kDelayBannerHide, kBannerHideDelay);
  engine::Storage& store = engine().storage();
  // Clears the last race's result, so the result button offers "Next" only if 1 is saved again
  // during this race.
  store.setInt(state::kNext, 0);
  totalLaps = store.getInt(state::kLapNoDb);
  totalRacers = store.getInt(state::kAiRacerNoDb);
  applySavedRaceChoice();
  buildPathNodes();
  switch (store.getInt(state::kDifficultyDb)) {
    case 0: aiDifficulty = AiDifficulty::Easy; break;
    case 1: aiDifficulty = AiDifficulty::Medium; break;
    case 2: aiDifficulty = AiDifficulty::Hard; break;
    // A number outside 0 to 2 leaves the scene's own difficulty in place.
    default: break;
  }
  RaceSpawner(*this).spawnRacers();
  setActive(CashUIPanel, false);
  engine().device().stopBusyIndicator();
}

void RaceManager::applySavedRaceChoice() {
  // The saved numbers are menu choices and not RaceType values: a saved 1 means Checkpoints, whose
  // enum value is 4, and a saved 2 means LapKnockout, whose value is 1. Casting would pick the
  // wrong type.
  switch (engine().storage().getInt(state::kRaceTypeDb)) {
    case 0: _raceType = RaceType::Circuit; break;
    case 1: _raceType = RaceType::Checkpoints; break;
    case 2: _raceType = RaceType::LapKnockout; break;
    default: break;  // the scene's own race type stands
  }
  // Works on the settled type, not on the saved number, so a race type that comes from the scene
  // also gets its matching clock direction and checkpoint visibility.
  switch (_raceType) {
    case RaceType::Circuit:
      timerType = TimerType::CountUp;
      setActive(CheckPointsObj, false);
      break;
    case RaceType::LapKnockout:
      totalRacers = std::max(totalRacers, 2);  // somebody has to be knocked out
      timerType = TimerType::CountUp;
      // One racer drops out per lap until one is left: 4 racers need 3 laps. This replaces the
      // saved lap count.
      totalLaps = totalRacers - 1;
      setActive(CheckPointsObj, false);
      break;
    case RaceType::Checkpoints:
      timerType = TimerType::CountDown;
      setActive(CheckPointsObj, true);
      break;
  }
}

void RaceManager::buildPathNodes() {
  // Emptied first, so a rebuild never lists a node twice and a missing container leaves no nodes.
  pathNodes.clear();
  engine::Object* container = pathContainer.get();
  if (!container) return;
  // Every active object below the container, depth first; the container itself is not a node.
  for (engine::Object* child : container->children())
    child->forEachInHierarchy([&](engine::Object& o) {
      if (o.activeInHierarchy()) pathNodes.push_back(&o);
    });
}

// Also looks up the controller whose raceStart flag StartRace later sets to true; until then the
// flag is held at false.
void RaceManager::DelayBannerHide() {
  Vantor_CarControllerV3Script = scene().findObjectOfType<VantorCarController>();
  if (VantorCarController* v = Vantor_CarControllerV3Script.get()) v->raceStart = false;
}

// ---- countdown and start -------------------------------------------------------------

void RaceManager::StartCountdown() { startRoutine(Countdown(countdownDelay)); }

// The state becomes Racing before the count begins, while raceStarted stays false until StartRace.
// Code that needs the racers to be under way must test raceStarted and not the state.
engine::Routine RaceManager::Countdown(float delay) {
  SwitchRaceState(RaceState::Racing);
  activatePlayerCamera();
  // The race kit's music start setting belongs to its sound manager, which the game has not.
  co_await engine::seconds(delay);
  // One above the first number shown, because tickCountdown subtracts before it displays. From 3
  // this starts at 4, and the first step shows "3".
  currentCountdownTime = countdownFrom + 1;
  startCountdown = true;
}

void RaceManager::update() {
  if (startCountdown) tickCountdown(time().deltaTime);
}

// Each time the timer runs out, the number drops by one and the timer restarts at 1 second.
// Starting from 3, the texts are "3", "2" and "1"; the step to 0 shows nothing new, and the next
// frame takes the first branch, which shows the go text and starts the race.
void RaceManager::tickCountdown(float dt) {
  countdownTimer -= dt;
  if (currentCountdownTime < 1) {
    // Stops update from ticking again, so StartRace is called once per countdown.
    startCountdown = false;
    showCountdownText(pick(texts::kGo, chineseTexts(engine().storage())));
    StartRace();
    startRoutine(clearCountdownTextLater(1.0f));
  } else if (countdownTimer < kCountdownStep) {
    --currentCountdownTime;
    countdownTimer = 1;
    if (currentCountdownTime > 0) showCountdownText(std::to_string(currentCountdownTime));
  }
}

// Without a RaceUI the countdown still runs and starts the race, only with no text.
void RaceManager::showCountdownText(std::string_view text) {
  if (RaceUI* ui = RaceUI::instance.get()) ui->SetCountdownText(text);
}

engine::Routine RaceManager::clearCountdownTextLater(float seconds) {
  co_await engine::seconds(seconds);
  showCountdownText("");
}

void RaceManager::activatePlayerCamera() {
  engine::Object* player = scene().findWithTag("Player");
  if (!player) return;
  // The camera is searched from the root because the object tagged "Player" may sit deeper in the
  // boat's hierarchy.
  if (engine::Object* cam = player->root()->find("Cameras/PlayerCam")) cam->setActive(true);
}

// Hands control to every racer in the rank list, so a racer must be ranked before this point to be
// released. Setting raceStarted also opens RespawnRacer, which refuses all requests before it.
void RaceManager::StartRace() {
  if (RankManager* ranks = RankManager::instance.get())
    for (const auto& h : ranks->racerRanks)
      if (Statistics* s = h.get()) setVehicleControllable(s->object(), true);
  if (VantorCarController* v = Vantor_CarControllerV3Script.get()) v->raceStart = true;
  raceStarted = true;
}

// ---- states ------------------------------------------------------------------------

void RaceManager::SwitchRaceState(int s) {
  // Stored before the panels are refreshed, since UpdateUIPanels is given no state of its own. The
  // number follows RaceState, so 3 switches to Complete.
  _raceState = static_cast<RaceState>(s);
  if (RaceUI* ui = RaceUI::instance.get()) ui->UpdateUIPanels();
}

// Toggles the pause. It is refused on the starting grid and once the race is completed, so time
// cannot be stopped while the result panel is waiting on its delay.
void RaceManager::PauseRace() {
  if (raceCompleted || _raceState == RaceState::StartingGrid) return;
  engine::AudioSystem& audio = engine().audio();
  if (_raceState == RaceState::Paused) {
    SwitchRaceState(RaceState::Racing);
    engine().time().timeScale = 1;
    audio.setVolume(volumeBeforePause_);
  } else {
    // The volume must be saved before it is set to 0, or resuming would restore silence.
    volumeBeforePause_ = audio.volume();
    SwitchRaceState(RaceState::Paused);
    engine().time().timeScale = 0;
    audio.setVolume(0);
  }
}

// ---- knock-outs, finish and respawn -----------------------------------------------------

void RaceManager::KnockoutRacer(engine::Object* racer) {
  Statistics* s = racer ? racer->getComponent<Statistics>() : nullptr;
  // The flag makes a knock-out final: a second call for the same racer returns here, so messages
  // and ranking are handled once. A null racer, or one without Statistics, is ignored too.
  if (!s || s->knockedOut) return;
  s->knockedOut = true;
  const bool chinese = chineseTexts(engine().storage());
  const bool lapKnockout = _raceType == RaceType::LapKnockout;
  // Only the player's knock-out changes the race state. The fail texts are set before the switch
  // so that they are in place when the panels refresh, and the boat then goes to an opponent
  // driver.
  if (s->isPlayer()) {
    if (RaceUI* ui = RaceUI::instance.get())
      ui->SetFailTexts(pick(lapKnockout ? texts::kKnockedOutTitle : texts::kTimedOutTitle, chinese),
                       pick(lapKnockout ? texts::kKnockedOutReason : texts::kTimedOutReason, chinese));
    SwitchRaceState(RaceState::KnockedOut);
    handOverToOpponentDriver(*racer);
  }
  if (showRaceInfoMessages)
    if (RaceUI* ui = RaceUI::instance.get())
      ui->ShowRaceInfo(s->racerName + std::string(pick(lapKnockout ? texts::kKnockedOutSuffix : texts::kTimedOutSuffix, chinese)),
                       kKnockoutMessageSeconds);
  // Covers the whole hierarchy, because colliders on child objects have layers of their own.
  racer->forEachInHierarchy([](engine::Object& o) { o.setLayer(engine::layers::kIgnoreCollision); });
  if (RankManager* ranks = RankManager::instance.get()) ranks->RacerKnockedOut(*s);
}

void RaceManager::EndRace(int position) {
  // The end shows the finish text at once; the automatic replay that followed 3 s later
  // belongs to the race kit's replay, which the game has not.
  if (RaceUI* ui = RaceUI::instance.get()) ui->ShowRaceFinished();
  // Set before the rewards are worked out, so PauseRace refuses from here on, including the 7
  // seconds before the result panel.
  raceCompleted = true;
  CalculateRaceRewards(position);
}

// Applies the rewards at once and schedules the result panel, so calling it directly also leads to
// the Complete state 7 seconds later.
void RaceManager::CalculateRaceRewards(int position) {
  RaceRewards(*this).apply(position);
  invoke(kDelayRaceCompleteUi, kRaceCompleteUiDelay);
}

// Hides the cash panel before the switch to Complete brings up the result state.
void RaceManager::DelayRaceCompleteUi() {
  setActive(CashUIPanel, false);
  SwitchRaceState(RaceState::Complete);
}

void RaceManager::RespawnRacer(engine::Object* racer, engine::Object* node, float ignoreCollisionTime) {
  // A racer that has no path node yet has nowhere to return to, so a null node means no respawn.
  if (!raceStarted || !racer || !node) return;
  startRoutine(respawnRoutine(racer, node->transform().position(), node->transform().rotation(), ignoreCollisionTime));
}

// ---- registration ------------------------------------------------------------------------

void RaceManager::reflect(engine::TypeBuilder<RaceManager>& t) {
  using C = RaceManager;
  // The names used by invoke must match the operations registered here, as with "DelayBannerHide"
  // and "DelayRaceCompleteUi". SwitchRaceState is overloaded, and the cast selects the version
  // taking an int, so callers by name pass a plain number.
  t.classField("instance", &C::instance)
      .field("CheckPointsObj", &C::CheckPointsObj)
      .field("aiDifficulty", &C::aiDifficulty)
      .field("_raceType", &C::_raceType)
      .field("_raceState", &C::_raceState)
      .field("_playerSpawnPosition", &C::_playerSpawnPosition)
      .field("_aiSpawnType", &C::_aiSpawnType)
      .field("timerType", &C::timerType)
      .field("totalLaps", &C::totalLaps)
      .field("totalRacers", &C::totalRacers)
      .field("playerStartRank", &C::playerStartRank)
      .field("countdownFrom", &C::countdownFrom)
      .field("currentCountdownTime", &C::currentCountdownTime)
      .field("countdownDelay", &C::countdownDelay)
      .field("countdownTimer", &C::countdownTimer)
      .field("initialCheckpointTime", &C::initialCheckpointTime)
      .field("spawnpointContainer", &C::spawnpointContainer)
      .field("pathContainer", &C::pathContainer)
      .field("checkpointContainer", &C::checkpointContainer)
      .field("playerCar", &C::playerCar)
      .field("opponentCars", &C::opponentCars)
      .field("spawnpoints", &C::spawnpoints)
      .field("raceRewards", &C::raceRewards)
      .field("playerName", &C::playerName)
      .field("startCountdown", &C::startCountdown)
      .field("raceStarted", &C::raceStarted)
      .field("raceCompleted", &C::raceCompleted)
      .field("continueAfterFinish", &C::continueAfterFinish)
      .field("showRaceInfoMessages", &C::showRaceInfoMessages)
      .field("loadRacePreferences", &C::loadRacePreferences)
      .field("allowDuplicateRacers", &C::allowDuplicateRacers)
      .field("showStartingGrid", &C::showStartingGrid)
      .field("forceWrongwayRespawn", &C::forceWrongwayRespawn)
      .field("CashUIPanel", &C::CashUIPanel)
      .field("CashText", &C::CashText)
      .field("LevelClearAd", &C::LevelClearAd)
      .field("LevelFailedAd", &C::LevelFailedAd)
      .field("Vantor_CarControllerV3Script", &C::Vantor_CarControllerV3Script)
      .field("racerNames", &C::racerNames)
      .op("EndRace", &C::EndRace)
      .op("KnockoutRacer", &C::KnockoutRacer)
      .op("CalculateRaceRewards", &C::CalculateRaceRewards)
      .op("PauseRace", &C::PauseRace)
      .op("SwitchRaceState", static_cast<void (C::*)(int)>(&C::SwitchRaceState))
      .op("StartRace", &C::StartRace)
      .op("StartCountdown", &C::StartCountdown)
      .routine("Countdown", &C::Countdown)
      .op("DelayBannerHide", &C::DelayBannerHide)
      .op("DelayRaceCompleteUi", &C::DelayRaceCompleteUi);
}

}  // namespace zelkar
