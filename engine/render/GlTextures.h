#pragma once
// GL textures by name: procedural patterns, built-in sprite shapes and content PNGs,
// each uploaded once.
#include "engine/core/Assets.h"

#include <epoxy/gl.h>

#include <string>
#include <unordered_map>

namespace engine {

class GlTextures {
 public:
  explicit GlTextures(Assets& assets) : assets_(assets) {}
  ~GlTextures();
  GlTextures(const GlTextures&) = delete;
  GlTextures& operator=(const GlTextures&) = delete;

  GLuint white();
  /// A material's texture: a procedural pattern name or a sprite path; white when the
  /// name is empty or unknown (logged once).
  GLuint material(const std::string& name);
  /// A sprite's picture: its PNG, or its built-in shape ("white" when none).
  GLuint sprite(const Sprite& s);

 private:
  GLuint upload(const std::uint8_t* rgba, int w, int h, bool repeat);
  GLuint fromFile(const std::string& key, const std::string& file, bool repeat);
  GLuint procedural(const std::string& name, bool repeat);

  Assets& assets_;
  std::unordered_map<std::string, GLuint> byName_;
  std::unordered_map<const Sprite*, std::pair<std::string, GLuint>> bySprite_;
  GLuint white_ = 0;
};

}  // namespace engine
