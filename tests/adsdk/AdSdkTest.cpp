// The simulated ad network on its own: loads in real time, events only from the pump,
// injected failures, the frequency cap, the card and its buttons, banners, the overlay
// across scene loads, and the remote configuration's fetch.
#include "ads/AdsWorld.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

using zktest::AdsWorld;

TEST(AdSdk, LoadsTakeRealTimeAndFinishWhileTheGameIsPaused) {
  AdsWorld w;
  // With game time frozen, progress in the load can only come from real time.
  w.engine().time().timeScale = 0;
  auto ad = w.sdk().createInterstitial("unit-a");
  int loaded = 0;
  ad->OnAdLoaded.add([&] { ++loaded; });
  ad->loadAd(engine::AdRequest{});
  const double delay = w.sdk().config().loadDelaySeconds;
  // The checks lie 0.05 s either side of the delay, for example at 0.45 and 0.55 s for a delay of
  // 0.5 s. A much shorter delay would leave no room for the first one.
  ASSERT_GT(delay, 0.1);
  w.run(delay - 0.05);
  EXPECT_FALSE(ad->isLoaded());
  EXPECT_EQ(loaded, 0);
  w.run(0.1);
  EXPECT_TRUE(ad->isLoaded());
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(w.engine().time().time, 0.0);  // game time stood still all along
}

TEST(AdSdk, EventsNeverRunInsideTheCallThatCausedThem) {
  AdsWorld w;
  // Even a load without any delay must wait for the next frame to report, which rules out a
  // handler running while its caller is still inside loadAd.
  w.sdk().config().loadDelaySeconds = 0;
  auto ad = w.sdk().createInterstitial("unit-a");
  std::vector<std::string> seen;
  ad->OnAdLoaded.add([&] { seen.push_back("loaded"); });
  ad->OnAdOpening.add([&] { seen.push_back("opening"); });
  ad->OnAdClosed.add([&] { seen.push_back("closed"); });
  ad->loadAd(engine::AdRequest{});
  EXPECT_TRUE(seen.empty());
  w.frames(1);
  // The whole list is compared with an assertion because the checks below call back() on it, which
  // needs at least one entry.
  ASSERT_EQ(seen, std::vector<std::string>{"loaded"});
  ad->show();
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_TRUE(w.cardShown());  // the card itself is on screen at once
  w.frames(1);
  EXPECT_EQ(seen.back(), "opening");
  // The Close button is missing until this delay has passed, so an earlier click would find
  // nothing.
  w.run(w.sdk().config().interstitialCloseDelaySeconds);
  ASSERT_TRUE(w.click("AdOverlay/Card/Close"));
  // The card goes away within the click, but the closed event waits for the next frame, just as
  // the opening event trailed the card.
  EXPECT_FALSE(w.cardShown());
  EXPECT_EQ(seen.back(), "opening");
  w.frames(1);
  EXPECT_EQ(seen, (std::vector<std::string>{"loaded", "opening", "closed"}));
}

TEST(AdSdk, InjectedFailuresReportTheirMessageAndThenLoadsSucceedAgain) {
  AdsWorld w;
  // The last argument is how many loads are to fail. With 1, the first load reports the message
  // and the second one goes through.
  w.sdk().injectLoadFailure("unit-a", "network down", 1);
  auto ad = w.sdk().createInterstitial("unit-a");
  std::vector<std::string> failures;
  ad->OnAdFailedToLoad.add([&](const engine::AdFailedToLoad& f) { failures.push_back(f.message); });
  ad->loadAd(engine::AdRequest{});
  w.run(1);
  EXPECT_FALSE(ad->isLoaded());
  EXPECT_EQ(failures, std::vector<std::string>{"network down"});
  // The same ad object can be loaded again after a failure, so no new one has to be created.
  ad->loadAd(engine::AdRequest{});
  w.run(1);
  EXPECT_TRUE(ad->isLoaded());
  EXPECT_EQ(w.interstitial("unit-a").failed, 1);
  EXPECT_EQ(w.interstitial("unit-a").loaded, 1);
}

TEST(AdSdk, UnitsWithoutAdsNeverFill) {
  AdsWorld w;
  // Units listed here fail on each load, unlike an injected failure, which runs out after its
  // count.
  w.sdk().config().failUnits = {"empty-unit"};
  auto ad = w.sdk().createInterstitial("empty-unit");
  std::string message;
  ad->OnAdFailedToLoad.add([&](const engine::AdFailedToLoad& f) { message = f.message; });
  for (int i = 0; i < 3; ++i) {
    ad->loadAd(engine::AdRequest{});
    w.run(1);
    EXPECT_FALSE(ad->isLoaded());
  }
  // The message comes from the network itself, as the test has injected none.
  EXPECT_EQ(message, "No fill");
  EXPECT_EQ(w.interstitial("empty-unit").failed, 3);
}

