// The options: sound and vibration restored and written back at every start, their
// toggles with flushes and the click rule, and the steering mode handed to the vehicle
// controller's class-wide flags.
#include "menu/MenuWorld.h"
#include "state/Keys.h"
#include "vehicle/VantorCarController.h"

namespace {

using zelkar::MainMenuBoatVavarir;
using zelkar::VantorCarController;
using zktest::MenuWorld;
using zktest::panel;

// Follows each option through the places it lives in: the saved text, the menu's own switch, the
// faces on screen and what it controls, namely the music or the vehicle controller's flags. Start
// carries saved text into the switches, and the buttons carry changes back out. Flushes are
// compared with a count taken after start, because start itself flushes. The steering flags are
// static and outlive a menu, so tests that depend on their earlier value set it themselves.
const std::string kSettings = "OptionPanel/Settings/";

// Reads the face's own state, so it also works while the options panel around it is hidden, as it
// is after start.
bool faceShown(MenuWorld& w, const std::string& path) { return w.find(panel(kSettings + path))->activeSelf(); }

// Needs both conditions, so music counts as off whether its object is hidden or its source is
// stopped.
bool musicPlaying(MenuWorld& w) {
  engine::Object* music = w.find("BackgroundMusic");
  return music->activeInHierarchy() && music->getComponent<engine::AudioSource>()->isPlaying();
}

engine::Color modeColour(MenuWorld& w, const char* button) {
  return w.find(panel(kSettings + "Steering/" + button))->getComponent<engine::Image>()->color;
}

// Only the exact text "False" switches a setting off; "false" and "FALSE" count as on and are
// rewritten as "True". The same text is saved for sound and vibration, so one table covers both.
TEST(Options, StartWritesEverySoundValueButFalseBackAsTrue) {
  struct Case {
    const char* saved;  // nullptr: absent
    const char* after;
    bool on;
  } cases[] = {{nullptr, "True", true}, {"True", "True", true},  {"false", "True", true},
               {"FALSE", "True", true}, {"False", "False", false}, {"", "True", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.saved ? c.saved : "absent");
    MenuWorld w;
    // nullptr leaves the keys unwritten, which is a different case from saving an empty string,
    // though both end as "True".
    if (c.saved) {
      w.storage().setString(state::kSoundStatus, c.saved);
      w.storage().setString(state::kVibration, c.saved);
    }
    w.startMenu();
    EXPECT_EQ(w.storage().getString(state::kSoundStatus), c.after);
    EXPECT_EQ(w.storage().getString(state::kVibration), c.after);
    EXPECT_EQ(w.menu().Soundbool, c.on);
    EXPECT_EQ(w.menu().vibration, c.on);
    EXPECT_EQ(faceShown(w, "Sound/SondONBtn"), c.on);
    EXPECT_EQ(faceShown(w, "Sound/SondOffBtn"), !c.on);
    EXPECT_EQ(faceShown(w, "Vibration/VibrationONBtn"), c.on);
    EXPECT_EQ(faceShown(w, "Vibration/VibrationOffBtn"), !c.on);
    EXPECT_EQ(musicPlaying(w), c.on);
    EXPECT_GE(w.flushes(), 2);
  }
}

// The click follows the new state of the switch: turning sound off leaves the count at 0, turning
// it on makes it 1. Both presses flush once.
TEST(Options, SwitchingSoundOffIsSilentAndSwitchingItOnClicks) {
  MenuWorld w;
  w.startMenu();
  MainMenuBoatVavarir& m = w.menu();
  // Opens the panel so that the w.active() checks below, which depend on the parents, can see the
  // faces. It plays no click, so the count still starts at 0.
  m.Option_Click();
  const int flushes = w.flushes();

  m.SoundBtn_Click();
  EXPECT_EQ(w.storage().getString(state::kSoundStatus), "False");
  EXPECT_FALSE(m.Soundbool);
  EXPECT_TRUE(w.active(panel(kSettings + "Sound/SondOffBtn")));
  EXPECT_FALSE(w.active(panel(kSettings + "Sound/SondONBtn")));
  EXPECT_FALSE(musicPlaying(w));
  EXPECT_EQ(w.clicks(), 0);
  EXPECT_EQ(w.flushes(), flushes + 1);

  m.SoundBtn_Click();
  EXPECT_EQ(w.storage().getString(state::kSoundStatus), "True");
  EXPECT_TRUE(m.Soundbool);
  EXPECT_TRUE(musicPlaying(w));
  EXPECT_EQ(w.clicks(), 1);
  EXPECT_EQ(w.flushes(), flushes + 2);
}

// A toggle that worked from the saved text would read "False" and write "True". Working from
// Soundbool, which is still true, it writes "False".
TEST(Options, TheTogglesWorkFromTheSwitchesNotFromTheSavedText) {
  MenuWorld w;
  w.startMenu();
  MainMenuBoatVavarir& m = w.menu();
  w.storage().setString(state::kSoundStatus, "False");  // changed behind the menu's back
  m.SoundBtn_Click();                                    // the switch was on: it goes off
  EXPECT_EQ(w.storage().getString(state::kSoundStatus), "False");
  EXPECT_FALSE(m.Soundbool);
}

TEST(Options, TheVibrationSwitchWritesAndFlushes) {
  MenuWorld w;
  w.startMenu();
  MainMenuBoatVavarir& m = w.menu();
  const int flushes = w.flushes();
  m.VibrationBtn_Click();
  EXPECT_EQ(w.storage().getString(state::kVibration), "False");
  EXPECT_FALSE(m.vibration);
  EXPECT_TRUE(faceShown(w, "Vibration/VibrationOffBtn"));
  EXPECT_FALSE(faceShown(w, "Vibration/VibrationONBtn"));
  EXPECT_EQ(w.flushes(), flushes + 1);
  EXPECT_EQ(w.clicks(), 1);
  m.VibrationBtn_Click();
  EXPECT_EQ(w.storage().getString(state::kVibration), "True");
  EXPECT_TRUE(faceShown(w, "Vibration/VibrationONBtn"));
  EXPECT_EQ(w.flushes(), flushes + 2);
  EXPECT_EQ(w.clicks(), 2);
}

// Only the exact text "false" selects the wheel; "true", "False" and a missing key all select the
// buttons. The buttons clear tilt, while the wheel keeps it: true stays true and false stays
// false.
TEST(Options, StartHandsTheSavedSteeringToTheVehicleFlags) {
  struct Case {
    const char* saved;  // nullptr: absent
    bool tiltBefore;
    bool wheel;
    bool tilt;
  } cases[] = {{"false", true, true, true},  {"false", false, true, false}, {"true", true, false, false},
               {nullptr, true, false, false}, {"False", true, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.saved ? c.saved : "absent") + (c.tiltBefore ? ", tilt on" : ", tilt off"));
    MenuWorld w;
    if (c.saved) w.storage().setString(state::kSteering, c.saved);
    // Starts from the opposite of the expected mode, so the check passes only if start really
    // writes the flag.
    VantorCarController::steeringWheelMode = !c.wheel;
    VantorCarController::tiltSteering = c.tiltBefore;
    w.startMenu();
    EXPECT_EQ(VantorCarController::steeringWheelMode, c.wheel);
    EXPECT_EQ(VantorCarController::tiltSteering, c.tilt);
    const auto& clr = w.menu().Clr;
    // Fatal on purpose, because the lines below index both entries. Entry 0 colours the chosen
    // mode, entry 1 the other one.
    ASSERT_EQ(clr.size(), 2u);
    EXPECT_EQ(modeColour(w, "WheelMode"), c.wheel ? clr[0] : clr[1]);
    EXPECT_EQ(modeColour(w, "ButtonsMode"), c.wheel ? clr[1] : clr[0]);
    EXPECT_EQ(w.storage().hasKey(state::kSteering), c.saved != nullptr);  // only read at start
  }
}

