/*
 * Turns a name or a sprite into a GL texture id, uploading on the first request and answering
 * later ones from maps. A material name is tried as a procedural pattern, then as a sprite's file;
 * a sprite uses its file, or its built-in shape when it has none. What fails ends at the shared
 * white texture, and that result is cached too. This class owns the ids, so a GL context must be
 * current when they are made and deleted.
 */
#include "engine/render/GlTextures.h"

#include "engine/render/ProceduralTextures.h"

#include <spdlog/spdlog.h>
#include <stb_image.h>

namespace engine {

GlTextures::~GlTextures() {
  // Names that failed to load map to white_, so it is skipped here and deleted once below.
  for (auto& [name, id] : byName_)
    if (id != white_) glDeleteTextures(1, &id);
  if (white_) glDeleteTextures(1, &white_);
}

GLuint GlTextures::upload(const std::uint8_t* rgba, int w, int h, bool repeat) {
  GLuint id = 0;
  glGenTextures(1, &id);
  glBindTexture(GL_TEXTURE_2D, id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
  // The minifying filter reads mipmaps: without the full chain the texture would be incomplete and
  // sample as black.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return id;
}

GLuint GlTextures::white() {
  if (!white_) {
    const std::uint8_t px[4] = {255, 255, 255, 255};
    white_ = upload(px, 1, 1, true);
  }
  return white_;
}

GLuint GlTextures::procedural(const std::string& name, bool repeat) {
  PixelImage img;
  if (!makeProceduralTexture(name, img)) return 0;
  return upload(img.rgba.data(), img.width, img.height, repeat);
}

GLuint GlTextures::fromFile(const std::string& key, const std::string& file, bool repeat) {
  int w = 0, h = 0, n = 0;
  // The 4 asks for RGBA whatever the file holds, as upload expects; n only receives the file's own
  // channel count.
  stbi_uc* px = stbi_load(file.c_str(), &w, &h, &n, 4);
  if (!px) {
    spdlog::warn("texture '{}' could not be read: {}", key, stbi_failure_reason());
    return 0;
  }
  GLuint id = upload(px, w, h, repeat);
  stbi_image_free(px);
  return id;
}

GLuint GlTextures::material(const std::string& name) {
  if (name.empty()) return white();
  if (auto it = byName_.find(name); it != byName_.end()) return it->second;
  GLuint id = procedural(name, true);
  if (!id) {
    LoadError err;
    if (auto s = assets_.sprite(name, &err); s && !s->file.empty())
      id = fromFile(name, s->file.string(), true);
    else
      spdlog::warn("material texture '{}' is neither a pattern nor a sprite; drawn plain", name);
  }
  if (!id) id = white();
  byName_.emplace(name, id);
  return id;
}

GLuint GlTextures::sprite(const Sprite& s) {
  // Per frame, images ask by sprite; the path check guards against a recycled address.
  if (auto it = bySprite_.find(&s); it != bySprite_.end() && it->second.first == s.path) return it->second.second;
  // The prefix keeps shape names apart from paths in the shared map: with neither file nor shape
  // the key is "builtin:white".
  const std::string key = s.file.empty() ? "builtin:" + (s.builtin.empty() ? std::string("white") : s.builtin) : s.path;
  if (auto it = byName_.find(key); it != byName_.end()) {
    bySprite_[&s] = {s.path, it->second};
    return it->second;
  }
  GLuint id = s.file.empty() ? procedural(s.builtin.empty() ? "white" : s.builtin, false) : fromFile(key, s.file.string(), false);
  if (!id) id = white();
  byName_.emplace(key, id);
  bySprite_[&s] = {s.path, id};
  return id;
}

}  // namespace engine