TEST(AdSdk, ADestroyedAdHearsNothingMore) {
  AdsWorld w;
  auto ad = w.sdk().createInterstitial("unit-a");
  int events = 0;
  ad->OnAdLoaded.add([&] { ++events; });
  ad->OnAdFailedToLoad.add([&](const engine::AdFailedToLoad&) { ++events; });
  ad->loadAd(engine::AdRequest{});
  // The load is still under way at this point. Destroying the ad has to silence both outcomes, so
  // neither the success nor the failure handler may run.
  ad->destroy();
  w.run(1);
  EXPECT_EQ(events, 0);
  EXPECT_FALSE(ad->isLoaded());
  // Showing a destroyed ad does nothing, so a caller that still holds it puts no card on screen.
  ad->show();
  EXPECT_FALSE(w.cardShown());
}

TEST(AdSdk, AShownInterstitialIsUsedUpAndTheCapLeavesLaterShowsWithoutFill) {
  AdsWorld w;
  // The interval is shared by all units: the show of unit-a below holds back unit-b.
  w.sdk().config().interstitialMinIntervalSeconds = 60;
  auto first = w.sdk().createInterstitial("unit-a");
  auto second = w.sdk().createInterstitial("unit-b");
  first->loadAd(engine::AdRequest{});
  second->loadAd(engine::AdRequest{});
  w.run(1);
  first->show();
  // Showing uses the ad up at once, before the card is closed, so another show needs a new load.
  EXPECT_FALSE(first->isLoaded());
  w.run(2);
  ASSERT_TRUE(w.click("AdOverlay/Card/Close"));
  second->show();  // 2 s after the first: capped
  EXPECT_FALSE(w.cardShown());
  // A capped show does not spend the ad. It stays loaded and can be shown later without a new
  // request.
  EXPECT_TRUE(second->isLoaded());
  EXPECT_EQ(w.interstitial("unit-b").capped, 1);
  w.run(58.5);  // 60.5 s after the first
  second->show();
  EXPECT_TRUE(w.cardShown());
  // The capped attempt went into its own counter, so only the show that put up a card is counted
  // here.
  EXPECT_EQ(w.interstitial("unit-b").shows, 1);
}

TEST(AdSdk, TheCloseButtonAppearsOnlyOnceTheCardMayBeClosed) {
  AdsWorld w;
  w.sdk().config().interstitialCloseDelaySeconds = 2;
  auto ad = w.sdk().createInterstitial("unit-a");
  ad->loadAd(engine::AdRequest{});
  w.run(1);
  ad->show();
  // The checks fall at 1.9 s and 2.1 s, on either side of the 2 s delay.
  w.run(1.9);
  EXPECT_FALSE(w.active("AdOverlay/Card/Close"));
  // A click reports false when its button is not there to be hit, and the card stays up.
  EXPECT_FALSE(w.click("AdOverlay/Card/Close"));
  EXPECT_TRUE(w.cardShown());
  w.run(0.2);
  EXPECT_TRUE(w.active("AdOverlay/Card/Close"));
  EXPECT_FALSE(w.active("AdOverlay/Card/Skip"));  // interstitials have no skip
}

TEST(AdSdk, TheCardCoversTheGameAndItsLinkLeavesForTheStore) {
  AdsWorld w;
  auto ad = w.sdk().createInterstitial("unit-a");
  int left = 0;
  ad->OnAdLeavingApplication.add([&] { ++left; });
  ad->loadAd(engine::AdRequest{});
  w.run(1);
  ad->show();
  // The point lies away from the card's buttons in the sense that none is named here: whatever is
  // hit must belong to the card, so that no touch gets through to the game.
  engine::Object* hit = w.ui().hit({200, 600});
  ASSERT_NE(hit, nullptr);
  EXPECT_TRUE(w.scene().find("AdOverlay/Card")->isAncestorOf(hit));
  ASSERT_TRUE(w.click("AdOverlay/Card/Open"));
  // The leaving event arrives with the next frame, like the other ad events.
  w.frames(1);
  EXPECT_EQ(left, 1);
  ASSERT_EQ(w.device.urlsOpened().size(), 1u);
  // Finding the text at position 0 means that the address starts with it.
  EXPECT_EQ(w.device.urlsOpened()[0].rfind("https://", 0), 0u);
}

