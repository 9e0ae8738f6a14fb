/*
 * Connects the menu's hook table to the ad code. wireMenuAdHooks stores callables in the shared
 * table, and a call from the menu is then forwarded to the ad facade, the rewarded-video functions
 * or the link functions. The rewarded-video hooks share the pointer kept in the menu's
 * rewardBasedVideo, so the initialising hook has to run before the others can have an effect.
 */
#include "ads/MenuAdWiring.h"

#include "ads/AdsPlugin.h"
#include "ads/Links.h"
#include "ads/RewardedCash.h"
#include "menu/AdHooks.h"
#include "menu/MainMenuBoatVavarir.h"

namespace zelkar {
namespace {

void openLink(MainMenuBoatVavarir& menu, MenuLink link) {
  engine::Engine& e = menu.engine();
  // There is no default case: a value outside the enumerators falls through and opens nothing.
  switch (link) {
    case MenuLink::FacebookShare:
      return Links::share(e, ShareNetwork::Facebook);
    case MenuLink::GooglePlusShare:
      return Links::share(e, ShareNetwork::GooglePlus);
    case MenuLink::TwitterShare:
      return Links::share(e, ShareNetwork::Twitter);
    case MenuLink::MoreGames:
      return Links::MoreGame(e);
    case MenuLink::RateUs:
      return Links::RateUs(e);
    case MenuLink::Privacy:
      return Links::privacy(e);
    case MenuLink::GameUrl:
      return Links::gameurl(e);
  }
}

void addRewardedHandlers(MainMenuBoatVavarir& menu) {
  // The handlers hold the menu by handle: a menu that is gone hears nothing, and the
  // next visit's menu takes the keys over.
  engine::Handle<MainMenuBoatVavarir> self(&menu);
  RewardedCash::addHandlers(
      menu.rewardBasedVideo,
      [self] {
        if (MainMenuBoatVavarir* m = self.get()) m->HandleRewardBasedVideoRewarded();
      },
      [self] {
        if (MainMenuBoatVavarir* m = self.get()) m->HandleRewardBasedVideoClosed();
      });
}

}  // namespace

void wireMenuAdHooks() {
  MenuAdHooks& h = menuAdHooks();
  h.selectionInterstitial = [](engine::Engine& e) { AdsPlugin::selectionInterstitial(e); };
  h.modeSelectionInterstitial = [](engine::Engine& e) { AdsPlugin::modeSelectionInterstitial(e); };
  // The stored pointer is null when the run has no ad SDK. The hooks below pass it on unchecked
  // because RewardedCash tests it itself.
  h.initRewardedVideo = [](MainMenuBoatVavarir& m) { m.rewardBasedVideo = RewardedCash::startUp(m.engine()); };
  h.requestRewardedVideo = [](MainMenuBoatVavarir& m) {
    RewardedCash::RequestRewardBasedVideo(m.engine(), m.rewardBasedVideo);
  };
  h.addRewardedVideoHandlers = addRewardedHandlers;
  h.showRewardedVideo = [](MainMenuBoatVavarir& m) { RewardedCash::showIfLoaded(m.rewardBasedVideo); };
  h.openLink = openLink;
}

}  // namespace zelkar
