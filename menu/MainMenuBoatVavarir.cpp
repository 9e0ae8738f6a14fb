/*
 * Runs the main menu: button operations store the player's choices, switch panels, play the click
 * sound and ask for ads. Storage carries the choices to the races and to later visits, while
 * counters on the component hold those of this visit. Seven navigation panels are switched as one
 * group by showNavigationPanel; the garage, option, achievement, name and exit panels are shown
 * and hidden by hand beside it. start settles panels, clock and sound from the saved state before
 * update begins to run, and the garage, level and option rules are left to helpers built for one
 * call.
 */
#include "menu/MainMenuBoatVavarir.h"

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/core/Reflect.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Ui.h"
#include "menu/AdHooks.h"
#include "menu/MenuGarage.h"
#include "menu/MenuLevels.h"
#include "menu/MenuOptions.h"
#include "state/Keys.h"
#include "state/Settings.h"

#include <fmt/format.h>
#include <spdlog/spdlog.h>

#include <cstdint>

namespace zelkar {

// Shared by all instances and written again by awake, so it keeps its last value across menu
// loads.
int MainMenuBoatVavarir::SL = 0;

namespace {

// Must be spelled as the operation is registered in reflect, since invoke looks it up by name.
const engine::OpName kFalseStartLoading{"FalseStartLoading"};

constexpr float kBusyIndicatorGrace = 7.0f;  // seconds before the race's busy indicator stops
constexpr int kRewardedCash = 5000;

/// The platform's Chinese language codes are 6 (Chinese), 40 (simplified) and 41
/// (traditional): one bit each in a 64-bit mask, so the test is a single shift.
bool isChineseLanguage(int code) {
  // The 4 sets bit 6 and the leading 3 sets bits 40 and 41. Shifting by 40 leaves 3, whose low bit
  // is 1, while shifting by 10 leaves a low bit of 0.
  constexpr std::uint64_t kChineseCodes = 0x30000000040ULL;
  const auto bit = static_cast<unsigned>(code);  // negative codes become huge and fail the range test
  // The range test must come first, because shifting a 64-bit value by 64 or more is undefined.
  return bit <= 41 && ((kChineseCodes >> bit) & 1u) != 0;
}

void setLabel(const engine::Handle<engine::Text>& label, int value) {
  if (engine::Text* t = label.get()) t->text = std::to_string(value);
}

}  // namespace

// An unset or dead handle is skipped, which lets the click handlers work in a scene that lacks
// some of the panels.
void setShown(const engine::Handle<engine::Object>& o, bool shown) {
  if (engine::Object* p = o.get()) p->setActive(shown);
}

// ---- lifecycle ---------------------------------------------------------------------

void MainMenuBoatVavarir::awake() {
  engine::Storage& s = engine().storage();
  SL = engine().device().systemLanguage();
  // Written at every menu load, so a change of the system language replaces the earlier answer.
  s.setInt(state::kLanguageSet, isChineseLanguage(SL) ? 1 : 0);
  // The race's exit button leaves a marker that nothing reads back; the menu clears it.
  if (int exitMarker = s.getInt(state::kExit); exitMarker == 1) {
    spdlog::debug("{}=================================", exitMarker);
    s.setInt(state::kExit, 0);
  }
}

void MainMenuBoatVavarir::start() {
  engine::Storage& s = engine().storage();
  s.setString(state::kPlayerName, "Zandor");

  // A stored 0 shows the policy and saves 1, so the next menu load hides it. Any other value
  // leaves the panel as the scene has it.
  if (int privacyShown = s.getInt(state::kPrivacyShow); privacyShown == 1) {
    setShown(PrivacyPolicy, false);
  } else if (privacyShown == 0) {
    setShown(PrivacyPolicy, true);
    s.setInt(state::kPrivacyShow, 1);
  }

  initRewardedVideo(*this);

  // A race leaves the clock stopped and the sound paused when it ends.
  engine().time().timeScale = 1.0f;
  engine().audio().setPaused(false);

  // A one-time marker: it opens the race modes instead of the main panel and is cleared at once,
  // so the next load starts at the main panel again.
  if (s.getInt(state::kNext) == 1) {
    showNavigationPanel(&RaceModesPanel);
    s.setInt(state::kNext, 0);
  } else {
    showNavigationPanel(&MenuPanel);
  }
  // These two are outside the navigation group, so showNavigationPanel has not hidden them.
  setShown(BoatSelectionPanel, false);
  setShown(OptionPanel, false);

  // Only these two counters start afresh. LapCounter and AIRacerCounter keep the values loaded
  // from content, and writeRuleLabels puts those on the rules panel.
  LevelLoadCounter = 0;
  RaceTypeCounter = 0;
  writeRuleLabels();

  invoke(kFalseStartLoading, kBusyIndicatorGrace);

  // The scene shows the name panel until a name was confirmed once.
  if (s.getInt(state::kSetPlayerName) != 0) setShown(PlayerNamePanel, false);

  MenuOptions(*this).restore();
  refreshCashText();

  // Gives a player who never chose a boat the first one; a saved choice is left alone.
  if (s.getString(state::kPlayerVehicle).empty()) s.setString(state::kPlayerVehicle, ResourceName1);

  addRewardedVideoHandlers(*this);
}

void MainMenuBoatVavarir::update() {
  // The label is polled from storage, so code that pays or spends cash only has to write kCashDB
  // and need not know about the label.
  refreshCashText();
  if (engine().input().backKeyDown()) {
    // One interstitial per exit question: `No` allows the next one.
    if (adCounter <= 0) {
      selectionInterstitial();
      adCounter = 1;
    }
    setShown(ExitScr, true);
  }
}

// ---- shared effects ----------------------------------------------------------------

void MainMenuBoatVavarir::playClickSound() {
  // The setting is read at each click, so switching the sound takes effect with the next one.
  // Without an audio source on this object the click is silent.
  if (!state::soundOn(engine().storage())) return;
  if (auto* source = object().getComponent<engine::AudioSource>()) source->playOneShot(btn_click, 1.0f);
}

// Panels are matched by the address of the member, not by the object it refers to. Pass a pointer
// to one of the seven members; a pointer to a copy, or null, hides them all.
void MainMenuBoatVavarir::showNavigationPanel(const ObjectRef* shown) {
  const ObjectRef* panels[] = {&MenuPanel,           &RaceModesPanel,         &RaceRulesPanel,
                               &RaceDifficultyPanel, &EasyRaceSelectionPanel, &MediumRaceSelectionPanel,
                               &HardRaceSelectionPanel};
  for (const ObjectRef* p : panels) setShown(*p, p == shown);
}

void MainMenuBoatVavarir::refreshCashText() {
  engine::Text* label = CashText.get();
  if (!label) return;
  // Runs every frame: format on the stack and write only when the number changed.
  char buf[32];
  // The longest result is 17 characters, 6 for the prefix and 11 for the lowest int, so 32 is
  // enough. No terminating zero is written, so the length comes from the returned end.
  auto end = fmt::format_to_n(buf, sizeof buf, "Cash: {}", engine().storage().getInt(state::kCashDB)).out;
  std::string_view now(buf, static_cast<std::size_t>(end - buf));
  // assign copies into the label's existing string, which can reuse its memory.
  if (label->text != now) label->text.assign(now);
}

void MainMenuBoatVavarir::selectionInterstitial() { requestSelectionInterstitial(engine()); }

void MainMenuBoatVavarir::writeRuleLabels() {
  setLabel(LapText, LapCounter);
  setLabel(AiRacerText, AIRacerCounter);
}

// ---- navigation --------------------------------------------------------------------

void MainMenuBoatVavarir::Play_Click() { showNavigationPanel(&RaceModesPanel); }

// The garage has its own panel and camera, so the navigation group is emptied with null and both
// are switched by hand.
void MainMenuBoatVavarir::Garage_Click() {
  selectionInterstitial();
  showNavigationPanel(nullptr);
  setShown(BoatSelectionPanel, true);
  setShown(MenuCamera, false);
  setShown(BoatSelectionCamera, true);
}

void MainMenuBoatVavarir::Option_Click() {
  showNavigationPanel(nullptr);
  setShown(OptionPanel, true);
}

// The counter runs one above the stored number so that 0 can mean nothing chosen: a circuit race
// stores 0 and counts as 1, a lap knockout stores 2 and counts as 3.
void MainMenuBoatVavarir::chooseRaceType(int raceTypeDb) {
  engine().storage().setInt(state::kRaceTypeDb, raceTypeDb);
  RaceTypeCounter = raceTypeDb + 1;
  showNavigationPanel(&RaceRulesPanel);
  playClickSound();
  selectionInterstitial();
}

void MainMenuBoatVavarir::CircuitRace_Click() { chooseRaceType(0); }
void MainMenuBoatVavarir::CheckPointRace_Click() { chooseRaceType(1); }
void MainMenuBoatVavarir::LapKockoutRace_Click() { chooseRaceType(2); }

void MainMenuBoatVavarir::RaceTypeBack_Click() {
  // Storage has no value for no choice: going back stores 0, the same as a circuit race, and only
  // RaceTypeCounter tells the two apart.
  engine().storage().setInt(state::kRaceTypeDb, 0);
  RaceTypeCounter = 0;
  showNavigationPanel(&MenuPanel);
  playClickSound();
  selectionInterstitial();
}

// The rules are saved only here. Plus and minus change just the counters, so with 3 laps and 4
// racers on the panel storage still holds the previous rules until this press.
void MainMenuBoatVavarir::RaceRulesNext_Click() {
  engine::Storage& s = engine().storage();
  s.setInt(state::kLapNoDb, LapCounter);
  s.setInt(state::kAiRacerNoDb, AIRacerCounter);
  showNavigationPanel(&RaceDifficultyPanel);
  writeRuleLabels();
  playClickSound();
}

// The counters are kept but not saved, so the player finds the same numbers on returning to the
// rules.
void MainMenuBoatVavarir::RaceRulesBack_Click() {
  showNavigationPanel(&RaceModesPanel);
  writeRuleLabels();
  playClickSound();
}

// `panel` must be one of this object's own panel members, since its address is what
// showNavigationPanel compares. The counter is one above the stored difficulty, as with the race
// type: hard stores 2 and counts as 3.
void MainMenuBoatVavarir::chooseDifficulty(int difficultyDb, const ObjectRef& panel) {
  engine().storage().setInt(state::kDifficultyDb, difficultyDb);
  DifficultyCounter = difficultyDb + 1;
  showNavigationPanel(&panel);
  playClickSound();
  selectionInterstitial();
}

void MainMenuBoatVavarir::EasyDifficulty_Click() { chooseDifficulty(0, EasyRaceSelectionPanel); }
void MainMenuBoatVavarir::MediumDifficulty_Click() { chooseDifficulty(1, MediumRaceSelectionPanel); }
void MainMenuBoatVavarir::HardDifficulty_Click() { chooseDifficulty(2, HardRaceSelectionPanel); }

// Resets both the stored difficulty and the counter, unlike the step back from a level panel,
// which keeps the counter.
void MainMenuBoatVavarir::RaceDifficultyBack_Click() {
  engine().storage().setInt(state::kDifficultyDb, 0);
  DifficultyCounter = 0;
  showNavigationPanel(&RaceRulesPanel);
  playClickSound();
  selectionInterstitial();
}

void MainMenuBoatVavarir::CircuitRaceBack_Click() {
  // DifficultyCounter keeps the difficulty last chosen; only the saved choice goes back.
  engine().storage().setInt(state::kDifficultyDb, 0);
  // DelayStartLevel loads whatever number stands here, so leaving the level panel must not keep an
  // earlier pick.
  LevelLoadCounter = 0;
  showNavigationPanel(&RaceDifficultyPanel);
  playClickSound();
  selectionInterstitial();
}

void MainMenuBoatVavarir::OptionBack_Click() {
  showNavigationPanel(&MenuPanel);
  setShown(OptionPanel, false);
  playClickSound();
}

// The award covers are checked again each time the panel is opened from here, so they need no
// update while it is hidden.
void MainMenuBoatVavarir::ShowAchivementBtn_Click() {
  setShown(AchievemntPanel, true);
  showNavigationPanel(nullptr);
  setShown(OptionPanel, false);
  playClickSound();
  MenuLevels(*this).liftAwardCovers();
}

void MainMenuBoatVavarir::AchivementBackBtn_Click() {
  showNavigationPanel(&MenuPanel);
  setShown(OptionPanel, false);
  setShown(AchievemntPanel, false);
  playClickSound();
}

// ---- rules panel: both counters run 1..5 and never wrap ------------------------------

void MainMenuBoatVavarir::LapPlus_Click() {
  // 4 becomes 5 and 5 stays. A larger value from content, such as 9, also drops to 5 on the first
  // press.
  LapCounter = LapCounter > 4 ? 5 : LapCounter + 1;
  setLabel(LapText, LapCounter);
  playClickSound();
}

void MainMenuBoatVavarir::LapMinus_Click() {
  // 2 becomes 1 and 1 stays; a value of 0 or below from content is raised to 1.
  LapCounter = LapCounter >= 2 ? LapCounter - 1 : 1;
  setLabel(LapText, LapCounter);
  playClickSound();
}

void MainMenuBoatVavarir::AiRacerPlus_Click() {
  // Same limits as the laps: 3 becomes 4, while 5 stays 5. The click sounds even when the number
  // does not change.
  AIRacerCounter = AIRacerCounter > 4 ? 5 : AIRacerCounter + 1;
  setLabel(AiRacerText, AIRacerCounter);
  playClickSound();
}

void MainMenuBoatVavarir::AiRacerMinus_Click() {
  AIRacerCounter = AIRacerCounter >= 2 ? AIRacerCounter - 1 : 1;
  setLabel(AiRacerText, AIRacerCounter);
  playClickSound();
}

// ---- name panel, exit panel, scheduled operations ------------------------------------

void MainMenuBoatVavarir::StartBtn_Click() {
  // Typed as is: a name of blanks stays a name of blanks; only nothing becomes "Player".
  std::string name = EnterPlyerName ? EnterPlyerName->text : std::string();
  if (name.empty()) name = "Player";
  engine::Storage& s = engine().storage();
  s.setString(state::kPlayerName, name);
  setShown(PlayerNamePanel, false);
  // This is the mark start looks for; once it is set, later menu loads hide the name panel.
  s.setInt(state::kSetPlayerName, 1);
  playClickSound();
}

void MainMenuBoatVavarir::Yes() { engine().device().quit(); }

void MainMenuBoatVavarir::No() {
  adCounter = 0;
  setShown(ExitScr, false);
}

// The number is read when the operation runs, not when it was scheduled, so changing
// LevelLoadCounter in between changes the scene that loads.
void MainMenuBoatVavarir::DelayStartLevel() { engine().loadScene(LevelLoadCounter); }

// Reached through the timer set in start, which finds it by its registered name.
void MainMenuBoatVavarir::FalseStartLoading() { engine().device().stopBusyIndicator(); }

// ---- garage, levels, options: their rules live in the helpers --------------------------

void MainMenuBoatVavarir::BoatSelectPlus_Click() { MenuGarage(*this).stepPlus(); }
// The helper lives for this one call, so anything that must last between clicks has to be kept in
// this menu or in storage.
void MainMenuBoatVavarir::BoatSelectMinus_Click() { MenuGarage(*this).stepMinus(); }
void MainMenuBoatVavarir::BoatBuyBtn_Click() { MenuGarage(*this).buy(); }
void MainMenuBoatVavarir::BoatSelect_Click() { MenuGarage(*this).confirm(); }
void MainMenuBoatVavarir::paintClick(int boat, int paint) { MenuGarage(*this).paint(boat, paint); }

void MainMenuBoatVavarir::levelClick(int level) { MenuLevels(*this).press(level); }

void MainMenuBoatVavarir::SoundBtn_Click() { MenuOptions(*this).toggleSound(); }
void MainMenuBoatVavarir::VibrationBtn_Click() { MenuOptions(*this).toggleVibration(); }
void MainMenuBoatVavarir::Controls(int i) { MenuOptions(*this).chooseControls(i); }

// ---- ads, rewarded cash and links ----------------------------------------------------

void MainMenuBoatVavarir::ads() { requestModeSelectionInterstitial(engine()); }

void MainMenuBoatVavarir::RequestRewardBasedVideo() { requestRewardedVideo(*this); }

void MainMenuBoatVavarir::ShowReward() {
  spdlog::debug("abc");
  showRewardedVideo(*this);
}

// Only raises a stored flag; no video is requested and no cash is added here.
void MainMenuBoatVavarir::FreeCashBtn_Click() { engine().storage().setInt(state::kRewardAdCallDB, 1); }

void MainMenuBoatVavarir::HandleRewardBasedVideoClosed() {
  // Paid on closing, whether or not the reward event came; the label follows next frame.
  spdlog::debug("HandleRewardBasedVideoClosed event received");
  engine::Storage& s = engine().storage();
  // Added to the stored balance and saved at once: 1200 becomes 6200. update then brings the new
  // number to the label.
  s.setInt(state::kCashDB, s.getInt(state::kCashDB) + kRewardedCash);
}

void MainMenuBoatVavarir::FBBtn_Click() {
  openMenuLink(*this, MenuLink::FacebookShare);
  playClickSound();
}

void MainMenuBoatVavarir::g_plusBtn_Click() {
  openMenuLink(*this, MenuLink::GooglePlusShare);
  playClickSound();
}

void MainMenuBoatVavarir::TwitterBtn_Click() {
  openMenuLink(*this, MenuLink::TwitterShare);
  playClickSound();
}

// Unlike the three share buttons, these four play no click sound of their own.
void MainMenuBoatVavarir::MoreGame() { openMenuLink(*this, MenuLink::MoreGames); }
void MainMenuBoatVavarir::RateUs() { openMenuLink(*this, MenuLink::RateUs); }
void MainMenuBoatVavarir::privacy() { openMenuLink(*this, MenuLink::Privacy); }
void MainMenuBoatVavarir::gameurl() { openMenuLink(*this, MenuLink::GameUrl); }

// ---- registration --------------------------------------------------------------------

void MainMenuBoatVavarir::reflect(engine::TypeBuilder<MainMenuBoatVavarir>& t) {
  using M = MainMenuBoatVavarir;
  // These strings are the names used in scene content, so they must keep their exact spelling even
  // where it is odd. SL is static and therefore goes through classField, while the others belong
  // to an instance.
  t.field("CashText", &M::CashText)
      .field("MenuPanel", &M::MenuPanel)
      .field("RaceModesPanel", &M::RaceModesPanel)
      .field("RaceRulesPanel", &M::RaceRulesPanel)
      .field("RaceDifficultyPanel", &M::RaceDifficultyPanel)
      .field("EasyRaceSelectionPanel", &M::EasyRaceSelectionPanel)
      .field("MediumRaceSelectionPanel", &M::MediumRaceSelectionPanel)
      .field("HardRaceSelectionPanel", &M::HardRaceSelectionPanel)
      .field("BoatSelectionPanel", &M::BoatSelectionPanel)
      .field("PlayerNamePanel", &M::PlayerNamePanel)
      .field("OptionPanel", &M::OptionPanel)
      .field("LoadingPanel", &M::LoadingPanel)
      .field("AchievemntPanel", &M::AchievemntPanel)
      .field("RaceTypeCounter", &M::RaceTypeCounter)
      .field("LapCounter", &M::LapCounter)
      .field("AIRacerCounter", &M::AIRacerCounter)
      .field("LapText", &M::LapText)
      .field("AiRacerText", &M::AiRacerText)
      .field("BoatSelectBtn", &M::BoatSelectBtn)
      .field("BoatBuyBtn", &M::BoatBuyBtn)
      .field("Boat2PriceText", &M::Boat2PriceText)
      .field("Boat3PriceText", &M::Boat3PriceText)
      .field("NotEnoughCash", &M::NotEnoughCash)
      .field("MenuCamera", &M::MenuCamera)
      .field("BoatSelectionCamera", &M::BoatSelectionCamera)
      .field("Boat_1", &M::Boat_1)
      .field("Boat_2", &M::Boat_2)
      .field("Boat_3", &M::Boat_3)
      .field("BoatSelCounter", &M::BoatSelCounter)
      .field("SpeederBoatMatSelCounter", &M::SpeederBoatMatSelCounter)
      .field("RocketBoatMatSelCounter", &M::RocketBoatMatSelCounter)
      .field("RacerBoatMatSelCounter", &M::RacerBoatMatSelCounter)
      .field("BoatCustomizeBtns_1", &M::BoatCustomizeBtns_1)
      .field("BoatCustomizeBtns_2", &M::BoatCustomizeBtns_2)
      .field("BoatCustomizeBtns_3", &M::BoatCustomizeBtns_3)
      .field("SpeederBoat1Materials", &M::SpeederBoat1Materials)
      .field("SpeederMatObj1", &M::SpeederMatObj1)
      .field("SpeederMatObj2", &M::SpeederMatObj2)
      .field("SpeederMatObj3", &M::SpeederMatObj3)
      .field("SpeederMatObj4", &M::SpeederMatObj4)
      .field("RocketBoat2Materials", &M::RocketBoat2Materials)
      .field("RocketMatObj1", &M::RocketMatObj1)
      .field("RocketMatObj2", &M::RocketMatObj2)
      .field("RocketMatObj3", &M::RocketMatObj3)
      .field("RocketMatObj4", &M::RocketMatObj4)
      .field("RacerBoat3Materials", &M::RacerBoat3Materials)
      .field("RacerMatObj1", &M::RacerMatObj1)
      .field("RacerMatObj2", &M::RacerMatObj2)
      .field("RacerMatObj3", &M::RacerMatObj3)
      .field("RacerMatObj4", &M::RacerMatObj4)
      .field("ResourceName1", &M::ResourceName1)
      .field("ResourceName2", &M::ResourceName2)
      .field("ResourceName3", &M::ResourceName3)
      .field("EnterPlyerName", &M::EnterPlyerName)
      .field("SondOffBtn", &M::SondOffBtn)
      .field("SondONBtn", &M::SondONBtn)
      .field("BackgroundMusic", &M::BackgroundMusic)
      .field("VibrationOffBtn", &M::VibrationOffBtn)
      .field("VibrationONBtn", &M::VibrationONBtn)
      .field("btn_click", &M::btn_click)
      .field("LevelLoadCounter", &M::LevelLoadCounter)
      .field("DifficultyCounter", &M::DifficultyCounter)
      .field("ProfessionalAchiveLock", &M::ProfessionalAchiveLock)
      .field("ExpertAchiveLock", &M::ExpertAchiveLock)
      .field("LegendaryAchiveLock", &M::LegendaryAchiveLock)
      .field("ControlBtns", &M::ControlBtns)
      .field("Clr", &M::Clr)
      .field("ExitScr", &M::ExitScr)
      .field("PrivacyPolicy", &M::PrivacyPolicy)
      .field("adCounter", &M::adCounter)
      .field("vibration", &M::vibration)
      .field("Soundbool", &M::Soundbool)
      .classField("SL", &M::SL);

  // Button bindings and invoke find operations by these names. A handler missing from the list
  // cannot be named by content, and FalseStartLoading must stay because start schedules it.
  t.op("Play_Click", &M::Play_Click)
      .op("Garage_Click", &M::Garage_Click)
      .op("Option_Click", &M::Option_Click)
      .op("CircuitRace_Click", &M::CircuitRace_Click)
      .op("CheckPointRace_Click", &M::CheckPointRace_Click)
      .op("LapKockoutRace_Click", &M::LapKockoutRace_Click)
      .op("RaceTypeBack_Click", &M::RaceTypeBack_Click)
      .op("RaceRulesNext_Click", &M::RaceRulesNext_Click)
      .op("RaceRulesBack_Click", &M::RaceRulesBack_Click)
      .op("EasyDifficulty_Click", &M::EasyDifficulty_Click)
      .op("MediumDifficulty_Click", &M::MediumDifficulty_Click)
      .op("HardDifficulty_Click", &M::HardDifficulty_Click)
      .op("RaceDifficultyBack_Click", &M::RaceDifficultyBack_Click)
      .op("CircuitRaceBack_Click", &M::CircuitRaceBack_Click)
      .op("OptionBack_Click", &M::OptionBack_Click)
      .op("ShowAchivementBtn_Click", &M::ShowAchivementBtn_Click)
      .op("AchivementBackBtn_Click", &M::AchivementBackBtn_Click)
      .op("ShowLeaderBoardBtn_Click", &M::ShowLeaderBoardBtn_Click)
      .op("LapPlus_Click", &M::LapPlus_Click)
      .op("LapMinus_Click", &M::LapMinus_Click)
      .op("AiRacerPlus_Click", &M::AiRacerPlus_Click)
      .op("AiRacerMinus_Click", &M::AiRacerMinus_Click)
      .op("StartBtn_Click", &M::StartBtn_Click)
      .op("Yes", &M::Yes)
      .op("No", &M::No)
      .op("DelayStartLevel", &M::DelayStartLevel)
      .op("FalseStartLoading", &M::FalseStartLoading);

  // Garage operations: stepping, buying and confirming, then four paints for each of the three
  // boats.
  t.op("BoatSelectPlus_Click", &M::BoatSelectPlus_Click)
      .op("BoatSelectMinus_Click", &M::BoatSelectMinus_Click)
      .op("BoatBuyBtn_Click", &M::BoatBuyBtn_Click)
      .op("BoatSelect_Click", &M::BoatSelect_Click)
      .op("SpeederMat1_Click", &M::SpeederMat1_Click)
      .op("SpeederMat2_Click", &M::SpeederMat2_Click)
      .op("SpeederMat3_Click", &M::SpeederMat3_Click)
      .op("SpeederMat4_Click", &M::SpeederMat4_Click)
      .op("RocketMat1_Click", &M::RocketMat1_Click)
      .op("RocketMat2_Click", &M::RocketMat2_Click)
      .op("RocketMat3_Click", &M::RocketMat3_Click)
      .op("RocketMat4_Click", &M::RocketMat4_Click)
      .op("RacerMat1_Click", &M::RacerMat1_Click)
      .op("RacerMat2_Click", &M::RacerMat2_Click)
      .op("RacerMat3_Click", &M::RacerMat3_Click)
      .op("RacerMat4_Click", &M::RacerMat4_Click);

  // One operation per level, shared by the three difficulty panels; the difficulty itself was
  // stored earlier by chooseDifficulty.
  t.op("Level_1_Click", &M::Level_1_Click)
      .op("Level_2_Click", &M::Level_2_Click)
      .op("Level_3_Click", &M::Level_3_Click)
      .op("Level_4_Click", &M::Level_4_Click)
      .op("Level_5_Click", &M::Level_5_Click)
      .op("Level_6_Click", &M::Level_6_Click)
      .op("Level_7_Click", &M::Level_7_Click)
      .op("Level_8_Click", &M::Level_8_Click)
      .op("Level_9_Click", &M::Level_9_Click)
      .op("Level_10_Click", &M::Level_10_Click)
      .op("Level_11_Click", &M::Level_11_Click)
      .op("Level_12_Click", &M::Level_12_Click);

  // Controls takes a number, which a binding supplies as "arg", so one operation serves all the
  // control buttons.
  t.op("SoundBtn_Click", &M::SoundBtn_Click)
      .op("VibrationBtn_Click", &M::VibrationBtn_Click)
      .op("Controls", &M::Controls);

  // The two rewarded-video handlers are registered beside the buttons, so they can also be called
  // by name and not only through the ad hooks.
  t.op("ads", &M::ads)
      .op("RequestRewardBasedVideo", &M::RequestRewardBasedVideo)
      .op("ShowReward", &M::ShowReward)
      .op("FreeCashBtn_Click", &M::FreeCashBtn_Click)
      .op("HandleRewardBasedVideoRewarded", &M::HandleRewardBasedVideoRewarded)
      .op("HandleRewardBasedVideoClosed", &M::HandleRewardBasedVideoClosed)
      .op("FBBtn_Click", &M::FBBtn_Click)
      .op("g_plusBtn_Click", &M::g_plusBtn_Click)
      .op("TwitterBtn_Click", &M::TwitterBtn_Click)
      .op("MoreGame", &M::MoreGame)
      .op("RateUs", &M::RateUs)
      .op("privacy", &M::privacy)
      .op("gameurl", &M::gameurl);
}

}  // namespace zelkar