TEST(AdSdk, TheRewardedVideoPaysAtTheEndOfItsCountdownAndReportsClosingEitherWay) {
  struct Case {
    const char* name;
    bool watchToEnd;
    int rewards;
  };
  for (const Case& c : {Case{"watched", true, 1}, Case{"skipped", false, 0}}) {
    SCOPED_TRACE(c.name);
    AdsWorld w;
    w.sdk().config().rewardedSeconds = 5;
    engine::RewardBasedVideoAd& video = w.sdk().rewardBasedVideo();
    int rewards = 0, closed = 0;
    video.OnAdRewarded.add([&](const engine::Reward& r) {
      ++rewards;
      EXPECT_EQ(r.type, w.sdk().config().rewardType);
    });
    video.OnAdClosed.add([&] { ++closed; });
    video.loadAd(engine::AdRequest{}, "unit-r");
    w.run(1);
    ASSERT_TRUE(video.isLoaded());
    video.show();
    // The video is used up as soon as it is shown, in the same way as an interstitial.
    EXPECT_FALSE(video.isLoaded());
    w.run(2);
    EXPECT_FALSE(w.active("AdOverlay/Card/Close"));
    // Two of the five seconds have gone, so three are left on the countdown.
    EXPECT_EQ(w.scene().find("AdOverlay/Card/Countdown")->getComponent<engine::Text>()->text, "Reward in 3 s");
    if (c.watchToEnd) {
      w.run(3.1);
      // At 5.1 s the countdown is over, and Skip has given way to Close.
      EXPECT_FALSE(w.active("AdOverlay/Card/Skip"));
      ASSERT_TRUE(w.click("AdOverlay/Card/Close"));
    } else {
      ASSERT_TRUE(w.click("AdOverlay/Card/Skip"));
    }
    // This runs past the full countdown, so a skipped video whose countdown kept going would pay
    // here and be caught. It also gives a second closed event time to show up.
    w.run(10);
    EXPECT_FALSE(w.cardShown());
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_EQ(closed, 1);
  }
}

// The calls are compared by address: they hand out a reference to one shared object, whereas
// createInterstitial makes an ad for each call. Handlers added to it therefore outlive the caller
// unless they are replaced.
TEST(AdSdk, TheRewardedVideoIsOneObjectForTheWholeRun) {
  AdsWorld w;
  EXPECT_EQ(&w.sdk().rewardBasedVideo(), &w.sdk().rewardBasedVideo());
  w.loadJson(R"({"objects": [{"name": "Other"}]})");
  EXPECT_EQ(&w.sdk().rewardBasedVideo(), &w.sdk().rewardBasedVideo());
}

// Adding under a key that is already taken swaps the handler, so code that registers again on each
// start does not pile up calls. Handlers without a key are simply added, which gives two entries
// here: the second "menu" one and the unnamed one.
TEST(AdSdk, KeyedHandlersReplaceEachOther) {
  engine::AdEvent<> event;
  int a = 0, b = 0, anon = 0;
  event.add("menu", [&] { ++a; });
  event.add("menu", [&] { ++b; });
  event.add([&] { ++anon; });
  event.fire();
  EXPECT_EQ(event.size(), 2u);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(anon, 1);
}

TEST(AdSdk, ABannerIsOnScreenOnlyWhileLoadedAndShown) {
  AdsWorld w;
  auto banner = w.sdk().createBanner("unit/with/slashes", {300, 45}, engine::AdPosition::BottomLeft);
  // The overlay's own naming is used because the slashes in this id would otherwise be taken for
  // steps in the path.
  const std::string path = "AdOverlay/Banner/" + engine::AdOverlay::bannerName("unit/with/slashes");
  // The banner's object exists from creation on. Loading and showing only decide whether it is
  // active.
  ASSERT_NE(w.scene().find(path), nullptr);
  // A show before the load is remembered: the banner appears by itself once loaded, without a
  // second call.
  banner->show();
  EXPECT_FALSE(w.active(path));  // not loaded yet
  banner->loadAd(engine::AdRequest{});
  w.run(1);
  EXPECT_TRUE(w.active(path));
  // Bottom left, 300 x 45 units (600 x 90 on the 1280 x 720 reference).
  engine::Vec4 r = engine::screenRectOf(*w.scene().find(path), w.ui().screenSize);
  EXPECT_FLOAT_EQ(r.x, 0);
  // The strip is 90 high, so it starts at y = 630 and ends at the lower edge, 720.
  EXPECT_FLOAT_EQ(r.y + r.w, 720);
  EXPECT_FLOAT_EQ(r.z, 600);
  banner->hide();
  EXPECT_FALSE(w.active(path));
  banner->show();
  banner->destroy();
  // The destroyed object is looked for only after a frame has run, which gives the scene time to
  // drop it.
  w.frames(1);
  EXPECT_EQ(w.scene().find(path), nullptr);
}

