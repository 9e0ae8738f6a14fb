// The placement behaviours: banner panels and their flags, the broadcast lists, the
// user-agreement rule of the bottom banner, the panel that shows an interstitial at once,
// and the house-ad rotator with its clickable cards.
#include "ads/AdsClickInGameScript.h"
#include "ads/AdsWorld.h"
#include "ads/InGameAdsScript.h"

#include <gtest/gtest.h>

namespace {

using zelkar::AdsPlugin;
using zelkar::MediationSettings;
using zktest::AdsWorld;

// The unit id goes into the path as it is. A slash inside an id would read as one more path step,
// so ids with slashes need AdOverlay::bannerName first.
std::string bannerPath(const std::string& unit) { return "AdOverlay/Banner/" + unit; }

// Each case gets a world of its own with a single panel, checked once while it is enabled and once
// after it is disabled. A single show flag gives opposite states at the two ends, while
// EnableCheck and DisableCheck each set one end, so with both true the banner is up both times.
TEST(BannerPlacements, EachPanelShowsOrHidesItsBannerAsItsFlagsSay) {
  struct Case {
    const char* component;  // the placement, as content
    std::string unit;       // the banner it drives
    bool shownWhileEnabled;
    bool shownAfterDisable;
    // True when the panel puts itself on the facade's broadcast lists while it is enabled.
    // BannerEnableAndDisableScript does not, so broadcasts pass it by.
    bool joinsBroadcasts;
  };
  // The identifiers come from the shipped configuration.
  engine::Assets assets(ZELKAR_CONTENT);
  // This has to run before the table below is built, because each case copies its unit id out of
  // the static settings.
  MediationSettings::load(assets);
  const Case cases[] = {
      {R"({"type": "BannerEnableAndDisableScript", "ShowBanner": true})", MediationSettings::bannerAdUnitId, true,
       false, false},
      {R"({"type": "BannerEnableAndDisableScript", "ShowBanner": false})", MediationSettings::bannerAdUnitId, false,
       true, false},
      {R"({"type": "ExtraBigBannerLeftEnableAndDisableScript", "ShowExtraBigBanner": true})",
       MediationSettings::ExtraBigbannerLeftAdUnitId, true, false, true},
      {R"({"type": "ExtraBigBannerLeftEnableAndDisableScript", "ShowExtraBigBanner": false})",
       MediationSettings::ExtraBigbannerLeftAdUnitId, false, true, true},
      {R"({"type": "ExtraBigBannerRightEnableAndDisableScript", "ShowExtraBigBanner": true})",
       MediationSettings::ExtraBigbannerRightAdUnitId, true, false, true},
      {R"({"type": "BannerGamePlayEnable", "ID": "gameplay", "EnableCheck": true, "DisableCheck": false})", "gameplay",
       true, false, true},
      {R"({"type": "BannerGamePlayEnable", "ID": "gameplay", "EnableCheck": false, "DisableCheck": true})", "gameplay",
       false, true, true},
      {R"({"type": "BannerGamePlayEnable", "ID": "gameplay", "EnableCheck": true, "DisableCheck": true})", "gameplay",
       true, true, true},
      {R"({"type": "extraBigBannerWithIDLeftEnableDisable", "ShowExtraBigBanner": true, "ID": "with-id"})", "with-id",
       true, false, true},
      {R"({"type": "extraBigBannerWithIDRightEnableDisable", "ShowExtraBigBanner": false, "ID": "with-id"})", "with-id",
       false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    AdsWorld w;
    w.loadWithFacade(std::string(R"({"name": "Panel", "components": [)") + c.component + "]}");
    // A banner is visible only once it is both shown and loaded, and loading takes real time.
    // Without this second, the cases that expect a visible banner would fail.
    w.run(1);
    EXPECT_EQ(w.active(bannerPath(c.unit)), c.shownWhileEnabled);
    EXPECT_EQ(w.facade()->broadcastCount(), c.joinsBroadcasts ? 1u : 0u);
    w.scene().find("Panel")->setActive(false);
    w.run(1);
    EXPECT_EQ(w.active(bannerPath(c.unit)), c.shownAfterDisable);
    // Zero is expected in all cases: a panel that joined has to take itself off the lists when it
    // is disabled.
    EXPECT_EQ(w.facade()->broadcastCount(), 0u);
  }
}

TEST(BannerPlacements, BannersSitWhereTheirPlacementPutsThem) {
  struct Case {
    const char* component;
    // Null stands for the configured right-hand extra big banner, whose id is looked up after the
    // world has loaded.
    const char* unit;
    bool top, left;
    float width, height;  // reference units (two per ad unit)
  };
  // The edges listed here are what counts, not the type names: the Left variant with an ID is
  // expected at the right edge and the Right variant with an ID at the left one.
  const Case cases[] = {
      {R"({"type": "BannerGamePlayEnable", "ID": "g", "EnableCheck": true})", "g", false, true, 600, 80},
      {R"({"type": "extraBigBannerWithIDLeftEnableDisable", "ShowExtraBigBanner": true, "ID": "l"})", "l", true, false,
       600, 80},
      {R"({"type": "extraBigBannerWithIDRightEnableDisable", "ShowExtraBigBanner": true, "ID": "r"})", "r", true, true,
       600, 80},
      {R"({"type": "ExtraBigBannerRightEnableAndDisableScript", "ShowExtraBigBanner": true})", nullptr, true, false,
       500, 500},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    AdsWorld w;
    w.loadWithFacade(std::string(R"({"name": "Panel", "components": [)") + c.component + "]}");
    w.run(1);
    std::string unit = c.unit ? c.unit : MediationSettings::ExtraBigbannerRightAdUnitId;
    engine::Object* strip = w.scene().find(bannerPath(unit));
    ASSERT_NE(strip, nullptr);
    // The rectangle holds x, y, width and height in that order, with y growing downwards from the
    // top of the screen.
    engine::Vec4 r = engine::screenRectOf(*strip, w.ui().screenSize);
    EXPECT_FLOAT_EQ(r.z, c.width);
    EXPECT_FLOAT_EQ(r.w, c.height);
    // A top banner is checked by its upper edge and a bottom one by its lower edge. A strip 80
    // high at the bottom has y = 640, and 640 + 80 = 720.
    EXPECT_FLOAT_EQ(c.top ? r.y : r.y + r.w, c.top ? 0 : 720);
    // The same idea sideways: a right-hand banner 500 wide starts at x = 780, and 780 + 500 =
    // 1280.
    EXPECT_FLOAT_EQ(c.left ? r.x : r.x + r.z, c.left ? 0 : 1280);
  }
}

TEST(BannerPlacements, AFullScreenPanelHidesTheListedBannersWhileItIsUp) {
  AdsWorld w;
  w.loadWithFacade(R"(
    {"name": "Left", "components": [{"type": "ExtraBigBannerLeftEnableAndDisableScript", "ShowExtraBigBanner": true}]},
    {"name": "Bottom", "components": [{"type": "BannerEnableAndDisableScript", "ShowBanner": true}]},
    {"name": "Full", "active": false, "components": [{"type": "AdsActivatorDeActovatorScript"}]})");
  w.run(1);
  const std::string left = bannerPath(MediationSettings::ExtraBigbannerLeftAdUnitId);
  const std::string bottom = bannerPath(MediationSettings::bannerAdUnitId);
  // Both banners must be up first, otherwise the check that the left one gets hidden would pass
  // without proving anything.
  ASSERT_TRUE(w.active(left));
  ASSERT_TRUE(w.active(bottom));
  // No frame runs between this call and the checks, so the broadcast has to reach the listed
  // panels from within the activation itself. The same holds for the deactivation below.
  w.scene().find("Full")->setActive(true);
  EXPECT_FALSE(w.active(left));
  EXPECT_TRUE(w.active(bottom));  // the bottom banner's panel is not on the lists
  w.scene().find("Full")->setActive(false);
  EXPECT_TRUE(w.active(left));
}

TEST(BannerPlacements, TheBottomBannerComesWhenThePanelClosesUnlessTheAgreementIsUp) {
  for (bool agreementUp : {true, false}) {
    SCOPED_TRACE(agreementUp ? "agreement up" : "agreement closed");
    AdsWorld w;
    w.loadWithFacade(std::string(R"({"name": "Agreement", "active": )") + (agreementUp ? "true" : "false") + R"(},
      {"name": "Panel", "components": [{"type": "quorin", "useragreement": "Agreement"}]})");
    w.run(1);
    // The network's own records are checked rather than visibility, since a banner that was
    // requested but hidden would look the same on screen.
    EXPECT_TRUE(w.sdk().stats().banners.empty());  // nothing while the panel is up
    w.scene().find("Panel")->setActive(false);
    w.run(1);
    EXPECT_EQ(w.active(bannerPath(MediationSettings::bannerAdUnitId)), !agreementUp);
  }
}

TEST(InterstitialPanel, OpeningItShowsTheModeSelectionAdWithoutTheLoader) {
  AdsWorld w;
  w.loadWithFacade(R"({"name": "Modes", "active": false,
                       "components": [{"type": "InterstitailEnableAndDisableScript"}]})");
  // The loader is fetched before the panel opens so that its image can be watched from the very
  // first frame.
  engine::Object* loader = w.scene().find("AdsPlugin/Loader");
  w.scene().find("Modes")->setActive(true);
  bool loaderSeen = false;
  for (int i = 0; i < 42; ++i) {  // 0.7 s: the load takes 0.5 s, polled every 0.1 s
    w.frames(1);
    // The image is sampled after each frame and the result kept, because a loader that flashed up
    // and went away again would be missed by one check at the end.
    loaderSeen = loaderSeen || loader->getComponent<engine::Image>()->enabled();
  }
  EXPECT_TRUE(w.cardShown());
  EXPECT_FALSE(loaderSeen);
  EXPECT_EQ(w.interstitial(MediationSettings::interOnModeSelection).shows, 1);
  EXPECT_FALSE(w.facade()->check);  // no request/show pairing here
}

TEST(InterstitialPanel, ItsWaitForTheAdStandsStillWhileTheGameIsPaused) {
  AdsWorld w;
  w.loadWithFacade(R"({"name": "Modes", "active": false,
                       "components": [{"type": "InterstitailEnableAndDisableScript"}]})");
  w.engine().time().timeScale = 0;
  w.scene().find("Modes")->setActive(true);
  // The ad loads in real time, so it is ready well within these 3 s. What holds the card back is
  // the panel's polling, which runs on game time.
  w.run(3);
  EXPECT_FALSE(w.cardShown());
  w.engine().time().timeScale = 1;
  // Two polling steps of 0.1 s are enough, as the ad is already loaded.
  w.run(0.2);
  EXPECT_TRUE(w.cardShown());
}

