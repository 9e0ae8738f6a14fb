// The menu's back key and its interstitial: pressed twice without answering the exit
// panel it asks for one ad; answering "No" allows the next.
#include "ads/AdsWorld.h"

#include <gtest/gtest.h>

namespace {

using zelkar::MediationSettings;
using zktest::AdsWorld;

void pressBack(AdsWorld& w) {
  // Down for exactly one frame, as the device's key and the scenario runner give it.
  w.input.setAction(engine::Action::Back, true);
  w.frames(1);
  w.input.setAction(engine::Action::Back, false);
  w.input.beginFrame();
  w.frames(1);
}

TEST(MenuAds, TheBackKeyTwiceAsksForOneInterstitialUntilTheExitPanelIsAnswered) {
  AdsWorld w;
  w.loadWithFacade(R"({"name": "ExitScr", "active": false},
                      {"name": "Menu", "components": [{"type": "MainMenuBoatVavarir", "ExitScr": "ExitScr"}]})");
  w.frames(2);
  const std::string unit = MediationSettings::interOnSelectionAdUnitId;
  pressBack(w);
  pressBack(w);  // before the first ad has even loaded
  w.run(3);
  EXPECT_EQ(w.interstitialsCreated(unit), 1);
  EXPECT_EQ(w.interstitial(unit).shows, 1);
  EXPECT_TRUE(w.active("ExitScr"));
  ASSERT_TRUE(w.click("AdOverlay/Card/Close"));
  pressBack(w);
  w.run(3);
  EXPECT_EQ(w.interstitial(unit).shows, 1);  // still unanswered: no second ad
  engine::Component* menu = w.scene().find("Menu")->components().front().get();
  ASSERT_TRUE(engine::Registry::call(*menu, engine::OpName("No")));
  pressBack(w);
  w.run(3);
  EXPECT_EQ(w.interstitial(unit).shows, 2);
}

}  // namespace
