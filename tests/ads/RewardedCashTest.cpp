// Free cash for a rewarded video, through the menu's own operations: 5000 on closing
// however the video ends, one show per menu visit, one payment per closed video however
// often the menu was visited, and the menu's plain request outside the remote switch.
#include "ads/AdsWorld.h"
#include "menu/MainMenuBoatVavarir.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using zelkar::MainMenuBoatVavarir;
using zktest::AdsWorld;

/// A visit to the menu scene: its controller starts (and sets up the video).
MainMenuBoatVavarir& visitMenu(AdsWorld& w) {
  w.loadJson(R"({"objects": [
    {"name": "Cash", "components": [{"type": "Text"}]},
    {"name": "Menu", "components": [{"type": "MainMenuBoatVavarir", "CashText": "Cash"}]}]})");
  w.frames(1);
  return *w.scene().find("Menu")->getComponent<MainMenuBoatVavarir>();
}

int rewardedShows(AdsWorld& w) {
  int n = 0;
  for (const auto& [unit, s] : w.sdk().stats().rewarded) n += s.shows;
  return n;
}

TEST(RewardedCash, ClosingTheVideoPays5000HoweverItEnded) {
  struct Case {
    const char* name;
    std::optional<int> cash;
    bool watchedToEnd;
    int expected;
  };
  for (const Case& c :
       {Case{"no cash yet, closed early", std::nullopt, false, 5000},
        Case{"no cash yet, watched", std::nullopt, true, 5000}, Case{"1200 cash, closed early", 1200, false, 6200},
        Case{"1200 cash, watched", 1200, true, 6200}}) {
    SCOPED_TRACE(c.name);
    AdsWorld w;
    if (c.cash) w.storage.setInt(state::kCashDB, *c.cash);
    MainMenuBoatVavarir& menu = visitMenu(w);
    ASSERT_NE(menu.rewardBasedVideo, nullptr);
    w.run(1);
    menu.ShowReward();
    ASSERT_TRUE(w.cardShown());
    if (c.watchedToEnd) {
      w.run(w.sdk().config().rewardedSeconds + 0.1);
      EXPECT_EQ(w.storage.getInt(state::kCashDB), c.cash.value_or(0));  // the reward itself pays nothing
      ASSERT_TRUE(w.click("AdOverlay/Card/Close"));
    } else {
      w.run(2);
      ASSERT_TRUE(w.click("AdOverlay/Card/Skip"));
    }
    w.frames(2);
    EXPECT_EQ(w.storage.getInt(state::kCashDB), c.expected);
    EXPECT_EQ(w.scene().find("Cash")->getComponent<engine::Text>()->text, "Cash: " + std::to_string(c.expected));
    w.run(30);
    EXPECT_EQ(w.storage.getInt(state::kCashDB), c.expected);
  }
}

TEST(RewardedCash, ShowRewardTwiceShowsOnce) {
  AdsWorld w;
  MainMenuBoatVavarir* menu = &visitMenu(w);
  w.run(1);
  menu->ShowReward();
  menu->ShowReward();
  EXPECT_EQ(rewardedShows(w), 1);
  ASSERT_TRUE(w.click("AdOverlay/Card/Skip"));
  w.run(5);
  // No new video is asked for until the menu starts again.
  menu->ShowReward();
  w.run(1);
  EXPECT_FALSE(w.cardShown());
  EXPECT_EQ(rewardedShows(w), 1);
  menu = &visitMenu(w);
  w.run(1);
  menu->ShowReward();
  EXPECT_EQ(rewardedShows(w), 2);
}

TEST(RewardedCash, OneClosedVideoPaysOnceHoweverOftenTheMenuWasVisited) {
  AdsWorld w;
  MainMenuBoatVavarir* menu = nullptr;
  for (int visit = 0; visit < 4; ++visit) {
    menu = &visitMenu(w);
    w.run(1);
  }
  menu->ShowReward();
  ASSERT_TRUE(w.click("AdOverlay/Card/Skip"));
  w.run(1);
  EXPECT_EQ(w.storage.getInt(state::kCashDB), 5000);
  EXPECT_EQ(menu->rewardBasedVideo->OnAdClosed.size(), 1u);
}

TEST(RewardedCash, TheMenuUsesItsOwnPlainRequestWhateverTheRemoteSwitchSays) {
  AdsWorld w(false);  // ads switched off
  MainMenuBoatVavarir& menu = visitMenu(w);
  EXPECT_TRUE(w.sdk().initialized());
  ASSERT_EQ(w.sdk().stats().rewarded.size(), 1u);
  const std::string unit = w.sdk().stats().rewarded.begin()->first;
  EXPECT_FALSE(unit.empty());
  const engine::AdRequest* r = w.sdk().lastRequest(unit);
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->testDevices.empty());
  EXPECT_TRUE(r->keywords.empty());
  EXPECT_TRUE(r->extras.empty());
  w.run(1);
  EXPECT_TRUE(menu.rewardBasedVideo->isLoaded());
  EXPECT_EQ(menu.rewardBasedVideo, &w.sdk().rewardBasedVideo());
}

TEST(RewardedCash, TheFreeCashButtonOnlyLeavesItsMarker) {
  AdsWorld w;
  MainMenuBoatVavarir& menu = visitMenu(w);
  w.run(1);
  menu.FreeCashBtn_Click();
  w.run(1);
  EXPECT_EQ(w.storage.getInt(state::kRewardAdCallDB), 1);
  EXPECT_EQ(rewardedShows(w), 0);
  EXPECT_FALSE(w.storage.hasKey(state::kCashDB));
}

}  // namespace
