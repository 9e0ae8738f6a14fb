// The ad facade: the remote switch, one show per request, reuse of loaded ads, the
// loading overlay and real-time waits while paused, one facade and one banner per unit
// for the whole run, and the request every load carries.
#include "ads/AdsWorld.h"
#include "ads/CP.h"
#include "ads/RemoteConfiguration.h"
#include "race/AdRequests.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using zelkar::AdsPlugin;
using zelkar::MediationSettings;
using zktest::AdsWorld;

// Every placement of the game, each on its own panel, all set to show their ads.
const char* kAllPlacements = R"(
  {"name": "P1", "components": [{"type": "quorin"}]},
  {"name": "P2", "components": [{"type": "BannerEnableAndDisableScript", "ShowBanner": true}]},
  {"name": "P3", "components": [{"type": "ExtraBigBannerLeftEnableAndDisableScript", "ShowExtraBigBanner": true}]},
  {"name": "P4", "components": [{"type": "ExtraBigBannerRightEnableAndDisableScript", "ShowExtraBigBanner": true}]},
  {"name": "P5", "components": [{"type": "BannerGamePlayEnable", "ID": "gameplay-unit", "EnableCheck": true,
                                 "DisableCheck": true}]},
  {"name": "P6", "components": [{"type": "extraBigBannerWithIDLeftEnableDisable", "ShowExtraBigBanner": true,
                                 "ID": "id-left-unit"}]},
  {"name": "P7", "components": [{"type": "extraBigBannerWithIDRightEnableDisable", "ShowExtraBigBanner": true,
                                 "ID": "id-right-unit"}]},
  {"name": "P8", "components": [{"type": "AdsActivatorDeActovatorScript"}]},
  {"name": "P9", "components": [{"type": "InterstitailEnableAndDisableScript"}]},
  {"name": "P10", "components": [{"type": "CP"}]})";

// Needs P1 to P10 in the scene, since the results of find are used unchecked. The facade may be
// missing: its direct calls are then skipped, while the static requests and the placements still
// run, which is what the test without a facade relies on.
void exerciseEveryPlacement(AdsWorld& w) {
  AdsPlugin::selectionInterstitial(w.engine());
  AdsPlugin::modeSelectionInterstitial(w.engine());
  if (AdsPlugin* ads = w.facade()) {
    ads->requestBannerAd();
    ads->showBannerAd();
    ads->hideBannerAd();
    ads->hideExtraBigBannerAdLeft();
    ads->hideAllAds();
    ads->showAllAds();
  }
  w.scene().find("P10")->getComponent<zelkar::CP>()->AD();
  // Switching each object off and on runs both sides of the placement and leaves it active. P10 is
  // not in the loop because its AD() was called above.
  for (int i = 1; i <= 9; ++i) {
    engine::Object* p = w.scene().find("P" + std::to_string(i));
    p->setActive(false);
    p->setActive(true);
  }
  // Three seconds are 180 frames, time for loads and delayed shows to finish, so a count of zero
  // afterwards also rules out late calls.
  w.run(3);
}

// Only a saved 1 counts as on: an absent key, 0 and 2 must all behave alike. The case with 1 is
// the control, because it shows that the same placements do reach the SDK when allowed.
TEST(AdsPlugin, WithTheRemoteSwitchOffNoCallReachesTheSdk) {
  struct Case {
    const char* name;
    std::optional<int> saved;
    bool adsOn;
  };
  for (const Case& c :
       {Case{"absent", std::nullopt, false}, Case{"0", 0, false}, Case{"2", 2, false}, Case{"1", 1, true}}) {
    SCOPED_TRACE(c.name);
    // Passing false keeps the constructor from saving 1, which would otherwise leave no absent
    // case to test.
    AdsWorld w(false);
    // Saved before the scene is built, so placements that act on activation already see the value
    // under test.
    if (c.saved) w.storage.setInt(state::kRemoteConfigCheck, *c.saved);
    w.loadWithFacade(kAllPlacements);
    exerciseEveryPlacement(w);
    if (c.adsOn) {
      EXPECT_GT(w.sdk().stats().calls, 0);
      EXPECT_FALSE(w.sdk().stats().banners.empty());
      EXPECT_TRUE(w.cardShown());
    } else {
      EXPECT_EQ(w.sdk().stats().calls, 0);
      // The overlay's banner parent is expected to exist even with ads off; only its children, one
      // per banner unit, must be missing.
      EXPECT_TRUE(w.scene().find("AdOverlay/Banner")->children().empty());
      EXPECT_FALSE(w.cardShown());
    }
  }
}

