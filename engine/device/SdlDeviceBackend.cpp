#include "engine/device/SdlDeviceBackend.h"

#include <SDL2/SDL.h>
#include <spdlog/spdlog.h>

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>

extern char** environ;

namespace engine {

std::unique_ptr<DeviceBackend> createSdlDeviceBackend() { return std::make_unique<SdlDeviceBackend>(); }

SdlDeviceBackend::~SdlDeviceBackend() { reapOpeners(false); }

void SdlDeviceBackend::vibrate() {
  // The first open game controller rumbles for a short, firm pulse.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    SDL_GameController* c = SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i));
    if (c && SDL_GameControllerRumble(c, 0xA000, 0xC000, 300) == 0) {
      ++rumbles_;
      return;
    }
  }
  spdlog::debug("vibrate: no controller that rumbles");
}

void SdlDeviceBackend::openUrl(const std::string& url) {
  reapOpeners(false);
  // The address is one argument of the opener: nothing in it is ever read by a shell.
  std::vector<char> program(opener_.begin(), opener_.end()), address(url.begin(), url.end());
  program.push_back('\0');
  address.push_back('\0');
  char* argv[] = {program.data(), address.data(), nullptr};
  pid_t pid = 0;
  int err = posix_spawnp(&pid, program.data(), nullptr, nullptr, argv, environ);
  if (err != 0) {
    spdlog::warn("openUrl: could not start {}: {}", opener_, std::strerror(err));
    return;
  }
  openers_.push_back(pid);
}

void SdlDeviceBackend::reapOpeners(bool wait) {
  openers_.erase(std::remove_if(openers_.begin(), openers_.end(),
                                [wait](pid_t p) {
                                  int status = 0;
                                  return waitpid(p, &status, wait ? 0 : WNOHANG) != 0;
                                }),
                 openers_.end());
}

void SdlDeviceBackend::quit() {
  // The window's loop ends on the quit event, as when the player closes the window.
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

}  // namespace engine
