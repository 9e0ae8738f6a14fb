/*
 * Loads the Latin and Chinese font files and bakes the characters that texts use into an ImGui
 * atlas. load has to run before build, which hands the file bytes to the atlas. request marks code
 * points and raises dirty_ when a new one lies outside the base ranges; build bakes the marked set
 * at each size and lowers the flag. pick and missing read the fonts of the last build.
 */
#include "engine/render/UiFonts.h"

#include "engine/ui/Utf8.h"

#include <spdlog/spdlog.h>

#include <fstream>
#include <iterator>

namespace engine {

namespace {

// Debian's fonts-dejavu-core and fonts-droid-fallback.
const char* const kLatinFonts[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
const char* const kChineseFonts[] = {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf",
                                     "/usr/share/fonts/truetype/droid/DroidSansFallback.ttf"};

bool readFile(const char* path, std::vector<unsigned char>& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !out.empty();
}

// Everything Latin text of the game may use: ASCII, Latin-1, Latin Extended-A,
// general punctuation (dashes, quotes, ellipsis), arrows and the replacement glyph.
constexpr ImWchar kBaseRanges[] = {0x0020, 0x007E, 0x00A0, 0x017F, 0x2000, 0x206F, 0x2190, 0x21FF, 0xFFFD, 0xFFFD, 0};

// The table holds inclusive first and last pairs, and a zero in the first place ends it.
bool isBase(char32_t c) {
  for (int i = 0; kBaseRanges[i]; i += 2)
    if (c >= kBaseRanges[i] && c <= kBaseRanges[i + 1]) return true;
  return false;
}

}  // namespace

UiFonts::UiFonts() : requested_(0x10000, false) {}

bool UiFonts::load() {
  for (const char* p : kLatinFonts)
    if (readFile(p, latin_)) break;
  for (const char* p : kChineseFonts)
    if (readFile(p, chinese_)) break;
  if (chinese_.empty()) spdlog::warn("no Chinese font (fonts-droid-fallback): Chinese texts will not show");
  if (latin_.empty()) {
    spdlog::error("no interface font (fonts-dejavu-core)");
    return false;
  }
  return true;
}

void UiFonts::request(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    char32_t c = utf8::next(utf8, i);
    // Printable ASCII is in the base ranges anyway, and a code point from 0x10000 up would index
    // past the end of requested_.
    if (c < 0x80 || c >= 0x10000 || requested_[c]) continue;
    requested_[c] = true;
    // A base character such as 0xE9 is baked already, so it is marked for missing() without a
    // rebuild.
    if (!isBase(c)) dirty_ = true;
  }
}

void UiFonts::build(ImFontAtlas& atlas) {
  atlas.Clear();
  fonts_.clear();
  ImFontGlyphRangesBuilder latin, chinese;
  latin.AddRanges(kBaseRanges);
  for (char32_t c = 0x80; c < 0x10000; ++c)
    if (requested_[c] && !isBase(c)) {
      latin.AddChar(static_cast<ImWchar>(c));  // DejaVu has many non-Latin symbols too
      chinese.AddChar(static_cast<ImWchar>(c));
    }
  // The atlas keeps pointers to these ranges, so they are members and must stay unchanged until
  // Build has run.
  latinRanges_.clear();
  chineseRanges_.clear();
  latin.BuildRanges(&latinRanges_);
  chinese.BuildRanges(&chineseRanges_);
  for (float size : kSizes) {
    ImFontConfig base;
    base.FontDataOwnedByAtlas = false;  // the file data stays ours across rebuilds
    base.OversampleH = 2;
    base.OversampleV = 1;
    ImFont* f = atlas.AddFontFromMemoryTTF(latin_.data(), static_cast<int>(latin_.size()), size, &base, latinRanges_.Data);
    // The built list ends with a zero, so a size of 1 means there is nothing to merge.
    if (!chinese_.empty() && chineseRanges_.Size > 1) {
      ImFontConfig merge;
      merge.FontDataOwnedByAtlas = false;
      // Merging goes into the font added last, so this must follow the Latin font of the same
      // size.
      merge.MergeMode = true;
      merge.OversampleH = 1;
      merge.OversampleV = 1;
      atlas.AddFontFromMemoryTTF(chinese_.data(), static_cast<int>(chinese_.size()), size, &merge, chineseRanges_.Data);
    }
    fonts_.push_back(f);
  }
  atlas.Build();
  dirty_ = false;
}

ImFont* UiFonts::pick(float pixelSize) const {
  // kSizes rises and fonts_ follows its order: 30 picks the 40 font, while 100 falls through to
  // 80.
  for (std::size_t i = 0; i < fonts_.size(); ++i)
    if (kSizes[i] >= pixelSize) return fonts_[i];
  return fonts_.empty() ? nullptr : fonts_.back();
}

std::vector<char32_t> UiFonts::missing() const {
  std::vector<char32_t> out;
  if (fonts_.empty()) return out;
  for (char32_t c = 0x80; c < 0x10000; ++c)
    if (requested_[c] && !fonts_[0]->FindGlyphNoFallback(static_cast<ImWchar>(c))) out.push_back(c);
  return out;
}

}  // namespace engine
