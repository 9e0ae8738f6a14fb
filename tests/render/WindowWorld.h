#pragma once
// A game with a real window: SDL's offscreen video driver (no display needed) gives an
// OpenGL context on the software rasteriser, so tests can draw and push real events.
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "ui/UiWorld.h"

#include <cstdlib>

namespace zktest {

class WindowWorld : public UiWorld {
 public:
  explicit WindowWorld(bool withRenderer, int width = 640, int height = 360, bool gles = false) : UiWorld(!withRenderer) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    platform = engine::createSdlPlatform();
    if (!platform) return;
    engine::WindowConfig w;
    w.width = width;
    w.height = height;
    w.vsync = false;
    w.gles = gles;
    if (!platform->createWindow(w)) return;
    ui.screenSize = platform->screenSize();
    if (withRenderer) {
      renderer = engine::createGlRenderer(engine, *platform);
      if (renderer) engine.addSystem(renderer.get());
    }
  }
  // The scene leaves first, then the GL objects, then the window and its context.
  ~WindowWorld() {
    engineBox.reset();
    renderer.reset();
    platform.reset();
  }

  bool ready() const { return platform && platform->screenSize().x > 0; }

  /// One windowed frame: events in, the frame, the picture out.
  void windowFrame() {
    platform->pollEvents(input, ui);
    engine.frame(1.0 / 60);
    platform->swap();
  }

  std::unique_ptr<engine::PlatformBackend> platform;
  std::unique_ptr<engine::Renderer> renderer;
};

}  // namespace zktest