TEST(AdSdk, TheOverlayStaysAcrossSceneLoads) {
  AdsWorld w;
  engine::Object* overlay = w.scene().find("AdOverlay");
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(&overlay->scene(), &w.engine().persistentScene());
  w.loadJson(R"({"objects": [{"name": "Menu"}]})");
  w.frames(1);
  // The same pointer shows that the overlay was kept and not built anew, so ads that refer to it
  // still work after a scene change.
  EXPECT_EQ(w.scene().find("AdOverlay"), overlay);
  EXPECT_NE(w.scene().find("AdOverlay/Card/Close"), nullptr);
}

TEST(AdSdk, TheDumpCountsLoadsAndShowsByUnit) {
  AdsWorld w;
  w.sdk().initialize("app");
  auto ad = w.sdk().createInterstitial("unit-a");
  ad->loadAd(engine::AdRequest{});
  w.run(1);
  ad->show();
  // The dump is taken while the card is still up, because its "card" entry names the kind of ad on
  // screen.
  auto d = nlohmann::json::parse(w.sdk().dumpJson());
  EXPECT_EQ(d["initialized"], true);
  EXPECT_EQ(d["interstitials"]["unit-a"]["loads"], 1);
  EXPECT_EQ(d["interstitials"]["unit-a"]["shows"], 1);
  EXPECT_EQ(d["card"], "interstitial");
}

TEST(AdSdk, TheShippedSettingsCapInterstitialsAtOneAMinute) {
  engine::Assets assets(ZELKAR_CONTENT);
  engine::LoadError err;
  engine::AdSdkConfig c = engine::loadAdSdkConfig(assets, &err);
  EXPECT_TRUE(err.message.empty()) << err.describe();
  EXPECT_DOUBLE_EQ(c.interstitialMinIntervalSeconds, 60);
  EXPECT_FALSE(c.houseCards.empty());
  // Each card needs an address that the device accepts as a web address.
  for (const auto& card : c.houseCards) EXPECT_TRUE(engine::Device::isWebAddress(card.url)) << card.url;
}

// ---- remote configuration ----

TEST(RemoteConfig, AFetchReadsTheRemoteFileAfterItsDelayAndAppliesOnActivation) {
  AdsWorld w;
  engine::RemoteConfig& rc = w.remote();
  // The default is the opposite of the remote value, so reading the flag tells which of the two is
  // in force.
  rc.setDefaults({{"ShowAdsAndroid", false}, {"Other", "x"}});
  std::optional<engine::FetchStatus> status;
  rc.fetch([&](engine::FetchStatus s) { status = s; });
  w.run(rc.fetchDelaySeconds * 0.5);
  EXPECT_FALSE(status.has_value());
  // Together with the half delay above this makes one and a half delays, which puts the fetch
  // safely past its end.
  w.run(rc.fetchDelaySeconds);
  ASSERT_EQ(status, engine::FetchStatus::Success);
  EXPECT_FALSE(rc.getBool("ShowAdsAndroid"));  // fetched, not yet active
  // Fetched values wait until this call, so settings do not change under running code the moment a
  // fetch ends.
  EXPECT_TRUE(rc.activate());
  EXPECT_TRUE(rc.getBool("ShowAdsAndroid"));  // content/config/remote.json
  EXPECT_EQ(rc.getString("Other"), "x");      // defaults fill what the remote lacks
}

TEST(RemoteConfig, AFetchToldToFailChangesNothing) {
  for (engine::FetchStatus forced :
       {engine::FetchStatus::Failure, engine::FetchStatus::Throttled, engine::FetchStatus::Cancelled}) {
    SCOPED_TRACE(engine::fetchStatusName(forced));
    AdsWorld w;
    w.remote().failFetches(forced);
    std::optional<engine::FetchStatus> status;
    w.remote().fetch([&](engine::FetchStatus s) { status = s; });
    w.run(3);
    EXPECT_EQ(status, forced);
    // A failed fetch leaves nothing to activate, and the call says so by returning false.
    EXPECT_FALSE(w.remote().activate());
    EXPECT_FALSE(w.remote().getBool("ShowAdsAndroid"));
  }
}

}  // namespace