TEST(Options, TheModeButtonsWriteSteeringAndTheFlagsWithoutClickOrFlush) {
  MenuWorld w;
  w.startMenu();
  MainMenuBoatVavarir& m = w.menu();
  m.Option_Click();
  const int flushes = w.flushes();
  // Set to true so that both outcomes show: the wheel press must leave it alone, and the buttons
  // press must then clear it.
  VantorCarController::tiltSteering = true;

  w.find(panel(kSettings + "Steering/WheelMode"))->getComponent<engine::Button>()->click();  // Controls(0)
  EXPECT_EQ(w.storage().getString(state::kSteering), "false");
  EXPECT_TRUE(VantorCarController::steeringWheelMode);
  EXPECT_TRUE(VantorCarController::tiltSteering);  // the wheel leaves tilt as it was
  EXPECT_EQ(modeColour(w, "WheelMode"), m.Clr[0]);
  EXPECT_EQ(modeColour(w, "ButtonsMode"), m.Clr[1]);

  w.find(panel(kSettings + "Steering/ButtonsMode"))->getComponent<engine::Button>()->click();  // Controls(1)
  EXPECT_EQ(w.storage().getString(state::kSteering), "true");
  EXPECT_FALSE(VantorCarController::steeringWheelMode);
  EXPECT_FALSE(VantorCarController::tiltSteering);
  EXPECT_EQ(modeColour(w, "ButtonsMode"), m.Clr[0]);
  EXPECT_EQ(modeColour(w, "WheelMode"), m.Clr[1]);

  m.Controls(7);  // any value but 0 is the buttons; a second press changes nothing
  EXPECT_EQ(w.storage().getString(state::kSteering), "true");
  EXPECT_FALSE(VantorCarController::steeringWheelMode);
  EXPECT_EQ(modeColour(w, "ButtonsMode"), m.Clr[0]);

  EXPECT_EQ(w.clicks(), 0);
  EXPECT_EQ(w.flushes(), flushes);
}

}  // namespace
