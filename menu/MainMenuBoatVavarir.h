#pragma once
// The menu scene's controller. It owns every panel of the menu and walks the player from
// the main panel through race type, rules (laps, racers) and difficulty to a level
// panel, whose buttons show the loading panel and load the level 5 seconds later. Beside
// that road: the garage (menu/MenuGarage), the options (menu/MenuOptions), the level
// buttons and the achievements (menu/MenuLevels), the name panel asked once, the privacy
// panel on the very first start, the cash label and the back key's exit confirmation.
//
// The menu shares nothing in memory with the races: every choice goes into the saved
// game state under its key (state/Keys.h) and the race reads it when its scene starts.
// A won race leaves "Next" = 1, which makes the menu open at the race type panel.
//
// Panels: the seven navigation panels (MenuPanel, RaceModesPanel, RaceRulesPanel,
// RaceDifficultyPanel and the three level panels) are always set together, at most one
// shown; the garage, options and achievements panels, the two cameras and the overlays
// (PlayerNamePanel, PrivacyPolicy, ExitScr, LoadingPanel, NotEnoughCash) are set only by
// the handlers that name them.
//
// Handlers run their effects in the order: saved state, counters, panels, click sound,
// selection interstitial (the garage button asks for its interstitial first).
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Object;
class Text;
class Image;
class InputField;
class RewardBasedVideoAd;
struct AudioClip;
struct Material;
template <class T>
class TypeBuilder;
}  // namespace engine

namespace zelkar {

class MainMenuBoatVavarir : public engine::Behaviour {
 public:
  using ObjectRef = engine::Handle<engine::Object>;
  using MaterialRef = std::shared_ptr<engine::Material>;

  // ---- fields, in the order the scene sets them ----
  /// The SDK's one rewarded-video object (taken at start-up by the ads code).
  engine::RewardBasedVideoAd* rewardBasedVideo = nullptr;
  engine::Handle<engine::Text> CashText;
  ObjectRef MenuPanel;
  ObjectRef RaceModesPanel;
  ObjectRef RaceRulesPanel;
  ObjectRef RaceDifficultyPanel;
  ObjectRef EasyRaceSelectionPanel;
  ObjectRef MediumRaceSelectionPanel;
  ObjectRef HardRaceSelectionPanel;
  ObjectRef BoatSelectionPanel;
  ObjectRef PlayerNamePanel;
  ObjectRef OptionPanel;
  ObjectRef LoadingPanel;
  ObjectRef AchievemntPanel;
  /// 1 circuit, 2 checkpoint, 3 lap knock-out, 0 none.
  int RaceTypeCounter = 0;
  int LapCounter = 3;       // 1..5
  int AIRacerCounter = 5;   // 1..5, the player included
  engine::Handle<engine::Text> LapText;
  engine::Handle<engine::Text> AiRacerText;
  ObjectRef BoatSelectBtn;
  ObjectRef BoatBuyBtn;
  ObjectRef Boat2PriceText;
  ObjectRef Boat3PriceText;
  ObjectRef NotEnoughCash;
  ObjectRef MenuCamera;
  ObjectRef BoatSelectionCamera;
  ObjectRef Boat_1;
  ObjectRef Boat_2;
  ObjectRef Boat_3;
  /// The boat on show in the garage, 1..3.
  int BoatSelCounter = 1;
  /// The paint last applied to boats 1, 2 and 3, 1..4.
  int SpeederBoatMatSelCounter = 1;
  int RocketBoatMatSelCounter = 1;
  int RacerBoatMatSelCounter = 1;
  ObjectRef BoatCustomizeBtns_1;
  ObjectRef BoatCustomizeBtns_2;
  ObjectRef BoatCustomizeBtns_3;
  /// Per boat: the parts whose material a paint replaces, and the four paints.
  std::vector<ObjectRef> SpeederBoat1Materials;
  MaterialRef SpeederMatObj1, SpeederMatObj2, SpeederMatObj3, SpeederMatObj4;
  std::vector<ObjectRef> RocketBoat2Materials;
  MaterialRef RocketMatObj1, RocketMatObj2, RocketMatObj3, RocketMatObj4;
  std::vector<ObjectRef> RacerBoat3Materials;
  MaterialRef RacerMatObj1, RacerMatObj2, RacerMatObj3, RacerMatObj4;
  /// The template names under "PlayerVehicles/" of boats 1 to 3.
  std::string ResourceName1, ResourceName2, ResourceName3;
  engine::Handle<engine::InputField> EnterPlyerName;
  ObjectRef SondOffBtn;
  ObjectRef SondONBtn;
  ObjectRef BackgroundMusic;
  ObjectRef VibrationOffBtn;
  ObjectRef VibrationONBtn;
  std::shared_ptr<engine::AudioClip> btn_click;
  /// Build index of the level to load, 1..12; 0 none (which loads the menu again).
  int LevelLoadCounter = 0;
  /// 1 easy, 2 medium, 3 hard, 0 none.
  int DifficultyCounter = 0;
  ObjectRef ProfessionalAchiveLock;
  ObjectRef ExpertAchiveLock;
  ObjectRef LegendaryAchiveLock;
  /// The steering-mode buttons: 0 on-screen buttons, 1 steering wheel.
  std::vector<engine::Handle<engine::Image>> ControlBtns;
  /// Colour 0 marks the chosen mode's button, colour 1 the other.
  std::vector<engine::Color> Clr;
  ObjectRef ExitScr;
  ObjectRef PrivacyPolicy;
  /// 1 while the back key's interstitial was shown and the exit panel not yet answered.
  int adCounter = 0;
  bool vibration = false;
  bool Soundbool = false;

