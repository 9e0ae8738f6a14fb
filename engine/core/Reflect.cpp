/*
 * Turns JSON values into object references, vectors, rotations and colours for the field codecs.
 * Each reader checks the shape first and reports a mismatch through the LoadContext instead of
 * throwing; the codecs here assign their output only after the whole value has been read, so a bad
 * value leaves the field as it was.
 */
#include "engine/core/Reflect.h"

#include "engine/core/Scene.h"

namespace engine {

Object* LoadContext::resolve(std::string_view path) const {
  if (path == ".") return self;
  if (path == "~") return docRoot_;
  // With a document root set, the search ends there: a path that misses does not go on to the
  // scene.
  if (docRoot_) return docRoot_->find(path);
  return scene_ ? scene_->find(path) : nullptr;
}

void LoadContext::fail(std::string message) {
  // Only the first failure is kept, together with the pointer as it stood then; later calls change
  // nothing.
  if (!error_) error_ = LoadError{file_, pointer, std::move(message)};
}

Object* readObjectPath(const nlohmann::json& j, LoadContext& ctx) {
  // Null is a legal "no object" and records no failure, so callers need ctx.failed() to tell it
  // from a bad path.
  if (j.is_null()) return nullptr;
  if (!j.is_string()) {
    ctx.fail("expected an object path (a string) or null");
    return nullptr;
  }
  std::string path = j.get<std::string>();
  Object* o = ctx.resolve(path);
  if (!o) ctx.fail("no object at path '" + path + "'");
  return o;
}

namespace {
bool readFloats(const nlohmann::json& j, float* out, std::size_t n, LoadContext& ctx, const char* what) {
  if (!j.is_array() || j.size() != n) {
    ctx.fail(std::string("expected ") + what);
    return false;
  }
  // A bad element can leave out partly filled, which is why callers pass a local array and copy it
  // only on true.
  for (std::size_t k = 0; k < n; ++k) {
    if (!j[k].is_number()) {
      ctx.fail(std::string("expected ") + what);
      return false;
    }
    out[k] = j[k].get<float>();
  }
  return true;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

void FieldCodec<Vec3>::read(const nlohmann::json& j, Vec3& out, LoadContext& ctx) {
  float f[3];
  if (readFloats(j, f, 3, ctx, "[x, y, z]")) out = {f[0], f[1], f[2]};
}

void FieldCodec<Vec2>::read(const nlohmann::json& j, Vec2& out, LoadContext& ctx) {
  float f[2];
  if (readFloats(j, f, 2, ctx, "[x, y]")) out = {f[0], f[1]};
}

void FieldCodec<Quat>::read(const nlohmann::json& j, Quat& out, LoadContext& ctx) {
  float f[3];
  if (readFloats(j, f, 3, ctx, "Euler angles [pitch, yaw, roll]")) out = math::euler(f[0], f[1], f[2]);
}

void FieldCodec<Color>::read(const nlohmann::json& j, Color& out, LoadContext& ctx) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      float c[4] = {1, 1, 1, 1};
      bool ok = true;
      // Pair k sits at characters 1 + 2k and 2 + 2k: "#ff8000" fills c with 1, 128/255 and 0, and
      // alpha keeps its preset 1.
      for (std::size_t k = 0; k * 2 + 1 < s.size(); ++k) {
        int hi = hexDigit(s[1 + 2 * k]), lo = hexDigit(s[2 + 2 * k]);
        if (hi < 0 || lo < 0) ok = false;
        c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      if (ok) {
        out = {c[0], c[1], c[2], c[3]};
        return;
      }
    }
    return ctx.fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
  }
  if (j.is_array() && j.size() == 3) {
    float f[3];
    if (readFloats(j, f, 3, ctx, "a colour [r, g, b]")) out = {f[0], f[1], f[2], 1};
    return;
  }
  // Every other shape lands here too, so a wrong length or type is reported as a four-number
  // colour.
  float f[4];
  if (readFloats(j, f, 4, ctx, "a colour [r, g, b, a]")) out = {f[0], f[1], f[2], f[3]};
}

}  // namespace engine
