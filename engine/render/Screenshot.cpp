/*
 * Reads the drawn back buffer into memory, writes RGBA rows as a PNG, and asks the renderer for a
 * single picture at a set game time.
 */
#include "engine/render/Screenshot.h"

#include "engine/render/Renderer.h"

#include <epoxy/gl.h>
#include <spdlog/spdlog.h>
#include <stb_image_write.h>

#include <algorithm>

namespace engine {

void readBackBuffer(int width, int height, std::vector<std::uint8_t>& rgba) {
  std::size_t row = static_cast<std::size_t>(width) * 4;
  rgba.resize(row * static_cast<std::size_t>(height));
  // Rows must be tightly packed for the flip below: at width 3 a row is 12 bytes, which an
  // alignment of 8 would pad to 16.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL's rows start at the bottom; pictures start at the top.
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(y * row), rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                     rgba.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
  // The window is opaque whatever the blending left in the alpha channel.
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

bool writePng(const std::string& file, int width, int height, const std::vector<std::uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) {
    spdlog::error("screenshot '{}': nothing to save", file);
    return false;
  }
  if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4)) {
    spdlog::error("screenshot '{}' could not be written", file);
    return false;
  }
  return true;
}

void ScreenshotAt::render() {
  // The slack absorbs rounding in the clock: 1.9999999999 already counts as 2.
  if (done_ || engine_.time().time + 1e-9 < at_) return;
  // Set before saving, so a failed save is not retried each frame; done() reports the attempt,
  // saved() its result.
  done_ = true;
  saved_ = renderer_.saveScreenshot(file_);
  if (saved_) spdlog::info("screenshot saved to {} at game time {:.2f}", file_, engine_.time().time);
}

}  // namespace engine