// The switch is on here, as AdsWorld turns it on by default, so the missing facade alone must
// account for the zero calls.
TEST(AdsPlugin, WithoutAFacadePlacementsDoNothing) {
  AdsWorld w;
  // The placement text is a bare comma-separated list, so it has to be wrapped in an object list
  // here. loadWithFacade does that itself and would also add the facade.
  w.loadJson(std::string(R"({"objects": [)") + kAllPlacements + "]}");
  exerciseEveryPlacement(w);
  EXPECT_EQ(w.facade(), nullptr);
  EXPECT_EQ(w.sdk().stats().calls, 0);
}

// The flag check acts as a ticket: a request sets it and a show spends it. The second show finds
// it already false and starts nothing, so the count ends at 1 rather than 2.
TEST(AdsPlugin, TwoShowsAfterOneRequestShowOnce) {
  AdsWorld w;
  w.loadWithFacade();
  AdsPlugin& ads = *w.facade();
  const std::string unit = MediationSettings::interOnSelectionAdUnitId;
  ads.requestInterstitialPreLoadAd(unit);
  EXPECT_TRUE(ads.check);
  ads.showInterstitialPreLoadAd(unit);
  // No frame has run since the show was asked for, so the ticket is spent by the call itself and
  // not when the card appears.
  EXPECT_FALSE(ads.check);
  ads.showInterstitialPreLoadAd(unit);
  w.run(3);
  EXPECT_EQ(w.interstitial(unit).shows, 1);
  ASSERT_TRUE(w.click("AdOverlay/Card/Close"));
  // A show with no request since the last show does nothing either.
  ads.showInterstitialPreLoadAd(unit);
  // The wait matters, because a wrongly accepted show would bring up its card only after a delay.
  w.run(3);
  EXPECT_FALSE(w.cardShown());
  EXPECT_EQ(w.interstitial(unit).shows, 1);
}

// There is one flag for the whole facade, neither a counter nor a flag per unit. Requests for a
// and b both set it, the show of a clears it, and b stays loaded but cannot show until something
// is requested again.
TEST(AdsPlugin, OneRequestPaysForOneShowWhicheverUnitItNames) {
  AdsWorld w;
  w.loadWithFacade();
  AdsPlugin& ads = *w.facade();
  const std::string a = MediationSettings::interOnSelectionAdUnitId;
  const std::string b = MediationSettings::interOnModeSelection;
  ads.requestInterstitialPreLoadAd(a);
  ads.requestInterstitialPreLoadAd(b);
  w.run(1);  // both loaded
  ads.showInterstitialPreLoadAd(a);
  w.run(2);
  ASSERT_TRUE(w.click("AdOverlay/Card/Close"));
  ads.showInterstitialPreLoadAd(b);  // the pending request was used by the show of a
  w.run(2);
  EXPECT_FALSE(w.cardShown());
  EXPECT_EQ(w.interstitial(b).shows, 0);
  ads.requestInterstitialPreLoadAd(b);  // still loaded: reused, and the show may run
  ads.showInterstitialPreLoadAd(b);
  w.run(2);
  EXPECT_TRUE(w.cardShown());
  EXPECT_EQ(w.interstitial(b).shows, 1);
  // Two requests named b, yet there was one load: the second found the ad still waiting and only
  // renewed the permission to show.
  EXPECT_EQ(w.interstitial(b).loads, 1);
}

