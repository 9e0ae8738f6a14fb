// The shipped menu scene with its ads: the remote switch comes on after the fetch, the
// free-cash button's video pays 5000 when closed, and the back key brings the selection
// interstitial, which can be closed.
#include "ads/AdsWorld.h"

#include <gtest/gtest.h>

namespace {

using zelkar::MediationSettings;
using zktest::AdsWorld;

class MenuSceneAds : public ::testing::Test {
 protected:
  void SetUp() override {
    auto err = w.engine().loadSceneNow(w.engine().buildIndexOf("Menu"));
    ASSERT_FALSE(err.has_value()) << err->describe();
    w.run(2);  // the remote fetch lands, the menu's video loads
  }
  AdsWorld w{false};  // a first start: nothing saved
};

TEST_F(MenuSceneAds, TheRemoteFetchSwitchesAdsOn) { EXPECT_EQ(w.storage.getInt(state::kRemoteConfigCheck), 1); }

TEST_F(MenuSceneAds, TheFreeCashButtonsVideoPays5000WhenClosed) {
  ASSERT_TRUE(w.click("Canvas/MenuPanel/FreeCash"));
  EXPECT_EQ(w.storage.getInt(state::kRewardAdCallDB), 1);
  ASSERT_TRUE(w.cardShown());
  w.run(w.sdk().config().rewardedSeconds + 0.1);
  ASSERT_TRUE(w.click("AdOverlay/Card/Close"));
  w.frames(2);
  EXPECT_EQ(w.storage.getInt(state::kCashDB), 5000);
}

TEST_F(MenuSceneAds, TheBackKeyBringsTheSelectionInterstitial) {
  w.input.setAction(engine::Action::Back, true);
  w.frames(1);
  w.input.setAction(engine::Action::Back, false);
  w.input.beginFrame();
  w.run(2);
  ASSERT_TRUE(w.cardShown());
  EXPECT_EQ(w.interstitial(MediationSettings::interOnSelectionAdUnitId).shows, 1);
  w.run(w.sdk().config().interstitialCloseDelaySeconds);
  ASSERT_TRUE(w.click("AdOverlay/Card/Close"));
  EXPECT_FALSE(w.cardShown());
}

}  // namespace
