#pragma once
// Fills the menu's ad hooks (menu/AdHooks.h) with this subsystem's facade, rewarded cash
// and links. Called once from registerAdsTypes.
namespace zelkar {

void wireMenuAdHooks();

}  // namespace zelkar
