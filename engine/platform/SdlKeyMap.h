#pragma once
// Which game action a key or a game controller button stands for.
#include "engine/input/Input.h"

#include <SDL2/SDL.h>

#include <optional>

namespace engine {

/// Escape (and Android's back key) is the back key; arrows and WASD drive; Space is the
/// hand brake; C camera, N nitro, P pause.
std::optional<Action> actionForKey(SDL_Keycode key);
/// A controller works the same: A gas, B brake, X hand brake, Y camera, right shoulder
/// nitro, start pause, back the back key, the d-pad drives.
std::optional<Action> actionForButton(SDL_GameControllerButton button);

}  // namespace engine
