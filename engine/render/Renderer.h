#pragma once
// What draws the frame (frame step 10): the scene's cameras, meshes, water, particles and
// the interface canvases, then the busy indicator. A frame system: add it to the engine
// after the other systems; it draws into the window the platform made current.
#include "engine/core/Engine.h"

#include <memory>
#include <string>

namespace engine {

class PlatformBackend;

/// Figures of the last frame drawn (the benchmark and tests read them).
struct RenderStats {
  int drawCalls = 0;       // every glDraw* of the frame
  int meshesDrawn = 0;     // mesh renderers that passed the view test
  int meshBatches = 0;     // instanced draws of meshes
  int meshTriangles = 0;   // triangles those draws sent, before culling
  int particles = 0;
  int uiDrawCalls = 0;     // the interface's share of drawCalls
  int cameras = 0;
};

class Renderer : public FrameSystem {
 public:
  /// Saves what the last frame drew as a PNG; false (with a log line) when it cannot.
  virtual bool saveScreenshot(const std::string& file) = 0;
  virtual const RenderStats& stats() const = 0;
  /// The size of the picture in pixels (the window's drawable size).
  virtual Vec2 viewportSize() const = 0;
};

/// The OpenGL 3.3 / GLES 3 renderer. Needs the platform's window with its GL context
/// current; null (with a log line) when the context cannot run it.
std::unique_ptr<Renderer> createGlRenderer(Engine& engine, PlatformBackend& platform);

}  // namespace engine
