/*
 * Maps locale strings to language codes and carries out device calls. A locale is split into
 * lower-case parts; Chinese follows a rule of its own, and other languages are looked up in a
 * table that also serves to turn codes back into names. Device calls record what was asked before
 * they reach the backend, and with a null backend the record is still kept. Web addresses are
 * checked before they are passed on.
 */
#include "engine/device/Device.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string_view>

namespace engine {

namespace {

// System language codes, numbered as the common engine's SystemLanguage enumeration
// that the game's language check (codes 6, 40 and 41 are the Chinese ones) was written
// against. 42 is Unknown.
struct LanguageEntry {
  const char* iso;  // ISO 639-1 code, lower case
  int code;
  const char* name;
};
// Codes 26 and 31 appear more than once, for further ISO codes of the same language name. The
// array size must match the number of rows: a spare row would hold a null iso, which
// languageCodeOf must not compare with.
constexpr std::array<LanguageEntry, 43> kLanguages = {{
    {"af", 0, "Afrikaans"},   {"ar", 1, "Arabic"},      {"eu", 2, "Basque"},     {"be", 3, "Belarusian"},
    {"bg", 4, "Bulgarian"},   {"ca", 5, "Catalan"},     {"zh", 6, "Chinese"},    {"cs", 7, "Czech"},
    {"da", 8, "Danish"},      {"nl", 9, "Dutch"},       {"en", 10, "English"},   {"et", 11, "Estonian"},
    {"fo", 12, "Faroese"},    {"fi", 13, "Finnish"},    {"fr", 14, "French"},    {"de", 15, "German"},
    {"el", 16, "Greek"},      {"he", 17, "Hebrew"},     {"hu", 18, "Hungarian"}, {"is", 19, "Icelandic"},
    {"id", 20, "Indonesian"}, {"it", 21, "Italian"},    {"ja", 22, "Japanese"},  {"ko", 23, "Korean"},
    {"lv", 24, "Latvian"},    {"lt", 25, "Lithuanian"}, {"nb", 26, "Norwegian"}, {"pl", 27, "Polish"},
    {"pt", 28, "Portuguese"}, {"ro", 29, "Romanian"},   {"ru", 30, "Russian"},   {"sh", 31, "SerboCroatian"},
    {"sk", 32, "Slovak"},     {"sl", 33, "Slovenian"},  {"es", 34, "Spanish"},   {"sv", 35, "Swedish"},
    {"th", 36, "Thai"},       {"tr", 37, "Turkish"},    {"uk", 38, "Ukrainian"}, {"vi", 39, "Vietnamese"},
    {"no", 26, "Norwegian"},  {"nn", 26, "Norwegian"},  {"hr", 31, "SerboCroatian"},
}};
// These two have no row in the table, because "zh" alone does not tell them apart; chineseCode and
// languageName deal with them directly.
constexpr int kChineseSimplified = 40;
constexpr int kChineseTraditional = 41;
constexpr int kUnknown = 42;

std::string lower(std::string_view s) {
  std::string out(s);
  // The parameter is an unsigned char because tolower is undefined for negative values, which
  // bytes above 127 can be as plain char.
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

/// Splits "zh_TW.UTF-8@euro" / "zh-Hant-HK" into its parts, lower case.
std::vector<std::string> localeParts(const std::string& locale) {
  std::string_view s = locale;
  s = s.substr(0, s.find_first_of(".@"));  // drop the encoding and the modifier
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Start ends up one past the size after the last part, which stops the loop. Empty parts are
  // skipped, so an empty locale gives an empty list. "zh_TW.UTF-8" has been cut to "zh_TW" and
  // gives "zh" and "tw".
  while (start <= s.size()) {
    std::size_t end = s.find_first_of("-_", start);
    if (end == std::string_view::npos) end = s.size();
    if (end > start) parts.push_back(lower(s.substr(start, end - start)));
    start = end + 1;
  }
  return parts;
}

// Part 0 is the language itself, so both loops start at 1. A region not listed here, as in
// "zh-US", also gives the general code 6.
int chineseCode(const std::vector<std::string>& parts) {
  // Script first (zh-Hant-CN is traditional), then the region; plain "zh" is Chinese.
  for (std::size_t i = 1; i < parts.size(); ++i) {
    if (parts[i] == "hans") return kChineseSimplified;
    if (parts[i] == "hant") return kChineseTraditional;
  }
  for (std::size_t i = 1; i < parts.size(); ++i) {
    const std::string& r = parts[i];
    if (r == "cn" || r == "sg" || r == "my") return kChineseSimplified;
    if (r == "tw" || r == "hk" || r == "mo") return kChineseTraditional;
  }
  return 6;
}

}  // namespace

// Outside Chinese only the first part counts: "de_AT.UTF-8" gives 15, just as "de" does.
int Device::languageCodeOf(const std::string& locale) {
  std::vector<std::string> parts = localeParts(locale);
  if (parts.empty() || parts[0] == "c" || parts[0] == "posix") return 10;  // the C locale speaks English
  if (parts[0] == "zh") return chineseCode(parts);
  for (const LanguageEntry& e : kLanguages)
    if (parts[0] == e.iso) return e.code;
  return kUnknown;
}

// Code 42 has no row, so it falls through to "Unknown" like a number outside the table.
const char* Device::languageName(int code) {
  if (code == kChineseSimplified) return "ChineseSimplified";
  if (code == kChineseTraditional) return "ChineseTraditional";
  for (const LanguageEntry& e : kLanguages)
    if (e.code == code) return e.name;
  return "Unknown";
}

std::string Device::localeFromEnvironment() {
  // The order matters: LC_ALL overrides the other two. A variable set to an empty string counts as
  // unset.
  for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
    if (const char* v = std::getenv(var); v && *v) return v;
  return "en";
}

// Case is ignored, so "iPhone" works. On an unknown name out keeps its old value.
bool Device::parsePlatform(const std::string& s, Platform& out) {
  std::string l = lower(s);
  if (l == "desktop") out = Platform::Desktop;
  else if (l == "android") out = Platform::Android;
  else if (l == "iphone") out = Platform::IPhone;
  else return false;
  return true;
}

const char* Device::platformName(Platform p) {
  switch (p) {
    case Platform::Desktop: return "desktop";
    case Platform::Android: return "android";
    case Platform::IPhone: return "iphone";
  }
  // Reached only for a value outside the enumeration.
  return "desktop";
}

void Device::vibrate() {
  ++vibrations_;
  if (backend) backend->vibrate();
}

bool Device::isWebAddress(const std::string& url) {
  // Eight characters cover the longer scheme; substr simply returns less for a shorter address.
  std::string head = lower(std::string_view(url).substr(0, 8));
  std::size_t rest = head.rfind("https://", 0) == 0 ? 8 : head.rfind("http://", 0) == 0 ? 7 : 0;
  if (rest == 0 || url.size() <= rest) return false;
  // Taking unsigned char keeps bytes above 127 from counting as negative and being refused as
  // control characters.
  return std::none_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7F; });
}

bool Device::openUrl(const std::string& url) {
  if (!isWebAddress(url)) {
    // Refused addresses go to a list of their own and never reach the backend.
    refused_.push_back(url);
    spdlog::warn("openUrl: refused '{}' (only http:// and https:// addresses open)", url);
    return false;
  }
  urls_.push_back(url);
  if (backend) backend->openUrl(url);
  return true;
}

void Device::quit() {
  // Only records the request for quitRequested; nothing is shut down here apart from what the
  // backend does.
  quit_ = true;
  if (backend) backend->quit();
}

}  // namespace engine
