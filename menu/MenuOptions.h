#pragma once
// The options of the menu: sound, vibration and the steering mode of the player's boat.
// Sound and vibration are stored as "True"/"False", steering as "true"/"false" (lower
// case; "false" means the steering wheel). Every menu start restores the three from the
// saved state, which also makes the in-memory switches (Soundbool, vibration) agree with
// it; the toggles then work from those switches, not from the saved strings.
//
// The steering mode is handed to the vehicle controller's class-wide flags, which every
// boat of the race follows.
namespace zelkar {

class MainMenuBoatVavarir;

class MenuOptions {
 public:
  explicit MenuOptions(MainMenuBoatVavarir& menu) : menu_(menu) {}

  /// Menu start: sound (with the music), vibration, then steering, each from the saved state.
  void restore();
  /// SoundBtn_Click: flips the sound; the click reads the value just written, so
  /// switching on clicks and switching off is silent.
  void toggleSound();
  /// VibrationBtn_Click.
  void toggleVibration();
  /// Controls(i): 0 the steering wheel, anything else the on-screen buttons.
  void chooseControls(int i);

 private:
  void showSound(bool on);
  void showVibration(bool on);
  /// Colours the mode buttons: the chosen mode's button gets colour 0, the other colour 1.
  void colourModeButtons(bool wheel);
  /// The wheel leaves tilt as it was; the buttons switch both off.
  static void setSteeringFlags(bool wheel);

  MainMenuBoatVavarir& menu_;
};

}  // namespace zelkar
