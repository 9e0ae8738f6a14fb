#pragma once
// Pictures of the window: the back buffer read into a PNG (what `--screenshot FILE --at T`
// and the screenshot tests save).
#include "engine/core/Engine.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Renderer;

/// Reads the back buffer (after drawing, before the swap) into top-down RGBA rows.
void readBackBuffer(int width, int height, std::vector<std::uint8_t>& rgba);
/// Writes top-down RGBA rows as a PNG; false (with a log line) when it cannot.
bool writePng(const std::string& file, int width, int height, const std::vector<std::uint8_t>& rgba);

/// Saves one picture once game time reaches `at` seconds. Add it to the engine after the
/// renderer, so it sees the frame just drawn.
class ScreenshotAt : public FrameSystem {
 public:
  ScreenshotAt(Engine& engine, Renderer& renderer, std::string file, double at)
      : engine_(engine), renderer_(renderer), file_(std::move(file)), at_(at) {}
  void render() override;
  bool done() const { return done_; }
  bool saved() const { return saved_; }

 private:
  Engine& engine_;
  Renderer& renderer_;
  std::string file_;
  double at_;
  bool done_ = false;
  bool saved_ = false;
};

}  // namespace engine