  /// The device's system language code, read when the menu is created.
  static int SL;

  // ---- lifecycle ----
  void awake() override;
  void start() override;
  void update() override;

  // ---- navigation ----
  void Play_Click();
  void Garage_Click();
  void Option_Click();
  void CircuitRace_Click();
  void CheckPointRace_Click();
  void LapKockoutRace_Click();
  void RaceTypeBack_Click();
  void RaceRulesNext_Click();
  void RaceRulesBack_Click();
  void EasyDifficulty_Click();
  void MediumDifficulty_Click();
  void HardDifficulty_Click();
  void RaceDifficultyBack_Click();
  void CircuitRaceBack_Click();
  void OptionBack_Click();
  void ShowAchivementBtn_Click();
  void AchivementBackBtn_Click();
  void ShowLeaderBoardBtn_Click() {}

  // ---- rules panel ----
  void LapPlus_Click();
  void LapMinus_Click();
  void AiRacerPlus_Click();
  void AiRacerMinus_Click();

  // ---- name panel, exit panel, scheduled operations ----
  void StartBtn_Click();
  void Yes();
  void No();
  /// Loads the scene whose build index LevelLoadCounter holds when this runs.
  void DelayStartLevel();
  /// Stops the busy indicator the race starts before it loads the menu.
  void FalseStartLoading();

  // ---- garage (menu/MenuGarage) ----
  void BoatSelectPlus_Click();
  void BoatSelectMinus_Click();
  void BoatBuyBtn_Click();
  void BoatSelect_Click();
  void SpeederMat1_Click() { paintClick(1, 1); }
  void SpeederMat2_Click() { paintClick(1, 2); }
  void SpeederMat3_Click() { paintClick(1, 3); }
  void SpeederMat4_Click() { paintClick(1, 4); }
  void RocketMat1_Click() { paintClick(2, 1); }
  void RocketMat2_Click() { paintClick(2, 2); }
  void RocketMat3_Click() { paintClick(2, 3); }
  void RocketMat4_Click() { paintClick(2, 4); }
  void RacerMat1_Click() { paintClick(3, 1); }
  void RacerMat2_Click() { paintClick(3, 2); }
  void RacerMat3_Click() { paintClick(3, 3); }
  void RacerMat4_Click() { paintClick(3, 4); }

  // ---- level buttons (menu/MenuLevels) ----
  void Level_1_Click() { levelClick(1); }
  void Level_2_Click() { levelClick(2); }
  void Level_3_Click() { levelClick(3); }
  void Level_4_Click() { levelClick(4); }
  void Level_5_Click() { levelClick(5); }
  void Level_6_Click() { levelClick(6); }
  void Level_7_Click() { levelClick(7); }
  void Level_8_Click() { levelClick(8); }
  void Level_9_Click() { levelClick(9); }
  void Level_10_Click() { levelClick(10); }
  void Level_11_Click() { levelClick(11); }
  void Level_12_Click() { levelClick(12); }

  // ---- options (menu/MenuOptions) ----
  void SoundBtn_Click();
  void VibrationBtn_Click();
  /// 0: steering wheel; anything else: on-screen buttons.
  void Controls(int i);

  // ---- ads, rewarded cash and links (the ad subsystem does the work, menu/AdHooks) ----
  void ads();
  void RequestRewardBasedVideo();
  void ShowReward();
  void FreeCashBtn_Click();
  void HandleRewardBasedVideoRewarded() {}
  void HandleRewardBasedVideoClosed();
  void FBBtn_Click();
  void g_plusBtn_Click();
  void TwitterBtn_Click();
  void MoreGame();
  void RateUs();
  void privacy();
  void gameurl();

  /// The button click: btn_click once at volume 1 on this object's audio source, only
  /// while the saved "Sound Status" is exactly "True".
  void playClickSound();
  /// Sets the seven navigation panels: `shown` (one of them, or null for none) is
  /// shown, the others hidden.
  void showNavigationPanel(const ObjectRef* shown);
  /// "Cash: " followed by the saved cash.
  void refreshCashText();
  /// The selection interstitial through the ad facade.
  void selectionInterstitial();

  static void reflect(engine::TypeBuilder<MainMenuBoatVavarir>& t);

 private:
  void chooseRaceType(int raceTypeDb);
  void chooseDifficulty(int difficultyDb, const ObjectRef& panel);
  void writeRuleLabels();
  void paintClick(int boat, int paint);
  void levelClick(int level);
};

/// Shows or hides the object a handle points at; a missing object is left alone.
void setShown(const engine::Handle<engine::Object>& o, bool shown);

}  // namespace zelkar
