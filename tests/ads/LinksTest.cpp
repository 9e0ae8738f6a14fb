// External links through the menu's buttons: share links per platform (with the click
// sound on every platform), the store, developer, rating, privacy and promotion pages
// (silent, every platform), and only http or https addresses ever reaching the device.
#include "ads/AdsWorld.h"
#include "ads/CP.h"
#include "ads/Links.h"
#include "ads/agreement.h"
#include "menu/MainMenuBoatVavarir.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using zelkar::Links;
using zelkar::LinkSettings;
using zelkar::MainMenuBoatVavarir;
using zktest::AdsWorld;

// One object carries the audio source, the menu and CP, so every button shares one device log and
// one sound log. Tests may call visitMenu again to start over with empty logs; the helpers always
// read the current world.
class MenuLinks : public ::testing::Test {
 protected:
  void SetUp() override { visitMenu(engine::Platform::Desktop); }

  // Replaces the whole world, so menu, anything found in the old scene and references from
  // opened() are no longer valid afterwards. The platform is set before the menu is built.
  void visitMenu(engine::Platform platform) {
    w = std::make_unique<AdsWorld>();
    w->device.setPlatform(platform);
    w->storage.setString(state::kSoundStatus, "True");
    w->loadJson(R"({"objects": [{"name": "Menu", "components": [
      {"type": "AudioSource"}, {"type": "MainMenuBoatVavarir"}, {"type": "CP"}]}]})");
    w->frames(1);
    menu = w->scene().find("Menu")->getComponent<MainMenuBoatVavarir>();
    // The scene text names no clip, so one is supplied by hand; its path is what the sound log
    // later reports as the clip.
    menu->btn_click = std::make_shared<engine::AudioClip>();
    menu->btn_click->path = "sounds/click";
  }
  // Calls the method by its registered name, so a button whose name is not registered fails here.
  // The assertion only leaves this helper; the calling test carries on.
  void press(const char* op) { ASSERT_TRUE(engine::Registry::call(*menu, engine::OpName(op))) << op; }
  // Expected addresses are built from the same settings the menu uses. The tests thus check how
  // addresses are put together, not the configured values.
  const LinkSettings& s() { return Links::settings(w->engine().assets()); }
  std::string store(const std::string& package) { return s().storeHost + "/store/apps/details?id=" + package; }
  const std::vector<std::string>& opened() { return w->device.urlsOpened(); }
  // Counts the sounds since the world was built, so a test that stays in one world has to compare
  // with an earlier count.
  int clicks() { return static_cast<int>(w->audio.oneShots().size()); }

  std::unique_ptr<AdsWorld> w;
  MainMenuBoatVavarir* menu = nullptr;
};

// Android shares the game's store page, the iPhone link ends with nothing after the last equals
// sign, and the desktop opens nothing. The click is expected in all nine cases.
TEST_F(MenuLinks, ShareLinksFollowThePlatformAndAlwaysClick) {
  struct Case {
    const char* op;
    engine::Platform platform;
    // A function and not a string, because the table is built before the loop replaces the world.
    // Called after visitMenu, it reads the settings of the world under test.
    std::function<std::string()> expected;  // empty: nothing opens
  };
  const Case cases[] = {
      {"FBBtn_Click", engine::Platform::Android,
       [&] { return s().facebookHost + "/sharer/sharer.php?u=" + store(s().gamePackage); }},
      {"FBBtn_Click", engine::Platform::IPhone, [&] { return s().facebookHost + "/sharer/sharer.php?u="; }},
      {"FBBtn_Click", engine::Platform::Desktop, [] { return std::string(); }},
      {"g_plusBtn_Click", engine::Platform::Android,
       [&] { return s().googlePlusHost + "/share?url=" + store(s().gamePackage); }},
      {"g_plusBtn_Click", engine::Platform::IPhone, [&] { return s().googlePlusHost + "/share?url="; }},
      {"g_plusBtn_Click", engine::Platform::Desktop, [] { return std::string(); }},
      {"TwitterBtn_Click", engine::Platform::Android,
       [&] { return s().twitterHost + "/share?text=Zelkar%20boat%20game&url=" + store(s().gamePackage); }},
      // The iPhone text keeps its trailing blank, carried as %20.
      {"TwitterBtn_Click", engine::Platform::IPhone,
       [&] { return s().twitterHost + "/share?text=Zelkar%20boat%20game%20&url="; }},
      {"TwitterBtn_Click", engine::Platform::Desktop, [] { return std::string(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.op) + " on " + engine::Device::platformName(c.platform));
    visitMenu(c.platform);
    press(c.op);
    std::string expected = c.expected();
    if (expected.empty())
      EXPECT_TRUE(opened().empty());
    else
      EXPECT_EQ(opened(), std::vector<std::string>{expected});
    // Nothing was turned down by the device either, so the desktop's empty list means that no
    // address was handed over at all.
    EXPECT_TRUE(w->device.urlsRefused().empty());
    // Must stop the test on failure, since the lines below read the first entry.
    ASSERT_EQ(clicks(), 1);  // the click, on every platform
    EXPECT_EQ(w->audio.oneShots()[0].volume, 1.0f);
    EXPECT_EQ(w->audio.oneShots()[0].clip, "sounds/click");
  }
}

// Three buttons give three clicks for "True" and none for "False" or lower-case "true". The
// setting is changed after the menu is built because normaliseSettingsAtMenuStart would turn
// "true" into "True"; it must therefore be read at each press.
TEST_F(MenuLinks, SharingOnADesktopOpensNothingButClicksWhenSoundIsOn) {
  for (const char* sound : {"True", "False", "true"}) {
    SCOPED_TRACE(sound);
    int before = clicks();
    w->storage.setString(state::kSoundStatus, sound);
    press("FBBtn_Click");
    press("g_plusBtn_Click");
    press("TwitterBtn_Click");
    EXPECT_TRUE(opened().empty());
    EXPECT_EQ(clicks() - before, std::string(sound) == "True" ? 3 : 0);
  }
}

TEST_F(MenuLinks, StoreDeveloperRatingPrivacyAndPromotionPagesOpenAtOnceAndSilently) {
  struct Case {
    const char* name;
    std::function<void()> pressIt;
    std::function<std::string()> expected;
  };
  // Looks the component up on each call, because visitMenu destroys the scene that an earlier
  // pointer would belong to.
  auto cp = [&] { return w->scene().find("Menu")->getComponent<zelkar::CP>(); };
  const Case cases[] = {
      {"RateUs", [&] { press("RateUs"); }, [&] { return store(s().ratePackage) + "&hl=en"; }},
      {"MoreGame", [&] { press("MoreGame"); },
       [&] { return s().storeHost + "/store/apps/developer?id=" + s().developerName + "&hl=en"; }},
      {"privacy", [&] { press("privacy"); }, [&] { return s().privacyUrl; }},
      {"gameurl", [&] { press("gameurl"); }, [&] { return store(s().furtherGamePackage) + "&hl=en"; }},
      {"ZUMRO", [&] { cp()->ZUMRO(); }, [&] { return store(s().promotedPackages.at(0)) + "&hl=en"; }},
      {"PELTA", [&] { cp()->PELTA(); }, [&] { return store(s().promotedPackages.at(1)) + "&hl=en"; }},
      {"MORVIK", [&] { cp()->MORVIK(); }, [&] { return store(s().promotedPackages.at(2)) + "&hl=en"; }},
  };
  for (engine::Platform p : {engine::Platform::Desktop, engine::Platform::Android, engine::Platform::IPhone}) {
    visitMenu(p);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " on " + engine::Device::platformName(p));
      // The seven buttons share one world per platform, so the list keeps growing and each press
      // must add exactly one address. The assertion below also keeps back() from being called on
      // an empty list.
      std::size_t before = opened().size();
      c.pressIt();
      ASSERT_EQ(opened().size(), before + 1);
      EXPECT_EQ(opened().back(), c.expected());
    }
    // Checked once after all seven presses, as the world was new at the start of this platform's
    // round.
    EXPECT_EQ(clicks(), 0);  // sound is on, yet none of these clicks
  }
}

