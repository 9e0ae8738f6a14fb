/*
 * Implements the PlatformBackend interface on SDL2 and keeps the state that outlives a single
 * event: one flag per action for each kind of input, the controllers, the finger slots and the
 * quit and fullscreen flags. Events enter through pollEvents, while getters such as quitRequested
 * only read what is stored.
 */
#pragma once
// The SDL2 window, GL context and event translation.
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"

#include <SDL2/SDL.h>

#include <array>
#include <vector>

namespace engine {

class SdlPlatform : public PlatformBackend {
 public:
  SdlPlatform();
  ~SdlPlatform() override;
  /// Whether SDL's video started (createSdlPlatform returns null otherwise).
  bool ok() const { return ok_; }

  bool createWindow(const WindowConfig& config) override;
  void pollEvents(Input& input, UiSystem& ui) override;
  void swap() override;
  Vec2 screenSize() const override;
  void setTextInput(bool on, Vec4 fieldRect) override;
  void setFullscreen(bool on) override;
  bool quitRequested() const override { return quit_; }
  double seconds() const override;
  bool glesContext() const override { return gles_; }

  SDL_Window* window() const { return window_; }

 private:
  // Action::Count is the length of the three arrays below, so it has to stay behind the last real
  // action.
  static constexpr std::size_t kActions = static_cast<std::size_t>(Action::Count);
  void handle(const SDL_Event& e, Input& input);
  void key(const SDL_KeyboardEvent& e, Input& input);
  void controllerAxis(const SDL_ControllerAxisEvent& e, Input& input);
  void pointer(PointerEvent::Phase phase, int id, Vec2 windowPos, Vec2 windowDelta, Input& input);
  int fingerPointer(SDL_FingerID finger, bool create);
  void releaseFinger(SDL_FingerID finger);
  void followFocus(UiSystem& ui);
  Vec2 pixelScale() const;

  bool ok_ = false;
  SDL_Window* window_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool gles_ = false;
  bool quit_ = false;
  bool fullscreen_ = false;
  bool textInput_ = false;
  Uint64 startTicks_ = 0;
  std::array<bool, kActions> keys_{};
  std::array<bool, kActions> pad_{};
  std::array<bool, kActions> stick_{};  // stick and triggers past their threshold
  std::vector<SDL_GameController*> controllers_;
  // Slot 0 is pointer 1 and slot 2 is pointer 3. Ids hang on the index, so erasing an element
  // would renumber the fingers behind it.
  struct FingerSlot {
    SDL_FingerID id;
    bool used;
  };
  std::vector<FingerSlot> fingers_;  // pointer id = slot index + 1; 0 is the mouse
};

}  // namespace engine
