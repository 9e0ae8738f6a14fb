#pragma once
// The race manager of the main races (the races the main menu starts). One per race
// scene. It reads the player's choices from the saved state, spawns the player and the
// opponents on the grid, counts down, releases the racers, follows laps, checkpoints
// and knock-outs through each racer's Statistics, ends the race and pays the rewards.
// The race display (RaceUI) shows what it decides.
//
// What a level scene must provide (content contract):
//   RaceManager (this; a RankManager beside it is added when missing) with:
//     spawnpointContainer  object whose children are the grid slots, in order (at least
//                          5), each facing along the course. The front slots must lie at
//                          least 15 m (course distance) behind the first path point: a
//                          racer's look-ahead target runs 20 m ahead and registers path
//                          nodes within 10 m, so a grid closer to the first point never
//                          registers it and its racers keep respawning at the start.
//     pathContainer        object whose active descendants are the path nodes, in
//                          driving order, each facing along the course (respawns take
//                          the node's rotation); usually the WaypointCircuit's points
//     checkpointContainer  object holding the time checkpoints (Checkpoint components)
//     opponentCars         list of opponent boat templates ("Opponents/...")
//     playerCar            a fallback player boat ("PlayerVehicles/..."); the DataLoader
//                          replaces it with the saved "PlayerVehicle"
//     _raceType, timerType, _playerSpawnPosition, _aiSpawnType, countdownDelay,
//     initialCheckpointTime, ... as below; the saved choice overrides the race type,
//     laps and racer count at start
//     showStartingGrid     true for the levels: the race waits on the starting grid
//                          panel's Start button (RaceUI operation StartCountdown)
//     loadRacePreferences  true for the levels (needs a DataLoader in the scene)
//     showRaceInfoMessages true for the levels
//   DataLoader      (ResourceFolder "PlayerVehicles/")
//   WaypointCircuit (the course path; its first point on the finish line)
//   RaceUI          (the display; see RaceUI.h for its fields)
// Objects looked up by path or tag:
//   "CheckPointObjects"                    top-level object, shown only in checkpoint races
//   "Canvas/CashUIPanel"                   cash reward panel (hidden at start)
//   "Canvas/CashUIPanel/CashAddText"       Text: "1000+", "2000+", "3000+"
//   a trigger volume tagged "FinishLine" (or "Finish") across the course at the first
//   path point; racers count a lap there from the trigger events of their own colliders
//   text asset "text/RacerNames" (content/text/RacerNames.txt, one name per line) unless
//   the racerNames field names another; without it opponents keep their template names
// Every spawned racer gets a Statistics and a ProgressTracker when its template has
// none; the player's copy also gets a PlayerControl. The player's root object must be
// tagged "Player". The first VantorCarController found (hierarchy order) is the one whose
// raceStart flag the race clears 1.5 s after the start and sets at "GO!".
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "race/RaceEnums.h"
#include "race/RaceReward.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Text;
struct Template;
struct TextAsset;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace zelkar {

class VantorCarController;

class RaceManager : public engine::Behaviour {
 public:
  /// The scene's race manager (null when there is none).
  static engine::Handle<RaceManager> instance;

  engine::Handle<engine::Object> CheckPointsObj;
  AiDifficulty aiDifficulty = AiDifficulty::Easy;
  RaceType _raceType = RaceType::Circuit;
  RaceState _raceState = RaceState::StartingGrid;
  PlayerSpawnPosition _playerSpawnPosition = PlayerSpawnPosition::Selected;
  AiSpawnType _aiSpawnType = AiSpawnType::Randomized;
  TimerType timerType = TimerType::CountUp;
  int totalLaps = 3;
  int totalRacers = 4;
  int playerStartRank = 4;
  int countdownFrom = 3;
  int currentCountdownTime = 0;
  float countdownDelay = 3;
  float countdownTimer = 1;
  float initialCheckpointTime = 10;
  engine::Handle<engine::Object> spawnpointContainer;
  engine::Handle<engine::Object> pathContainer;
  engine::Handle<engine::Object> checkpointContainer;
  std::shared_ptr<engine::Template> playerCar;
  std::vector<std::shared_ptr<engine::Template>> opponentCars;
  std::vector<engine::Handle<engine::Object>> spawnpoints;
  std::vector<RaceReward> raceRewards;
  std::string playerName = "You";
  bool startCountdown = false;
  bool raceStarted = false;
  bool raceCompleted = false;
  bool continueAfterFinish = false;
  bool showRaceInfoMessages = true;
  bool loadRacePreferences = false;
  bool allowDuplicateRacers = false;
  bool showStartingGrid = false;
  /// A racer driving the wrong way for 5 s is put back like a flipped one.
  bool forceWrongwayRespawn = false;
  engine::Handle<engine::Object> CashUIPanel;
  engine::Handle<engine::Text> CashText;
  bool LevelClearAd = true;
  bool LevelFailedAd = true;
  engine::Handle<VantorCarController> Vantor_CarControllerV3Script;
  /// The opponents' names, one per line (null: the text asset "text/RacerNames").
  std::shared_ptr<engine::TextAsset> racerNames;

  /// The course's path nodes, built before the racers are spawned.
  std::vector<engine::Handle<engine::Object>> pathNodes;

  // ---- operations ----
  void EndRace(int position);
  void KnockoutRacer(engine::Object* racer);
  void CalculateRaceRewards(int position);
  void PauseRace();
  void SwitchRaceState(int state);
  void SwitchRaceState(RaceState state) { SwitchRaceState(static_cast<int>(state)); }
  void StartRace();
  /// Starts the countdown after countdownDelay (the starting grid's Start button).
  void StartCountdown();
  engine::Routine Countdown(float delay);
  void DelayBannerHide();
  void DelayRaceCompleteUi();
  /// Puts a racer back on the course at `node` (only while the race runs).
  void RespawnRacer(engine::Object* racer, engine::Object* node, float ignoreCollisionTime);

  RaceState state() const { return _raceState; }

  void awake() override;
  void start() override;
  void update() override;

  static void reflect(engine::TypeBuilder<RaceManager>& t);

 private:
  void applySavedRaceChoice();
  void buildPathNodes();
  void tickCountdown(float dt);
  void showCountdownText(std::string_view text);
  engine::Routine clearCountdownTextLater(float seconds);
  void activatePlayerCamera();

  float volumeBeforePause_ = 1;
};

}  // namespace zelkar
