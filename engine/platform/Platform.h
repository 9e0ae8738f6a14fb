#pragma once
// The window, its events and the GL context: the one place the game meets the operating
// system's windowing. SDL2 serves desktops (and CI through SDL's offscreen driver); a web
// backend can stand beside it behind the same interface.
#include "engine/math/Math.h"

#include <memory>
#include <string>

namespace engine {

class Input;
class UiSystem;

struct WindowConfig {
  std::string title = "Zelkar Boat Racing";
  int width = 1280;  // 16:9 landscape
  int height = 720;
  bool resizable = true;
  bool fullscreen = false;
  bool vsync = true;
  /// Ask for an OpenGL ES 3.0 context only (what phones and browsers offer).
  bool gles = false;
};

class PlatformBackend {
 public:
  virtual ~PlatformBackend() = default;
  /// Opens the window with an OpenGL 3.3 core (or GLES 3) context; false with a log
  /// line when there is no display or no such context.
  virtual bool createWindow(const WindowConfig& config) = 0;
  /// Starts a new frame of input (Input::beginFrame) and turns the pending window,
  /// keyboard, controller, mouse and touch events into `input` (and the screen size of
  /// `ui`). The engine delivers them at frame step 4.
  virtual void pollEvents(Input& input, UiSystem& ui) = 0;
  /// Shows the frame just drawn.
  virtual void swap() = 0;
  /// Drawable size in pixels.
  virtual Vec2 screenSize() const = 0;
  /// Whether typed text and IME composition are delivered (on while a field has focus).
  virtual void setTextInput(bool on, Vec4 fieldRect) = 0;
  virtual void setFullscreen(bool on) = 0;
  /// The window was closed (or the game asked to quit).
  virtual bool quitRequested() const = 0;
  /// Seconds since the platform started (the windowed loop's frame clock).
  virtual double seconds() const = 0;
  /// Whether the GL context is OpenGL ES (shaders then use "#version 300 es").
  virtual bool glesContext() const = 0;
};

/// The SDL2 platform. Null (with a log line) when SDL's video cannot start.
std::unique_ptr<PlatformBackend> createSdlPlatform();

}  // namespace engine
