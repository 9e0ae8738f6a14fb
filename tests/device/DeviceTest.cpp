// Device services: languages from locales, links, platform names, what was asked for.
#include "engine/device/Device.h"
#include "engine/input/Input.h"

#include <gtest/gtest.h>

using namespace engine;

// A bare "zh" keeps the general code 6, while a region or script picks 40 or 41. The script
// outranks the region: "zh-Hant-CN" gives 41 although "zh-CN" gives 40. An encoding suffix such as
// ".UTF-8" changes nothing. "C", "POSIX" and an empty locale count as English (10), whereas an
// unknown language such as "xx" gets 42.
TEST(Device, LocalesMapToTheGamesLanguageCodes) {
  struct Case {
    const char* locale;
    int code;
  } cases[] = {
      {"zh", 6},          {"zh-CN", 40},      {"zh-Hans", 40},     {"zh_CN.UTF-8", 40}, {"zh-SG", 40},
      {"zh-TW", 41},      {"zh-HK", 41},      {"zh-Hant", 41},     {"zh_TW.UTF-8", 41}, {"zh-Hant-CN", 41},
      {"en", 10},         {"en_US.UTF-8", 10}, {"en-GB", 10},      {"C", 10},           {"POSIX", 10},
      {"C.UTF-8", 10},    {"de_DE.UTF-8", 15}, {"fr", 14},         {"ja_JP", 22},       {"ko", 23},
      {"ru_RU", 30},      {"pt-BR", 28},       {"es", 34},         {"xx", 42},          {"", 10},
  };
  for (const Case& c : cases) EXPECT_EQ(Device::languageCodeOf(c.locale), c.code) << c.locale;
  EXPECT_STREQ(Device::languageName(6), "Chinese");
  EXPECT_STREQ(Device::languageName(40), "ChineseSimplified");
  EXPECT_STREQ(Device::languageName(41), "ChineseTraditional");
  EXPECT_STREQ(Device::languageName(10), "English");
}

// The scheme must be http or https in either letter case, something must follow it, and a space or
// line break anywhere refuses the whole address. Each address ends up in exactly one of the two
// lists: here 3 opened and 8 refused.
TEST(Device, OnlyWebAddressesOpen) {
  struct Case {
    const char* url;
    bool opens;
  } cases[] = {
      {"https://play.example.com/store/apps/details?id=com.example.boats", true},
      {"http://example.com", true},
      {"HTTPS://EXAMPLE.COM", true},
      {"https://", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"market://details?id=x", false},
      {"https://example.com/a b", false},
      {"https://example.com/\n--flag", false},
      {"ftp://example.com", false},
      {"", false},
  };
  Device d;
  int opened = 0, refused = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(d.openUrl(c.url), c.opens) << c.url;
    (c.opens ? opened : refused)++;
  }
  // This has to stop the test on a mismatch, because the next line indexes the first entry.
  ASSERT_EQ(d.urlsOpened().size(), std::size_t(opened));
  EXPECT_EQ(d.urlsOpened()[0], cases[0].url);
  EXPECT_EQ(d.urlsRefused().size(), std::size_t(refused));
}

// Parsing ignores letter case, but accepts no alias: "iphone" is known and "ios" is not. The rows
// that fail expect p to hold Desktop, the value it starts with.
TEST(Device, PlatformNamesParseBothWays) {
  struct Case {
    const char* name;
    bool ok;
    Platform p;
  } cases[] = {{"desktop", true, Platform::Desktop}, {"android", true, Platform::Android},
               {"iphone", true, Platform::IPhone},   {"Android", true, Platform::Android},
               {"ios", false, Platform::Desktop},    {"", false, Platform::Desktop}};
  for (const Case& c : cases) {
    Platform p = Platform::Desktop;
    EXPECT_EQ(Device::parsePlatform(c.name, p), c.ok) << c.name;
    EXPECT_EQ(p, c.p) << c.name;
    if (c.ok) {
      Platform back = Platform::Desktop;
      // The round trip goes through the name that platformName gives, not the row's spelling, so
      // "Android" also proves that the printed name parses back to the same platform.
      EXPECT_TRUE(Device::parsePlatform(Device::platformName(p), back));
      EXPECT_EQ(back, p);
    }
  }
}

