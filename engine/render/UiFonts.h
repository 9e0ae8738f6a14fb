#pragma once
// The interface's fonts: DejaVu Sans for Latin text with Chinese glyphs merged from
// Droid Sans Fallback. Only the characters the texts actually use are baked, so the
// atlas stays small; a text with new characters rebuilds it before the next frame.
#include <imgui.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UiFonts {
 public:
  /// The baked pixel sizes; a text draws with the smallest one at least its size.
  static constexpr float kSizes[] = {20, 40, 80};

  UiFonts();
  /// Reads the font files; false (with a log line) when the Latin font is missing.
  bool load();
  /// Notes the characters of a text; the atlas needs a rebuild when one is new.
  void request(std::string_view utf8);
  bool dirty() const { return dirty_; }
  /// Bakes the fonts into `atlas` (cleared first).
  void build(ImFontAtlas& atlas);
  /// The baked font for a pixel size.
  ImFont* pick(float pixelSize) const;
  /// Requested characters that no font has (they draw as the fallback glyph).
  std::vector<char32_t> missing() const;

 private:
  std::vector<unsigned char> latin_, chinese_;
  std::vector<bool> requested_;  // by code point (the basic plane)
  std::vector<ImFont*> fonts_;
  ImVector<ImWchar> latinRanges_, chineseRanges_;
  bool dirty_ = true;
};

}  // namespace engine
