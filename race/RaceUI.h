#pragma once
// The race display of the main races: the panel of each race state, the player's racing
// texts, the standings and results, the countdown, finish, fail, reward and info texts,
// and the pause, resume, restart and exit buttons. Every text has its Chinese form,
// used when the saved "LanguageSet" is 1.
//
// Content (one per race scene). Panels (objects; any may be missing):
//   startingGridPanel ("Canvas/Starting Grid Panel"), racePanel, pausePanel,
//   failRacePanel, raceCompletePanel (holding the results rows), raceResultsPanel,
//   replayPanel, VantorPanel (the vehicle's own controls panel)
// Labels (Text):
//   positionText, lapText, currentLapTimeText (the clock in a checkpoint race),
//   totalTimeText, previousLapTimeText, bestLapTimeText, checkpointText,
//   countdownText, finishedText (inside racePanel), raceInfoText, wrongwayText,
//   failTitle, failReason (on the fail panel),
//   rewardTexts: [0] won amount, [1] vehicle unlocked, [2] track unlocked
// Rows: raceResults (one per place) and raceStandings (in-race), see RaceResultsTable.h
// Fade: screenFade (Image), fadeOnStart, fadeOnExit, fadeDuration
// menuScene ("Menu"); show1Url, show2Url (store pages of the two promoted games)
// Found on creation: "VantorCanvas/Respawn_UI", "VantorCanvas/Pause_UI",
// "VantorCanvas/Camera_UI" (buttons) and the object tagged "ADS".
// Button operations for content: StartCountdown (starting grid "Start"), PauseResume,
// Restart, Exit, showAdd, show1, show2.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "race/RaceEnums.h"
#include "race/RaceHud.h"
#include "race/RaceResultsTable.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Image;
class Text;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace zelkar {

class RaceManager;
class Statistics;

class RaceUI : public engine::Behaviour {
 public:
  static engine::Handle<RaceUI> instance;

  engine::Handle<engine::Object> player;
  engine::Handle<engine::Object> startingGridPanel, racePanel, pausePanel, failRacePanel, raceCompletePanel,
      raceResultsPanel, replayPanel, VantorPanel;
  engine::Handle<engine::Object> RespawnBtn, PauseBtn, CameraBtn;
  engine::Handle<engine::Text> failTitle, failReason;
  engine::Handle<engine::Text> positionText, lapText, currentLapTimeText, totalTimeText, previousLapTimeText,
      bestLapTimeText, checkpointText;
  engine::Handle<engine::Text> countdownText, finishedText, raceInfoText, wrongwayText;
  std::vector<engine::Handle<engine::Object>> raceResults;
  std::vector<engine::Handle<engine::Object>> raceStandings;
  std::vector<engine::Handle<engine::Text>> rewardTexts;
  engine::Handle<engine::Image> screenFade;
  bool fadeOnStart = false;
  bool fadeOnExit = false;
  float fadeDuration = 0.5f;
  std::string menuScene = "Menu";
  engine::Handle<engine::Object> AdCallerObject;
  std::string show1Url, show2Url;

  // ---- buttons ----
  void StartCountdown();
  void PauseResume();
  void Restart();
  void Exit();
  void showAdd();
  void show1();
  void show2();

  // ---- told by the race manager ----
  /// Shows the panels of the race manager's current state.
  void UpdateUIPanels();
  void SetCountdownText(std::string_view text);
  void SetFailTexts(std::string_view title, std::string_view reason);
  /// An info message in white for `seconds` of game time (a newer one replaces it).
  void ShowRaceInfo(std::string_view text, float seconds);
  /// Clears the race panel and shows "RACE COMPLETED".
  void ShowRaceFinished();
  void ShowRewardCurrency(int amount);
  /// kind 0: vehicle, 1: track.
  void ShowRewardUnlock(int kind, const std::string& name);
  void RefreshStandings();

  void awake() override;
  void start() override;
  void update() override;

  static void reflect(engine::TypeBuilder<RaceUI>& t);

 private:
  void clearTexts();
  void configureTextsForRaceType();
  void updateRacingTexts(const RaceManager& race, const Statistics& stats, bool chinese);
  void fillResults();
  void refreshStandings(bool chinese);
  void requestPauseAds();
  Statistics* playerStats();
  engine::Routine fade(float from, float to);
  engine::Routine fadeThenLoad(std::string sceneName);

  RaceHud hud_;
  ResultRows results_;
  ResultRows standings_;
  RaceType configuredFor_ = RaceType::Circuit;
  int checkpointCount_ = 0;
  std::string bestTimeKey_;
  double infoUntil_ = -1;
};

}  // namespace zelkar