TEST(AdsPlugin, AnAlreadyLoadedUnitIsNotLoadedAgain) {
  AdsWorld w;
  w.loadWithFacade();
  AdsPlugin& ads = *w.facade();
  const std::string unit = MediationSettings::interOnSelectionAdUnitId;
  ads.requestInterstitialPreLoadAd(unit);
  // One second lets the load finish first, so the two requests below meet a loaded ad and not one
  // still on its way.
  w.run(1);
  ads.requestInterstitialPreLoadAd(unit);
  ads.requestInterstitialPreLoadAd(unit);
  EXPECT_EQ(w.interstitial(unit).created, 1);
  EXPECT_EQ(w.interstitial(unit).loads, 1);
  // Once shown the ad is used up: the next request replaces it with a new one.
  ads.showInterstitialPreLoadAd(unit);
  w.run(3);
  ASSERT_TRUE(w.click("AdOverlay/Card/Close"));
  ads.requestInterstitialPreLoadAd(unit);
  // Read without running a frame, so the replacement happens inside the request: the used ad is
  // destroyed and a second one is created and starts loading, giving 2 created, 2 loads and 1
  // destroyed.
  EXPECT_EQ(w.interstitial(unit).created, 2);
  EXPECT_EQ(w.interstitial(unit).loads, 2);
  EXPECT_EQ(w.interstitial(unit).destroyed, 1);
}

// With the time scale at 0 a wait on game time would never end, so the poll for the load and the
// one-second pause must both follow real time. The test notes the first frame on which the loader
// and then the card are seen, and compares the gaps.
TEST(AdsPlugin, AnInterstitialRequestedWhilePausedShowsOneSecondAfterTheLoader) {
  AdsWorld w;
  w.loadWithFacade();
  w.engine().time().timeScale = 0;
  engine::Object* loader = w.scene().find("AdsPlugin/Loader");
  ASSERT_NE(loader, nullptr);
  // Both parts must be on, the image component and the first child object; either one alone does
  // not count as a shown loader.
  auto loaderShown = [&] {
    return loader->getComponent<engine::Image>()->enabled() && loader->children().front()->activeSelf();
  };
  EXPECT_FALSE(loaderShown());
  AdsPlugin::selectionInterstitial(w.engine());
  double loaderAt = -1, cardAt = -1;
  bool loaderWithCard = false;
  // The loop ends on the first frame with the card, or after 300 frames, which is five seconds, so
  // a card that never comes fails the test instead of hanging it. The value -1 means not seen yet.
  for (int i = 0; i < 5 * 60 && cardAt < 0; ++i) {
    w.frames(1);
    double now = w.engine().time().realtimeSinceStartup;
    if (loaderAt < 0 && loaderShown()) loaderAt = now;
    if (w.cardShown()) {
      cardAt = now;
      loaderWithCard = loaderShown();
    }
  }
  // These stop the test while a time is still -1, before the differences below could be worked out
  // from it.
  ASSERT_GE(loaderAt, 0);
  ASSERT_GE(cardAt, 0);
  // The loader comes once the ad has loaded (polled every 0.1 s of real time) ...
  EXPECT_NEAR(loaderAt, w.sdk().config().loadDelaySeconds, 0.1 + 1.0 / 60);
  // ... and the ad one second after it, with the loader gone.
  EXPECT_NEAR(cardAt - loaderAt, 1.0, 1.0 / 60 + 1e-6);
  EXPECT_FALSE(loaderWithCard);
  // The game clock has not moved at all, which proves that none of the waiting used it, and the
  // time scale is still 0 after the show.
  EXPECT_EQ(w.engine().time().time, 0.0);
  EXPECT_EQ(w.engine().time().timeScale, 0.0f);
}

