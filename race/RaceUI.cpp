/*
 * Turns the race manager's state and the player's statistics into what the race screen shows.
 * awake() publishes the instance and collects buttons and rows, start() prepares texts and panels,
 * and update() then pulls position, laps and times every frame. Panels follow the state only when
 * UpdateUIPanels() runs, so a state change has to be followed by that call. Scene objects that are
 * missing are skipped. Restart() and Exit() leave the scene, either at once or at the end of a
 * fade.
 */
#include "race/RaceUI.h"

#include "ads/AdsPlugin.h"

#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/device/Device.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Ui.h"
#include "race/AdRequests.h"
#include "race/Checkpoint.h"
#include "race/RaceClock.h"
#include "race/RaceManager.h"
#include "race/RaceResultsTable.h"
#include "race/RaceTexts.h"
#include "race/RankManager.h"
#include "race/Statistics.h"
#include "state/Keys.h"

#include <fmt/format.h>

#include <vector>

namespace zelkar {

engine::Handle<RaceUI> RaceUI::instance;

namespace {

// An empty handle is skipped, which lets a scene leave out a panel or button.
void show(const engine::Handle<engine::Object>& h, bool on) {
  if (engine::Object* o = h.get()) o->setActive(on);
}

void showLabel(const engine::Handle<engine::Text>& h, bool on) {
  if (engine::Text* t = h.get()) t->object().setActive(on);
}

// CheckPointsObj is used only when checkpointContainer is empty; a container that is set but holds
// no checkpoints still gives 0.
int countCheckpoints(const RaceManager& race) {
  engine::Object* holder = race.checkpointContainer.get();
  if (!holder) holder = race.CheckPointsObj.get();
  if (!holder) return 0;
  std::vector<Checkpoint*> found;
  holder->getComponentsInChildren<Checkpoint>(found, true);
  return static_cast<int>(found.size());
}

}  // namespace

// ---- lifecycle ------------------------------------------------------------------------

void RaceUI::awake() {
  instance = this;
  // Handles set by the scene win; the path lookup only fills the empty ones.
  if (!RespawnBtn) RespawnBtn = scene().find("VantorCanvas/Respawn_UI");
  if (!PauseBtn) PauseBtn = scene().find("VantorCanvas/Pause_UI");
  if (!CameraBtn) CameraBtn = scene().find("VantorCanvas/Camera_UI");
  // The levels keep the display in a canvas template that cannot name the vehicle's
  // canvas: take its control panel by path when the scene set none.
  if (!VantorPanel) VantorPanel = scene().find("VantorCanvas/Controller Buttons");
  // Taken from the tag even when the scene set a value. Exit() destroys this object.
  AdCallerObject = scene().findWithTag("ADS");
  // Bound before start(), whose UpdateUIPanels() call may already fill the results.
  results_.bind(raceResults);
  standings_.bind(raceStandings);
}

void RaceUI::start() {
  // The key comes from the scene name, so each race scene has its own best time. It is built once
  // here and reused every frame.
  bestTimeKey_ = state::bestTimeKey(scene().name());
  if (fadeOnStart && screenFade) startRoutine(fade(1, 0));
  clearTexts();
  configureTextsForRaceType();
  UpdateUIPanels();
  // Has to come after UpdateUIPanels(), which may switch the camera button on. The next
  // UpdateUIPanels() call during racing shows it again.
  show(CameraBtn, false);
}

void RaceUI::update() {
  RaceManager* race = RaceManager::instance.get();
  if (!race) return;
  // The race type can change after start(), and the labels then need a new layout.
  if (race->_raceType != configuredFor_) configureTextsForRaceType();
  const bool chinese = chineseTexts(engine().storage());
  Statistics* stats = playerStats();
  if (stats) updateRacingTexts(*race, *stats, chinese);
  // The racing texts above are updated in every state, but standings and the wrong-way warning
  // only while racing.
  if (race->state() == RaceState::Racing) {
    refreshStandings(chinese);
    if (stats) setText(wrongwayText.get(), stats->goingWrongway ? pick(texts::kWrongWay, chinese) : "");
  }
  // A negative infoUntil_ means no message is waiting to be cleared. The small margin keeps
  // rounding from holding a message one frame longer: one due at 12 goes on the first frame at
  // 11.99999 or later.
  if (infoUntil_ >= 0 && time().time + 1e-5 >= infoUntil_) {
    setText(raceInfoText.get(), "");
    infoUntil_ = -1;
  }
}

// The tag may sit on a child of the racer, so the root object is stored. Until a tagged player
// exists the result is null, and the lookup is repeated on the next call.
Statistics* RaceUI::playerStats() {
  if (!player)
    if (engine::Object* tagged = scene().findWithTag("Player")) player = tagged->root();
  engine::Object* p = player.get();
  return p ? p->getComponent<Statistics>() : nullptr;
}

// ---- texts ------------------------------------------------------------------------------

void RaceUI::clearTexts() {
  for (const auto* h : {&positionText, &lapText, &currentLapTimeText, &totalTimeText, &previousLapTimeText,
                        &bestLapTimeText, &checkpointText, &countdownText, &finishedText, &raceInfoText,
                        &wrongwayText})
    setText(h->get(), "");
}

void RaceUI::configureTextsForRaceType() {
  const RaceManager* race = RaceManager::instance.get();
  if (!race) return;
  // Remembered so that update() can notice a later change of type.
  configuredFor_ = race->_raceType;
  const bool checkpoints = configuredFor_ == RaceType::Checkpoints;
  showLabel(lapText, !checkpoints);
  showLabel(totalTimeText, !checkpoints);
  showLabel(checkpointText, checkpoints);
  // Counted here rather than per frame, so checkpoints added later do not change the total until
  // the next configuration.
  checkpointCount_ = countCheckpoints(*race);
}

void RaceUI::updateRacingTexts(const RaceManager& race, const Statistics& s, bool chinese) {
  const RankManager* ranks = RankManager::instance.get();
  // The total is the number of racers still in the race, so it shrinks with knock-outs: six racers
  // with two out give a total of 4. Without a rank manager the player counts as the only racer.
  const int racers = ranks ? ranks->currentRacers : 1;
  setText(positionText.get(), hud_.fraction(texts::kPosition, chinese, s.rank, racers));
  if (race._raceType == RaceType::Checkpoints) {
    setText(checkpointText.get(), hud_.fraction(texts::kCheckpoints, chinese, s.checkpoint, checkpointCount_));
    setText(currentLapTimeText.get(), hud_.time(texts::kClock, chinese, s.currentLapTime));
  } else {
    setText(lapText.get(), hud_.fraction(texts::kLap, chinese, s.lap, race.totalLaps));
    setText(currentLapTimeText.get(), hud_.time(texts::kCurrent, chinese, s.currentLapTime));
    setText(totalTimeText.get(), hud_.time(texts::kTotal, chinese, s.totalRaceTime));
  }
  setText(previousLapTimeText.get(), hud_.time(texts::kLast, chinese, s.prevLapTime));
  // Read from storage each frame, so a newly saved best time appears without anyone telling the
  // display.
  const std::string best = engine().storage().getString(bestTimeKey_);
  setText(bestLapTimeText.get(), hud_.time(texts::kBest, chinese, best));
}

void RaceUI::SetCountdownText(std::string_view text) { setText(countdownText.get(), text); }

void RaceUI::SetFailTexts(std::string_view title, std::string_view reason) {
  setText(failTitle.get(), title);
  setText(failReason.get(), reason);
}

// Without the label no end time is set either. A message of 2 seconds shown at game time 30 sets
// infoUntil_ to 32, and update() clears it then.
void RaceUI::ShowRaceInfo(std::string_view text, float seconds) {
  engine::Text* t = raceInfoText.get();
  if (!t) return;
  setText(t, text);
  t->color = engine::Color{1, 1, 1, 1};
  infoUntil_ = time().time + seconds;
}

// Switches off the panel's children but not the panel itself, which UpdateUIPanels() controls. The
// children are cleared even when the scene has no finish label.
void RaceUI::ShowRaceFinished() {
  if (engine::Object* panel = racePanel.get())
    for (engine::Object* child : panel->children()) child->setActive(false);
  engine::Text* t = finishedText.get();
  if (!t) return;
  setText(t, pick(texts::kRaceCompleted, chineseTexts(engine().storage())));
  // The label may sit inside the panel just cleared: bring its branch back.
  for (engine::Object* o = &t->object(); o && o != racePanel.get(); o = o->parent()) o->setActive(true);
}

// Slot 0 belongs to the money line: an amount of 500 reads "You won : 500 Cr".
void RaceUI::ShowRewardCurrency(int amount) {
  if (rewardTexts.empty()) return;
  setText(rewardTexts[0].get(), fmt::format("{}{}{}", texts::kYouWon, amount, texts::kCredits));
}

void RaceUI::ShowRewardUnlock(int kind, const std::string& name) {
  // Slot 0 is taken by the money line, so kind 0 lands in slot 1 and kind 1 in slot 2. A list too
  // short for the slot drops the message.
  const std::size_t at = static_cast<std::size_t>(kind) + 1;
  if (at >= rewardTexts.size()) return;
  setText(rewardTexts[at].get(), std::string(texts::kYouUnlocked) + name);
}

// For callers outside the frame update, which have not read the language yet; update() passes on
// the value it already has.
void RaceUI::RefreshStandings() { refreshStandings(chineseTexts(engine().storage())); }

void RaceUI::refreshStandings(bool chinese) {
  const RankManager* ranks = RankManager::instance.get();
  if (!ranks) return;
  standings_.fill(ranks->racerRanks, chinese, false);
}

// Runs only from UpdateUIPanels() in the Complete state, so the rows show the ranking of that
// moment until the next such call.
void RaceUI::fillResults() {
  const RankManager* ranks = RankManager::instance.get();
  if (!ranks) return;
  results_.fill(ranks->racerRanks, chineseTexts(engine().storage()), true);
}

// ---- panels ------------------------------------------------------------------------------

void RaceUI::UpdateUIPanels() {
  const RaceManager* race = RaceManager::instance.get();
  if (!race) return;
  const RaceState s = race->state();
  const bool racing = s == RaceState::Racing;
  show(startingGridPanel, s == RaceState::StartingGrid);
  show(racePanel, racing);
  // On the starting grid the respawn, pause and camera buttons keep the state they had. In every
  // other state all four follow the racing flag.
  if (s == RaceState::StartingGrid) {
    show(VantorPanel, false);  // the driving buttons wait for the countdown
  } else {
    for (const auto* h : {&VantorPanel, &RespawnBtn, &PauseBtn, &CameraBtn}) show(*h, racing);
  }
  show(pausePanel, s == RaceState::Paused);
  show(failRacePanel, s == RaceState::KnockedOut);
  show(raceCompletePanel, s == RaceState::Complete);
  show(replayPanel, s == RaceState::Replay);
  if (s == RaceState::Complete) fillResults();
  // Each call made while paused sends the requests again. A scene without a pause panel sends
  // none.
  if (s == RaceState::Paused && pausePanel) requestPauseAds();
}

// With a fail and a complete panel but no replay panel, the count is 1 + 2 = 3 requests.
void RaceUI::requestPauseAds() {
  engine().storage().setInt(state::kPauseAdCallDB, 1);
  // One request for the pause panel and one more for each end panel the scene has.
  int requests = 1;
  for (const auto* h : {&failRacePanel, &raceCompletePanel, &replayPanel})
    if (h->get()) ++requests;
  for (int k = 0; k < requests; ++k) requestSelectionInterstitial(engine());
}

// ---- buttons ---------------------------------------------------------------------------

void RaceUI::StartCountdown() {
  RaceManager* race = RaceManager::instance.get();
  // A press in any other state is ignored, so a running race cannot be counted down again.
  if (race && race->state() == RaceState::StartingGrid) race->StartCountdown();
}

void RaceUI::PauseResume() {
  if (RaceManager* race = RaceManager::instance.get()) race->PauseRace();
}

void RaceUI::Restart() {
  RaceManager* race = RaceManager::instance.get();
  // PauseRace() works both ways, so calling it in the Paused state resumes the race before the
  // scene is left.
  if (race && race->state() == RaceState::Paused) race->PauseRace();
  if (screenFade && fadeOnExit)
    startRoutine(fadeThenLoad(scene().name()));
  else
    engine().loadScene(scene().buildIndex());
}

void RaceUI::Exit() {
  // Stored before any loading begins, so the flag is already set when the menu scene comes up.
  engine().storage().setInt(state::kExit, 1);
  RaceManager* race = RaceManager::instance.get();
  if (race && race->state() == RaceState::Paused) race->PauseRace();
  if (engine::Object* ads = AdCallerObject.get()) engine().destroy(ads);
  // With a fade, the routine does the loading and no interstitial is requested; the direct way out
  // below requests one first.
  if (screenFade && fadeOnExit) {
    startRoutine(fadeThenLoad(menuScene));
    return;
  }
  requestSelectionInterstitial(engine());
  engine().loadScene(menuScene);
}

// Scene-bound: the race screen's own ad button shows the mode-selection unit.
void RaceUI::showAdd() { AdsPlugin::modeSelectionInterstitial(engine()); }

// Does nothing while the content gives no address; show2() works the same way.
void RaceUI::show1() {
  if (!show1Url.empty()) engine().device().openUrl(show1Url);
}

void RaceUI::show2() {
  if (!show2Url.empty()) engine().device().openUrl(show2Url);
}

// ---- screen fade ---------------------------------------------------------------------------

engine::Routine RaceUI::fade(float from, float to) {
  engine::Image* img = screenFade.get();
  if (!img) co_return;
  img->object().setActive(true);
  float elapsed = 0;
  for (;;) {
    // A duration of zero or less gives t = 1 at once, which avoids a division by zero and jumps
    // straight to the end value. With 0.5 seconds, 0.25 elapsed gives t = 0.5, half way.
    const float t = fadeDuration > 0 ? elapsed / fadeDuration : 1.0f;
    // Fetched again on every pass because the image may be destroyed while the routine waits for a
    // frame.
    if ((img = screenFade.get()) == nullptr) co_return;
    img->color.a = engine::math::lerp(from, to, t);
    // Tested after the alpha is written, so the end value is applied before the loop stops.
    if (t >= 1) break;
    co_await engine::nextFrame();
    // Unscaled time keeps the fade moving even when game time is slowed or stopped.
    elapsed += time().unscaledDeltaTime;
  }
  // A fully transparent image is switched off so that it does not stay over the screen.
  if (to <= 0) img->object().setActive(false);
}

// The name is taken by value because the routine outlives the call that started it; a reference
// could point to a string that is gone by the time of the load.
engine::Routine RaceUI::fadeThenLoad(std::string sceneName) {
  engine::Image* img = screenFade.get();
  if (img) {
    img->object().setActive(true);
    // Starts from the present alpha, so a fade-in that is still under way does not cause a jump.
    const float from = img->color.a;
    float elapsed = 0;
    while (elapsed < fadeDuration) {
      co_await engine::nextFrame();
      elapsed += time().unscaledDeltaTime;
      // Leaves only the loop: the scene has to load even when the image is lost. A fade duration
      // of zero skips the loop and loads at once.
      if ((img = screenFade.get()) == nullptr) break;
      img->color.a = engine::math::lerp(from, 1.0f, elapsed / fadeDuration);
    }
  }
  engine().loadScene(sceneName);
}

// ---- registration ---------------------------------------------------------------------------

void RaceUI::reflect(engine::TypeBuilder<RaceUI>& t) {
  using C = RaceUI;
  // These strings are the names by which content sets fields and buttons call operations, so they
  // must stay in step with the scenes when a member is renamed.
  t.classField("instance", &C::instance)
      .field("player", &C::player)
      .field("startingGridPanel", &C::startingGridPanel)
      .field("racePanel", &C::racePanel)
      .field("pausePanel", &C::pausePanel)
      .field("failRacePanel", &C::failRacePanel)
      .field("raceCompletePanel", &C::raceCompletePanel)
      .field("raceResultsPanel", &C::raceResultsPanel)
      .field("replayPanel", &C::replayPanel)
      .field("VantorPanel", &C::VantorPanel)
      .field("RespawnBtn", &C::RespawnBtn)
      .field("PauseBtn", &C::PauseBtn)
      .field("CameraBtn", &C::CameraBtn)
      .field("failTitle", &C::failTitle)
      .field("failReason", &C::failReason)
      .field("positionText", &C::positionText)
      .field("lapText", &C::lapText)
      .field("currentLapTimeText", &C::currentLapTimeText)
      .field("totalTimeText", &C::totalTimeText)
      .field("previousLapTimeText", &C::previousLapTimeText)
      .field("bestLapTimeText", &C::bestLapTimeText)
      .field("checkpointText", &C::checkpointText)
      .field("countdownText", &C::countdownText)
      .field("finishedText", &C::finishedText)
      .field("raceInfoText", &C::raceInfoText)
      .field("wrongwayText", &C::wrongwayText)
      .field("raceResults", &C::raceResults)
      .field("raceStandings", &C::raceStandings)
      .field("rewardTexts", &C::rewardTexts)
      .field("screenFade", &C::screenFade)
      .field("fadeOnStart", &C::fadeOnStart)
      .field("fadeOnExit", &C::fadeOnExit)
      .field("fadeDuration", &C::fadeDuration)
      .field("menuScene", &C::menuScene)
      .field("AdCallerObject", &C::AdCallerObject)
      .field("show1Url", &C::show1Url)
      .field("show2Url", &C::show2Url)
      .op("StartCountdown", &C::StartCountdown)
      .op("PauseResume", &C::PauseResume)
      .op("Restart", &C::Restart)
      .op("Exit", &C::Exit)
      .op("showAdd", &C::showAdd)
      .op("show1", &C::show1)
      .op("show2", &C::show2)
      .op("UpdateUIPanels", &C::UpdateUIPanels)
      .op("RefreshStandings", &C::RefreshStandings);
}

}  // namespace zelkar
