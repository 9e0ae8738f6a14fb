/*
 * Turns content paths into shared assets. Each loader hands a lambda to cached, which runs it only
 * when the path is not yet in that type's map, stamps the path on the result and keeps it for the
 * life of the Assets object. Materials and templates go through readJson, while clips and sprites
 * only record where their file is and decode nothing. A failed load returns null and fills the
 * error if one was passed.
 */
#include "engine/core/Assets.h"

#include "engine/core/Reflect.h"

#include <fstream>
#include <sstream>

namespace engine {

std::string LoadError::describe() const {
  std::string where = file;
  if (!pointer.empty()) where += (pointer.rfind("line ", 0) == 0 ? ":" : " at ") + pointer;
  return where + ": " + message;
}

Assets::Assets(std::filesystem::path contentRoot) : root_(std::move(contentRoot)) {}

std::optional<nlohmann::json> Assets::readJson(const std::string& relative, LoadError* error) const {
  std::filesystem::path file = root_ / relative;
  std::ifstream in(file);
  if (!in) {
    if (error) *error = {relative, "", "file not found"};
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    // A syntax error becomes a byte position in the error instead of an exception for the caller.
    if (error) *error = {relative, "byte " + std::to_string(e.byte), std::string("not valid JSON: ") + e.what()};
    return std::nullopt;
  }
}

namespace {
template <class T, class Load>
std::shared_ptr<T> cached(std::unordered_map<std::string, std::shared_ptr<T>>& cache, const std::string& path, Load&& load) {
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  std::shared_ptr<T> a = load();
  // Failures are not stored, so a missing file is looked for again on the next request.
  if (a) {
    a->path = path;
    cache.emplace(path, a);
  }
  return a;
}
}  // namespace

std::shared_ptr<Material> Assets::material(const std::string& path, LoadError* error) {
  return cached(materials_, path, [&]() -> std::shared_ptr<Material> {
    std::string rel = path + ".json";
    auto doc = readJson(rel, error);
    if (!doc) {
      // readJson has already filled the error, so its message is kept as the cause: "no material
      // 'x' (file not found)".
      if (error) error->message = "no material '" + path + "' (" + error->message + ")";
      return nullptr;
    }
    auto m = std::make_shared<Material>();
    LoadContext ctx(*this, rel, nullptr, nullptr);
    for (auto& [key, v] : doc->items()) {
      // Set before the value is read, so the context points at the current key, such as /color.
      // Keys absent from the file leave the Material defaults.
      ctx.pointer = "/" + key;
      if (key == "color") FieldCodec<Color>::read(v, m->color, ctx);
      else if (key == "emission") FieldCodec<Color>::read(v, m->emission, ctx);
      else if (key == "texture") FieldCodec<std::string>::read(v, m->texture, ctx);
      else if (key == "offset") FieldCodec<Vec2>::read(v, m->textureOffset, ctx);
      else if (key == "scale") FieldCodec<Vec2>::read(v, m->textureScale, ctx);
      else if (key == "shader") FieldCodec<std::string>::read(v, m->shader, ctx);
      else ctx.fail("unknown material field '" + key + "'");
    }
    // Checked after the loop: one unknown field rejects the whole material, and a half-read one
    // never reaches the cache.
    if (ctx.failed()) {
      if (error) *error = *ctx.error();
      return nullptr;
    }
    return m;
  });
}

std::shared_ptr<AudioClip> Assets::clip(const std::string& path, LoadError* error) {
  return cached(clips_, path, [&]() -> std::shared_ptr<AudioClip> {
    std::filesystem::path f = root_ / (path + ".wav");
    if (!std::filesystem::exists(f)) {
      if (error) *error = {path + ".wav", "", "no audio clip '" + path + "'"};
      return nullptr;
    }
    auto c = std::make_shared<AudioClip>();
    c->file = f;
    return c;
  });
}

std::shared_ptr<Sprite> Assets::sprite(const std::string& path, LoadError* error) {
  return cached(sprites_, path, [&]() -> std::shared_ptr<Sprite> {
    auto s = std::make_shared<Sprite>();
    // "builtin/circle" gives the shape "circle", the prefix being 8 characters; no file is checked
    // and the file path stays empty.
    if (path.rfind("builtin/", 0) == 0) {
      s->builtin = path.substr(8);
      return s;
    }
    std::filesystem::path f = root_ / (path + ".png");
    if (!std::filesystem::exists(f)) {
      if (error) *error = {path + ".png", "", "no sprite '" + path + "'"};
      return nullptr;
    }
    s->file = f;
    return s;
  });
}

std::shared_ptr<TextAsset> Assets::text(const std::string& path, LoadError* error) {
  return cached(texts_, path, [&]() -> std::shared_ptr<TextAsset> {
    std::ifstream in(root_ / (path + ".txt"));
    if (!in) {
      if (error) *error = {path + ".txt", "", "no text '" + path + "'"};
      return nullptr;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto t = std::make_shared<TextAsset>();
    t->text = ss.str();
    return t;
  });
}

std::shared_ptr<Template> Assets::templ(const std::string& path, LoadError* error) {
  return cached(templates_, path, [&]() -> std::shared_ptr<Template> {
    std::string rel = "templates/" + path + ".json";
    // A local error lets the message be rebuilt around the read failure while keeping its byte
    // position.
    LoadError err;
    auto doc = readJson(rel, &err);
    if (!doc) {
      if (error) *error = {rel, err.pointer, "no template '" + path + "' (" + err.message + ")"};
      return nullptr;
    }
    auto t = std::make_shared<Template>();
    t->doc = std::move(*doc);
    t->file = rel;
    return t;
  });
}

}  // namespace engine