TEST(AdsPlugin, AnAdThatLoadsLateIsShownWhenItArrives) {
  AdsWorld w;
  w.sdk().config().loadDelaySeconds = 20;
  w.loadWithFacade();
  AdsPlugin::selectionInterstitial(w.engine());
  // At 20.5 seconds the ad has loaded, but the loader's second is still running. The card is due
  // by about 21.1 seconds, counting the 0.1 second poll, and the next run goes on to 21.6.
  w.run(20.5);
  EXPECT_FALSE(w.cardShown());
  w.run(1.1);
  EXPECT_TRUE(w.cardShown());
}

TEST(AdsPlugin, AFailedLoadIsReplacedByTheNextRequest) {
  AdsWorld w;
  w.loadWithFacade();
  const std::string unit = MediationSettings::interOnSelectionAdUnitId;
  // The failure hits the first load only; the load started by the second request goes through.
  w.sdk().injectLoadFailure(unit, "No fill", 1);
  AdsPlugin::selectionInterstitial(w.engine());
  w.run(5);
  EXPECT_FALSE(w.cardShown());
  EXPECT_EQ(w.interstitial(unit).failed, 1);
  AdsPlugin::selectionInterstitial(w.engine());
  w.run(2);
  EXPECT_TRUE(w.cardShown());
  // The failed ad is not tried again but replaced, hence two created. A single show means the
  // first request did not wake up and show an ad of its own later.
  EXPECT_EQ(w.interstitial(unit).created, 2);
  EXPECT_EQ(w.interstitial(unit).shows, 1);
}

TEST(AdsPlugin, TheFacadeSurvivesSceneLoadsAndASecondOneDestroysItself) {
  AdsWorld w;
  w.loadWithFacade();
  w.frames(1);
  AdsPlugin* first = w.facade();
  ASSERT_NE(first, nullptr);
  // Living in the persistent scene is what keeps the pointer first valid when the next load
  // replaces the ordinary scene.
  EXPECT_EQ(&first->object().scene(), &w.engine().persistentScene());
  first->requestBannerAd();
  w.loadWithFacade();  // the menu scene again, with its own facade
  // The second facade gets a frame to remove itself before the survivors are counted.
  w.frames(1);
  std::vector<AdsPlugin*> all;
  w.scene().findObjectsOfType(all, true);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0], first);
  EXPECT_EQ(w.facade(), first);
  // Its banners went along: the bottom banner is still the one created before.
  first->requestBannerAd();
  EXPECT_EQ(w.sdk().stats().banners.at(MediationSettings::bannerAdUnitId).created, 1);
}

TEST(AdsPlugin, EveryRequestNamesTheTestDevicesTheGameKeywordAndConsent) {
  for (bool consent : {false, true}) {
    SCOPED_TRACE(consent ? "consent" : "no consent");
    AdsWorld w;
    w.loadWithFacade();
    // Consent is static and outlives each AdsWorld, so it is put back straight after the request,
    // before an assertion can leave the test early. The request must therefore carry the value it
    // had when it was made: "npa" is "0" with consent and "1" without.
    MediationSettings::userConsent = consent;
    w.facade()->requestInterstitialPreLoadAd(MediationSettings::interOnSelectionAdUnitId);
    MediationSettings::userConsent = false;
    const engine::AdRequest* r = w.sdk().lastRequest(MediationSettings::interOnSelectionAdUnitId);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->testDevices,
              (std::vector<std::string>{engine::AdRequest::kTestDeviceSimulator, MediationSettings::testDeviceId}));
    // Guards the comparison above, which would also pass if the device id were empty on both
    // sides.
    EXPECT_FALSE(MediationSettings::testDeviceId.empty());
    EXPECT_EQ(r->keywords, std::vector<std::string>{"game"});
    EXPECT_EQ(r->extras.at("npa"), consent ? "0" : "1");
  }
}

