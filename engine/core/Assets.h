#pragma once
// Content assets by path: materials, audio clips, sprites, text, templates. Loaded once
// from the content folder and shared.
#include "engine/math/Math.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace engine {

struct Asset {
  virtual ~Asset() = default;
  std::string path;  // content path without extension ("materials/water")
};

/// Surface look of a mesh renderer. Renderers may keep their own copy (scrolling water).
struct Material : Asset {
  Color color{1, 1, 1, 1};
  std::string texture;     // sprite path or a procedural texture name; empty: plain colour
  Vec2 textureOffset{0, 0};
  Vec2 textureScale{1, 1};
  std::string shader = "lit";  // lit | unlit | water
  Color emission{0, 0, 0, 1};
};

struct AudioClip : Asset {
  std::filesystem::path file;  // a WAV file of the content folder
  float length = 0;            // seconds, when known
};

struct Sprite : Asset {
  std::filesystem::path file;  // PNG, or empty for a built-in shape
  std::string builtin;         // "white", "circle", "rounded", ...
  Color tint{1, 1, 1, 1};
};

struct TextAsset : Asset {
  std::string text;
};

/// An object tree stored as JSON, instantiated by the scene loader.
struct Template : Asset {
  nlohmann::json doc;
  std::string file;  // for error messages
};

struct LoadError {
  std::string file;
  std::string pointer;  // JSON pointer, or "line N"
  std::string message;
  std::string describe() const;
};

class Assets {
 public:
  explicit Assets(std::filesystem::path contentRoot);

  const std::filesystem::path& root() const { return root_; }

  /// The asset at `path`, or null when there is none (the error says why).
  std::shared_ptr<Material> material(const std::string& path, LoadError* error = nullptr);
  std::shared_ptr<AudioClip> clip(const std::string& path, LoadError* error = nullptr);
  std::shared_ptr<Sprite> sprite(const std::string& path, LoadError* error = nullptr);
  std::shared_ptr<TextAsset> text(const std::string& path, LoadError* error = nullptr);
  std::shared_ptr<Template> templ(const std::string& path, LoadError* error = nullptr);

  /// Reads a JSON file of the content folder ("config/ads.json").
  std::optional<nlohmann::json> readJson(const std::string& relative, LoadError* error = nullptr) const;

 private:
  std::filesystem::path root_;
  std::unordered_map<std::string, std::shared_ptr<Material>> materials_;
  std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips_;
  std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites_;
  std::unordered_map<std::string, std::shared_ptr<TextAsset>> texts_;
  std::unordered_map<std::string, std::shared_ptr<Template>> templates_;
};

/// Asset type traits used by the field codecs.
template <class A>
std::shared_ptr<A> loadAsset(Assets& assets, const std::string& path, LoadError* err);
template <> inline std::shared_ptr<Material> loadAsset(Assets& a, const std::string& p, LoadError* e) { return a.material(p, e); }
template <> inline std::shared_ptr<AudioClip> loadAsset(Assets& a, const std::string& p, LoadError* e) { return a.clip(p, e); }
template <> inline std::shared_ptr<Sprite> loadAsset(Assets& a, const std::string& p, LoadError* e) { return a.sprite(p, e); }
template <> inline std::shared_ptr<TextAsset> loadAsset(Assets& a, const std::string& p, LoadError* e) { return a.text(p, e); }
template <> inline std::shared_ptr<Template> loadAsset(Assets& a, const std::string& p, LoadError* e) { return a.templ(p, e); }

}  // namespace engine