// ---- the house-ad rotator ----

class HouseAdRotator : public ::testing::Test {
 protected:
  // The cards go under an object separate from the rotator, so disabling the rotator leaves the
  // cards themselves active. The first card is already there when the load returns, without a
  // frame having run.
  void SetUp() override {
    w.loadJson(R"({"objects": [
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [{"name": "Cards"}]},
      {"name": "Rotator", "components": [{"type": "InGameAdsScript", "ParentOfAds": "Canvas/Cards",
        "NewPosition": [0, 0, 0],
        "Ads": ["Ads/HouseCardZumro", "Ads/HouseCardPelta", "Ads/HouseCardMorvik"]}]}]})");
  }
  /// The names of the cards up now, bottom to top.
  std::vector<std::string> cards() {
    std::vector<std::string> out;
    // A destroyed card can still be among the children, so it is left out here.
    for (engine::Object* c : w.scene().find("Canvas/Cards")->children())
      if (!c->destroyed()) out.push_back(c->name());
    return out;
  }
  using Names = std::vector<std::string>;
  // GoogleTest builds a new fixture for each test, so each one starts with its own world and with
  // the rotation at zero.
  AdsWorld w;
};

TEST_F(HouseAdRotator, CardsComeAtZeroTenTwentyAndThirtySecondsAndTheFirstGoesAtNine) {
  EXPECT_EQ(cards(), Names{"HouseCardZumro(Clone)"});
  w.run(8.9);
  EXPECT_EQ(cards(), Names{"HouseCardZumro(Clone)"});
  w.run(0.2);  // 9.1 s
  // Only the first card is taken away, which leaves a gap with no card between 9 and 10 seconds.
  EXPECT_EQ(cards(), Names{});
  w.run(0.8);  // 9.9 s
  EXPECT_EQ(cards(), Names{});
  w.run(0.2);  // 10.1 s
  EXPECT_EQ(cards(), Names{"HouseCardPelta(Clone)"});
  w.run(9.8);  // 19.9 s
  EXPECT_EQ(cards().size(), 1u);
  w.run(0.2);  // 20.1 s
  EXPECT_EQ(cards(), (Names{"HouseCardPelta(Clone)", "HouseCardMorvik(Clone)"}));
  w.run(10);  // 30.1 s: round again, laid over the earlier ones, which stay
  EXPECT_EQ(cards(), (Names{"HouseCardPelta(Clone)", "HouseCardMorvik(Clone)", "HouseCardZumro(Clone)"}));
  EXPECT_EQ(w.scene().find("Rotator")->getComponent<zelkar::InGameAdsScript>()->counter, 1);
}