// Three rounds of request and show must leave one banner created and loaded once. It sits under
// the overlay as a child named after its unit id, which is how the test finds it.
TEST(AdsPlugin, OneBannerPerUnitForTheWholeRun) {
  AdsWorld w;
  w.loadWithFacade();
  AdsPlugin& ads = *w.facade();
  for (int i = 0; i < 3; ++i) {
    ads.requestExtraBigBannerAdLeft();
    ads.showExtraBigBannerAdLeft();
  }
  w.run(1);
  const auto& s = w.sdk().stats().banners.at(MediationSettings::ExtraBigbannerLeftAdUnitId);
  EXPECT_EQ(s.created, 1);
  EXPECT_EQ(s.loads, 1);
  EXPECT_TRUE(w.active("AdOverlay/Banner/" + MediationSettings::ExtraBigbannerLeftAdUnitId));
  ads.hideExtraBigBannerAdLeft();
  // active() is also false for an object that does not exist, so this shows the banner is off
  // screen, not that it is kept.
  EXPECT_FALSE(w.active("AdOverlay/Banner/" + MediationSettings::ExtraBigbannerLeftAdUnitId));
}

// ---- the remote switch's source ----

TEST(RemoteConfiguration, AFetchSwitchesAdsOnOrLeavesTheSavedSwitch) {
  // An empty after means the key must not exist at all, which differs from a saved 0. A successful
  // fetch writes 1 even over a 0, while a failed or throttled one leaves the old value, be it 0 or
  // 1.
  struct Case {
    const char* name;
    std::optional<int> saved;
    std::optional<engine::FetchStatus> forced;  // none: the fetch succeeds
    bool available;
    std::optional<int> after;
  };
  const Case cases[] = {
      {"first run, fetch succeeds", std::nullopt, std::nullopt, true, 1},
      {"saved 0, fetch succeeds", 0, std::nullopt, true, 1},
      {"saved 0, fetch fails", 0, engine::FetchStatus::Failure, true, 0},
      {"saved 1, fetch throttled", 1, engine::FetchStatus::Throttled, true, 1},
      {"service unavailable", std::nullopt, std::nullopt, false, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AdsWorld w(false);
    if (c.saved) w.storage.setInt(state::kRemoteConfigCheck, *c.saved);
    // The outcome is arranged before the scene loads, so the fetch started by the component
    // already meets it.
    if (c.forced) w.remote().failFetches(*c.forced);
    w.remote().setAvailable(c.available);
    w.loadWithFacade(R"({"name": "Remote", "components": [{"type": "RemoteConfiguration"}]})");
    w.run(3);
    if (c.after)
      EXPECT_EQ(w.storage.getInt(state::kRemoteConfigCheck, -1), *c.after);
    else
      EXPECT_FALSE(w.storage.hasKey(state::kRemoteConfigCheck));
  }
}

TEST(RemoteConfiguration, AdsComeOnFromTheMomentTheFetchLands) {
  AdsWorld w(false);
  w.loadWithFacade(R"({"name": "Remote", "components": [{"type": "RemoteConfiguration"}]})");
  w.frames(1);
  AdsPlugin::selectionInterstitial(w.engine());
  // One frame in, the fetch has not landed and nothing is saved, so this request is dropped. The
  // same call works further down with the same facade and no new scene, so the switch is read per
  // request and not once at start.
  EXPECT_EQ(w.sdk().stats().calls, 0);
  w.run(w.remote().fetchDelaySeconds + 0.1);
  ASSERT_EQ(w.storage.getInt(state::kRemoteConfigCheck), 1);
  AdsPlugin::selectionInterstitial(w.engine());
  w.run(2);
  EXPECT_TRUE(w.cardShown());
}

TEST(AdsPlugin, TheRaceAsksThroughTheSameFacade) {
  AdsWorld w;
  w.loadWithFacade();
  w.engine().time().timeScale = 0;  // the race's pause panel stops the clock first
  // This enters through the function from the race's header instead of the facade's static call.
  // The show must still be counted under the selection unit, and it must come while game time
  // stands still.
  zelkar::requestSelectionInterstitial(w.engine());
  w.run(2);
  EXPECT_TRUE(w.cardShown());
  EXPECT_EQ(w.interstitial(MediationSettings::interOnSelectionAdUnitId).shows, 1);
}

}  // namespace
