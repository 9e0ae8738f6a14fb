/*
 * Keeps the saved settings, the controller's switches and the option buttons in step. restore has
 * to run before the toggles, because it loads the switches that they flip. Steering has no switch
 * in the controller: its choice goes to the saved state, the button colours and the vehicle
 * controller's static flags.
 */
#include "menu/MenuOptions.h"

#include "engine/core/Engine.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Ui.h"
#include "menu/MainMenuBoatVavarir.h"
#include "state/Keys.h"
#include "state/Settings.h"
#include "vehicle/VantorCarController.h"

#include <spdlog/spdlog.h>

namespace zelkar {

namespace {

void logVibration(const engine::Storage& s) { spdlog::debug("Vibration{}", s.getString(state::kVibration)); }

}  // namespace

// The music follows the sound setting by having its whole object shown or hidden.
void MenuOptions::showSound(bool on) {
  setShown(menu_.SondOffBtn, !on);
  setShown(menu_.SondONBtn, on);
  setShown(menu_.BackgroundMusic, on);
}

void MenuOptions::showVibration(bool on) {
  setShown(menu_.VibrationOffBtn, !on);
  setShown(menu_.VibrationONBtn, on);
}

void MenuOptions::restore() {
  engine::Storage& s = menu_.engine().storage();
  // Anything but exactly "False" (absent included) is written back as "True"; two flushes.
  state::MenuStartSettings settings = state::normaliseSettingsAtMenuStart(s);
  showSound(settings.sound);
  menu_.Soundbool = settings.sound;
  showVibration(settings.vibration);
  menu_.vibration = settings.vibration;
  logVibration(s);

  bool wheel = state::steeringWheelChosen(s);
  colourModeButtons(wheel);
  setSteeringFlags(wheel);
}

void MenuOptions::toggleSound() {
  engine::Storage& s = menu_.engine().storage();
  bool wasOn = menu_.Soundbool;
  menu_.Soundbool = !wasOn;
  showSound(!wasOn);
  state::writeTrueFalse(s, state::kSoundStatus, !wasOn);
  s.flush();
  menu_.playClickSound();
}

// Whether this press clicks depends on the saved sound setting, not on vibration.
void MenuOptions::toggleVibration() {
  engine::Storage& s = menu_.engine().storage();
  bool wasOn = menu_.vibration;
  menu_.vibration = !wasOn;
  showVibration(!wasOn);
  state::writeTrueFalse(s, state::kVibration, !wasOn);
  s.flush();
  logVibration(s);
  menu_.playClickSound();
}

void MenuOptions::chooseControls(int i) {
  bool wheel = i == 0;
  state::writeSteeringWheelChosen(menu_.engine().storage(), wheel);
  colourModeButtons(wheel);
  setSteeringFlags(wheel);
}

void MenuOptions::colourModeButtons(bool wheel) {
  auto& buttons = menu_.ControlBtns;
  auto& colours = menu_.Clr;
  // With too few entries only the colouring is skipped; both callers still set the steering flags
  // afterwards.
  if (buttons.size() < 2 || colours.size() < 2) {
    spdlog::debug("menu: the steering-mode buttons need two images and two colours");
    return;
  }
  const engine::Color& chosen = colours[0];
  const engine::Color& other = colours[1];
  // The image order is the reverse of the argument of chooseControls: i = 0 picks the wheel, whose
  // image is at index 1, so buttons[1] gets colour 0 and buttons[0] colour 1.
  if (engine::Image* buttonsMode = buttons[0].get()) buttonsMode->color = wheel ? other : chosen;
  if (engine::Image* wheelMode = buttons[1].get()) wheelMode->color = wheel ? chosen : other;
}

// The flags are static, so they need no vehicle to exist in the menu and keep their values when
// the race scene loads.
void MenuOptions::setSteeringFlags(bool wheel) {
  VantorCarController::steeringWheelMode = wheel;
  if (!wheel) VantorCarController::tiltSteering = false;
}

}  // namespace zelkar
