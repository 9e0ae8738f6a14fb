#pragma once
// The game in a window: the SDL2 platform, the OpenGL renderer and the frame loop on the
// real clock (or on a fixed clock for screenshots and scripted windowed runs).
#include "app/CommandLine.h"
#include "app/ScenarioRunner.h"
#include "app/Services.h"

#include <memory>
#include <string>

namespace engine {
class PlatformBackend;
class Renderer;
}  // namespace engine

namespace zelkar {

class Window {
 public:
  /// Opens the window and the renderer; null (and `error`) when there is no display.
  static std::unique_ptr<Window> open(Services& s, std::string& error);
  ~Window();

  /// Plays until the window closes or the game quits. With a screenshot request the
  /// clock is fixed at 1/fps, the picture is saved at game time `at` and the loop ends.
  int play(const Options& o);
  /// One frame on a fixed clock: draw and show it (scripted windowed runs).
  void present();
  bool screenshot(const std::string& file, std::string& error);

 private:
  explicit Window(Services& s);
  Services& s_;
  std::unique_ptr<engine::PlatformBackend> platform_;
  std::unique_ptr<engine::Renderer> renderer_;
  bool scripted_ = false;
};

}  // namespace zelkar