TEST_F(MenuLinks, OnlyHttpAndHttpsAddressesAreEverOpened) {
  struct Case {
    const char* url;
    bool opens;
  };
  for (const Case& c : {Case{"https://zelkar.example/a", true}, Case{"http://zelkar.example/b", true},
                        Case{"market://details?id=com.zelkar.boatracing", false}, Case{"javascript:alert(1)", false},
                        Case{"file:///etc/hosts", false}, Case{"https://", false}, Case{"", false}}) {
    SCOPED_TRACE(c.url);
    std::size_t before = opened().size();
    EXPECT_EQ(Links::open(w->engine(), c.url), c.opens);
    EXPECT_EQ(opened().size(), before + (c.opens ? 1 : 0));
  }
  EXPECT_TRUE(w->device.urlsRefused().empty());  // stopped before they reached the device
}

// The other tests take the settings as given; this one checks the values themselves. Hosts must
// already include their scheme, and three promoted packages are needed because the buttons above
// use positions 0 to 2.
TEST_F(MenuLinks, TheShippedLinksAreWebAddresses) {
  std::vector<std::string> all = {store(s().gamePackage), s().privacyUrl, s().facebookHost + "/x",
                                  s().googlePlusHost + "/x", s().twitterHost + "/x"};
  for (const std::string& url : all) EXPECT_TRUE(engine::Device::isWebAddress(url)) << url;
  EXPECT_EQ(s().promotedPackages.size(), 3u);
}

TEST(CrossPromotion, TheAdButtonShowsTheSelectionInterstitial) {
  AdsWorld w;
  w.loadWithFacade(R"({"name": "Promo", "components": [{"type": "CP"}]})");
  // Called before any frame has run, so the facade must be reachable as soon as the scene is
  // activated. Two seconds then cover the load and the loader's one-second wait.
  w.scene().find("Promo")->getComponent<zelkar::CP>()->AD();
  w.run(2);
  EXPECT_TRUE(w.cardShown());
  EXPECT_EQ(w.interstitial(zelkar::MediationSettings::interOnSelectionAdUnitId).shows, 1);
}

// The dialog is linked by object name and is separate from the object that closes it. No frame
// runs before the checks, so hiding must take effect within close() itself.
TEST(UserAgreement, CloseHidesTheDialogAndNothingElse) {
  AdsWorld w;
  w.loadJson(R"({"objects": [{"name": "Dialog"}, {"name": "Other"},
    {"name": "Closer", "components": [{"type": "agreement", "dialog": "Dialog"}]}]})");
  w.scene().find("Closer")->getComponent<zelkar::agreement>()->close();
  EXPECT_FALSE(w.active("Dialog"));
  EXPECT_TRUE(w.active("Other"));
  EXPECT_TRUE(w.active("Closer"));
}

}  // namespace
