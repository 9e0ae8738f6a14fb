/*
 * Sets local defaults, begins a fetch and returns. The callback later activates the fetched values
 * and writes one flag to storage, which carries the result beyond this scene.
 */
#include "ads/RemoteConfiguration.h"

#include "engine/adsdk/RemoteConfig.h"
#include "engine/core/Engine.h"
#include "engine/storage/Storage.h"
#include "state/Keys.h"

#include <spdlog/spdlog.h>

namespace zelkar {

void RemoteConfiguration::start() {
  engine::RemoteConfig* remote = engine().service<engine::RemoteConfig>();
  if (!remote || !remote->available()) {
    spdlog::error("remote configuration is not available; ads keep the saved switch");
    return;
  }
  remote->setDefaults({{"GameEasy", false}, {"ShowAdsIOS", false}, {"ShowAdsAndroid", true}});
  // The answer may come after this scene is gone: it needs only the saved state.
  engine::Engine* game = &engine();
  remote->fetch([game, remote](engine::FetchStatus status) {
    if (status != engine::FetchStatus::Success) {
      spdlog::info("remote configuration fetch ended: {}", engine::fetchStatusName(status));
      return;
    }
    // Activation precedes getBool so that the value saved is the one just fetched.
    remote->activate();
    game->storage().setInt(state::kRemoteConfigCheck, remote->getBool("ShowAdsAndroid") ? 1 : 0);
  });
}

}  // namespace zelkar
