/*
 * Opens a window with its renderer, connects both to the engine and runs the loop of polling,
 * engine frame and swap. Without a screenshot request the step is the real time since the last
 * pass. Scripted runs call present() instead of play(), which makes a later screenshot() draw the
 * picture again before saving it.
 */
#include "app/WindowLoop.h"

#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"

#include <spdlog/spdlog.h>

#include <iostream>

namespace zelkar {

Window::Window(Services& s) : s_(s) {}

std::unique_ptr<Window> Window::open(Services& s, std::string& error) {
  std::unique_ptr<Window> w(new Window(s));
  w->platform_ = engine::createSdlPlatform();
  if (!w->platform_ || !w->platform_->createWindow({})) {
    error = "no display to open a window on";
    return nullptr;
  }
  w->renderer_ = engine::createGlRenderer(*s.engine, *w->platform_);
  if (!w->renderer_) {
    error = "the OpenGL 3.3 renderer could not start";
    return nullptr;
  }
  s.ui->screenSize = w->platform_->screenSize();
  s.engine->setRenderer(w->renderer_.get());
  s.engine->addSystem(w->renderer_.get());  // last: it draws what the frame left
  return w;
}

// The engine holds a plain pointer to the renderer, so it is cleared before the members go. After
// a failed open() there may be no renderer to clear.
Window::~Window() {
  if (renderer_) s_.engine->setRenderer(nullptr);
}

int Window::play(const Options& o) {
  engine::Engine& e = *s_.engine;
  const bool fixedClock = !o.screenshot.empty();
  double last = platform_->seconds();
  while (!platform_->quitRequested() && !s_.device.quitRequested()) {
    platform_->pollEvents(s_.input, *s_.ui);
    double now = platform_->seconds();
    // Summed steps of 1/fps can land a hair under the requested time, so the test below allows
    // 1e-9 rather than wait one more frame.
    double dt = fixedClock ? 1.0 / o.fps : now - last;
    last = now;
    e.frame(dt);
    // The picture is read before the swap: after it the back buffer is undefined.
    if (fixedClock && e.time().unscaledTime + 1e-9 >= o.screenshotAt) {
      std::string error;
      if (!screenshot(o.screenshot, error)) {
        std::cerr << "zelkar: " << error << "\n";
        return 1;
      }
      return 0;
    }
    platform_->swap();
    if (const auto& err = e.lastLoadError()) {
      std::cerr << "zelkar: bad content: " << err->describe() << "\n";
      return 2;
    }
  }
  return 0;
}

void Window::present() {
  scripted_ = true;
  platform_->swap();
}

bool Window::screenshot(const std::string& file, std::string& error) {
  // Between frames of a script the last picture has been shown already: draw it again.
  if (!s_.engine->headless() && scripted_) renderer_->render();
  if (!renderer_->saveScreenshot(file)) {
    error = "could not write " + file;
    return false;
  }
  return true;
}

}  // namespace zelkar