namespace {
// Stands in for the real platform calls and only counts them, so quit() can be tested without
// ending the test process.
struct RecordingBackend : DeviceBackend {
  int rumbles = 0, quits = 0;
  std::vector<std::string> urls;
  void vibrate() override { ++rumbles; }
  void openUrl(const std::string& url) override { urls.push_back(url); }
  void quit() override { ++quits; }
};
}  // namespace

// Device keeps its own record whether or not a backend is attached; the backend sees only calls
// made after it was set. Two vibrations are therefore recorded, but one reaches it.
TEST(Device, CallsAreRecordedAndReachTheBackend) {
  Device d;
  RecordingBackend real;
  d.vibrate();  // headless: recorded only
  d.backend = &real;
  d.vibrate();
  d.openUrl("https://example.com/privacy");
  // A refused address stops inside Device, so the backend's list still holds only the https one.
  d.openUrl("file:///tmp/x");
  EXPECT_EQ(d.vibrations(), 2);
  EXPECT_EQ(real.rumbles, 1);
  EXPECT_EQ(real.urls, (std::vector<std::string>{"https://example.com/privacy"}));
  EXPECT_FALSE(d.quitRequested());
  d.quit();
  EXPECT_TRUE(d.quitRequested());
  EXPECT_EQ(real.quits, 1);

  EXPECT_FALSE(d.busyIndicatorShown());
  // The style is set before the indicator starts and must still read back unchanged while it is
  // shown.
  d.setBusyIndicatorStyle(Device::IndicatorStyle::LargeInverted);
  d.startBusyIndicator();
  EXPECT_TRUE(d.busyIndicatorShown());
  EXPECT_EQ(d.busyIndicatorStyle(), Device::IndicatorStyle::LargeInverted);
  d.stopBusyIndicator();
  EXPECT_FALSE(d.busyIndicatorShown());
}

// Input holds two kinds of state: what lasts until it is changed, such as held actions and the
// pointer position, and what belongs to one frame, such as press edges, typed text, backspaces,
// pointer events and the pointer delta.
TEST(Input, ActionsKeepHeldStateAndFrameEdges) {
  Input in;
  in.setAction(Action::Gas, true);
  EXPECT_TRUE(in.held(Action::Gas));
  EXPECT_TRUE(in.pressedThisFrame(Action::Gas));
  in.setAction(Action::Back, true);
  EXPECT_TRUE(in.backKeyDown());
  in.typedText = "a";
  in.backspaces = 2;
  in.pushPointer({PointerEvent::Phase::Move, 0, {10, 20}, {3, 4}});
  EXPECT_EQ(in.pointerDelta, Vec2(3, 4));

  // Starting a frame clears only the second kind. Back is still held here, yet backKeyDown() turns
  // false because it reports the press and not the hold.
  in.beginFrame();
  EXPECT_TRUE(in.held(Action::Gas)) << "a held key stays held";
  EXPECT_FALSE(in.pressedThisFrame(Action::Gas));
  EXPECT_FALSE(in.backKeyDown());
  EXPECT_TRUE(in.typedText.empty());
  EXPECT_EQ(in.backspaces, 0);
  EXPECT_TRUE(in.pointerEvents.empty());
  EXPECT_EQ(in.pointerDelta, Vec2(0, 0));
  EXPECT_EQ(in.pointerPosition, Vec2(10, 20));

  in.setAction(Action::Gas, true);  // still down: no new press
  EXPECT_FALSE(in.pressedThisFrame(Action::Gas));
  in.setAction(Action::Gas, false);
  EXPECT_FALSE(in.held(Action::Gas));
}
