/*
 * Two stateless lookups turn SDL key codes and controller buttons into game actions. Several
 * inputs may share one action, and an input without one gives nullopt, which the caller can
 * ignore.
 */
#include "engine/platform/SdlKeyMap.h"

namespace engine {

// Goes by keycode, the symbol the layout gives the key, not by its position on the keyboard.
std::optional<Action> actionForKey(SDL_Keycode key) {
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Action::Back;
    case SDLK_UP:
    case SDLK_w: return Action::Gas;
    case SDLK_DOWN:
    case SDLK_s: return Action::Brake;
    case SDLK_LEFT:
    case SDLK_a: return Action::SteerLeft;
    case SDLK_RIGHT:
    case SDLK_d: return Action::SteerRight;
    case SDLK_SPACE: return Action::Handbrake;
    case SDLK_c: return Action::Camera;
    case SDLK_n: return Action::Nitro;
    case SDLK_p: return Action::Pause;
    default: return std::nullopt;
  }
}

// Sticks and triggers are axes to SDL, not buttons, so they need their own path to an action.
std::optional<Action> actionForButton(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return Action::Gas;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Action::Brake;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Action::SteerLeft;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Action::SteerRight;
    case SDL_CONTROLLER_BUTTON_X: return Action::Handbrake;
    case SDL_CONTROLLER_BUTTON_Y: return Action::Camera;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return Action::Nitro;
    case SDL_CONTROLLER_BUTTON_START: return Action::Pause;
    case SDL_CONTROLLER_BUTTON_BACK: return Action::Back;
    default: return std::nullopt;
  }
}

}  // namespace engine