TEST_F(HouseAdRotator, TheRotationCountsGameTimeAndStopsWhenDisabled) {
  w.engine().time().timeScale = 0;
  w.run(15);
  EXPECT_EQ(cards(), Names{"HouseCardZumro(Clone)"});  // paused: not even the removal ran
  w.engine().time().timeScale = 1;
  // Counted from zero game time, 10.1 s passes both the removal at 9 s and the second card at 10
  // s. The 15 paused seconds have added nothing.
  w.run(10.1);
  EXPECT_EQ(cards(), Names{"HouseCardPelta(Clone)"});
  w.scene().find("Rotator")->setActive(false);
  w.run(30);
  // Three more cards would have come in these 30 s. Disabling stops new ones but does not clear
  // the card that is already up.
  EXPECT_EQ(cards(), Names{"HouseCardPelta(Clone)"});
  EXPECT_FALSE(w.scene().find("Rotator")->getComponent<zelkar::InGameAdsScript>()->CallCheck);
}

TEST_F(HouseAdRotator, ACardOpensItsGamesPage) {
  engine::Object* card = w.scene().find("Canvas/Cards/HouseCardZumro(Clone)");
  ASSERT_NE(card, nullptr);
  // The address is read from the card itself, so the test still holds when the card's content gets
  // another one.
  const std::string url = card->getComponent<zelkar::AdsClickInGameScript>()->ClickAds;
  ASSERT_TRUE(w.click("Canvas/Cards/HouseCardZumro(Clone)"));
  EXPECT_EQ(w.device.urlsOpened(), std::vector<std::string>{url});
}

TEST(HouseCards, OnlyWebAddressesOpen) {
  AdsWorld w;
  w.loadJson(R"({"objects": [
    {"name": "Bad", "components": [{"type": "AdsClickInGameScript", "ClickAds": "file:///save.db"}]},
    {"name": "Good", "components": [{"type": "AdsClickInGameScript", "ClickAds": "https://zelkar.example/game"}]}]})");
  // The handlers are called directly because these objects have no canvas or image that a click
  // could land on.
  w.scene().find("Bad")->getComponent<zelkar::AdsClickInGameScript>()->OpenGameOnClick();
  w.scene().find("Good")->getComponent<zelkar::AdsClickInGameScript>()->OpenGameOnClick();
  // Comparing the whole list checks both halves at once: the web address was opened and the file
  // address left no trace.
  EXPECT_EQ(w.device.urlsOpened(), std::vector<std::string>{"https://zelkar.example/game"});
}

}  // namespace
