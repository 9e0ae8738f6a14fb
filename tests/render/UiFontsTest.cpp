// Every text the game shows has its glyphs: Latin from DejaVu Sans, Chinese from Droid
// Sans Fallback, baked only for the characters in use.
#include "engine/render/UiFonts.h"
#include "engine/ui/Utf8.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace engine;

namespace {

// The Chinese wordings of the race and menu texts.
const char* const kChineseTexts[] = {
    "去!", "种族 完成", "主菜单", "下", "运行", "圈", "位置 ", "当前 ", "总 ", "最后 ", "最好 ", "最后 --:--:--",
    "最好 --:--:--", "检查点 ", "时间 : ", "超时 了", " 超时.", " 淘汰.", "你用尽了时间.", "你被淘汰出局.",
    "撞 了", "错 方式!", "加载 .  ", "加载 . .  ", "加载 . . . "};

struct ImGuiScope {
  ImGuiScope() { ImGui::SetCurrentContext(ctx); }
  ~ImGuiScope() { ImGui::DestroyContext(ctx); }
  ImGuiContext* ctx = ImGui::CreateContext();
};

/// Texts of the shipped content that hold characters beyond Latin (labels in scenes).
std::vector<std::string> contentTexts() {
  std::vector<std::string> out;
  std::filesystem::path root = ZELKAR_CONTENT;
  if (!std::filesystem::exists(root)) return out;
  for (const auto& f : std::filesystem::recursive_directory_iterator(root)) {
    if (!f.is_regular_file() || (f.path().extension() != ".json" && f.path().extension() != ".txt")) continue;
    std::ifstream in(f.path(), std::ios::binary);
    std::string s((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (std::size_t i = 0; i < s.size();)
      if (utf8::next(s, i) >= 0x2E80) {
        out.push_back(s);
        break;
      }
  }
  return out;
}

}  // namespace

TEST(UiFonts, EveryChineseAndLatinTextOfTheGameHasItsGlyphs) {
  ImGuiScope scope;
  UiFonts fonts;
  ASSERT_TRUE(fonts.load()) << "fonts-dejavu-core is needed";
  fonts.request("RACE COMPLETED 1st 2nd 3rd Lap 3/3 Cash: $1000 Café Nürburg — 12:34:56");
  for (const char* t : kChineseTexts) fonts.request(t);
  for (const std::string& t : contentTexts()) fonts.request(t);
  EXPECT_TRUE(fonts.dirty()) << "new Chinese characters need a rebuild";
  ImFontAtlas atlas;
  fonts.build(atlas);
  EXPECT_FALSE(fonts.dirty());
  std::vector<char32_t> missing = fonts.missing();
  std::string list;
  for (char32_t c : missing) list += " U+" + std::to_string(static_cast<unsigned>(c));
  EXPECT_TRUE(missing.empty()) << "no glyph for" << list << " (fonts-droid-fallback is needed)";

  // Only what is used is baked: a character never requested is not in the atlas.
  ASSERT_NE(fonts.pick(28), nullptr);
  EXPECT_EQ(fonts.pick(28)->FindGlyphNoFallback(static_cast<ImWchar>(U'龍')), nullptr);
  EXPECT_NE(fonts.pick(28)->FindGlyphNoFallback(static_cast<ImWchar>(U'淘')), nullptr);
  fonts.request("龍");
  EXPECT_TRUE(fonts.dirty());
}

TEST(UiFonts, TextsDrawWithTheSmallestBakedSizeThatIsLargeEnough) {
  ImGuiScope scope;
  UiFonts fonts;
  ASSERT_TRUE(fonts.load());
  ImFontAtlas atlas;
  fonts.build(atlas);
  EXPECT_EQ(fonts.pick(12)->FontSize, 20.0f);
  EXPECT_EQ(fonts.pick(28)->FontSize, 40.0f);
  EXPECT_EQ(fonts.pick(40)->FontSize, 40.0f);
  EXPECT_EQ(fonts.pick(200)->FontSize, 80.0f);
}
