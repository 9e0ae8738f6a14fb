/*
 * Passes the menu's ad and link requests to functions held in one shared table, or logs a debug
 * note and returns when the entry is empty.
 */
#include "menu/AdHooks.h"

#include "engine/core/Registry.h"

#include <spdlog/spdlog.h>

namespace zelkar {

namespace {

/// Says once per run why an ad step did nothing, so a missing wire shows in the log
/// instead of as a silent absence of ads.
void noteUnwired(const char* what) {
  // One flag serves all hooks: after the first empty entry is reported, the others stay silent,
  // whatever their names.
  static bool noted = false;
  if (noted) return;
  noted = true;
  if (engine::Registry::instance().find("AdsPlugin"))
    spdlog::debug("menu: the ad facade is registered but '{}' is not wired to it; the menu goes on without ads", what);
  else
    spdlog::debug("menu: no ad facade registered; the menu goes on without ads");
}

// The test is needed because calling an empty std::function throws. Arguments are forwarded as
// references, so the hook works on the caller's own menu or engine.
template <class F, class... Args>
void callHook(const F& hook, const char* what, Args&&... args) {
  if (hook) hook(std::forward<Args>(args)...);
  else noteUnwired(what);
}

}  // namespace

MenuAdHooks& menuAdHooks() {
  // Built on the first call, so it is ready for whoever fills it first, whatever the order of
  // static initialisation.
  static MenuAdHooks hooks;
  return hooks;
}

void requestSelectionInterstitial(engine::Engine& engine) {
  callHook(menuAdHooks().selectionInterstitial, "selectionInterstitial", engine);
}

void requestModeSelectionInterstitial(engine::Engine& engine) {
  callHook(menuAdHooks().modeSelectionInterstitial, "modeSelectionInterstitial", engine);
}

void initRewardedVideo(MainMenuBoatVavarir& menu) {
  callHook(menuAdHooks().initRewardedVideo, "initRewardedVideo", menu);
}

void requestRewardedVideo(MainMenuBoatVavarir& menu) {
  callHook(menuAdHooks().requestRewardedVideo, "requestRewardedVideo", menu);
}

void addRewardedVideoHandlers(MainMenuBoatVavarir& menu) {
  callHook(menuAdHooks().addRewardedVideoHandlers, "addRewardedVideoHandlers", menu);
}

void showRewardedVideo(MainMenuBoatVavarir& menu) {
  callHook(menuAdHooks().showRewardedVideo, "showRewardedVideo", menu);
}

void openMenuLink(MainMenuBoatVavarir& menu, MenuLink link) {
  callHook(menuAdHooks().openLink, "openLink", menu, link);
}

}  // namespace zelkar
