#pragma once
// The advertising services of one running game: the simulated ad SDK and the remote
// configuration service, pumped at the frame's input step and reachable by game code
// through engine.service<AdSdk>() and engine.service<RemoteConfig>().
#include "engine/adsdk/AdSdk.h"
#include "engine/adsdk/RemoteConfig.h"
#include "engine/core/Engine.h"

#include <memory>

namespace engine {

class AdServices : public FrameSystem {
 public:
  AdServices(Engine& engine, AdSdkConfig config);

  AdSdk& sdk() { return sdk_; }
  RemoteConfig& remoteConfig() { return remote_; }

  /// Frame step 4: due loads, the card on show, queued ad events, a finished fetch.
  void processInput() override;

 private:
  AdSdk sdk_;
  RemoteConfig remote_;
};

/// Builds the ad SDK and the remote configuration from content/config/ads.json, registers
/// both as engine services and adds their pump to the frame loop. Keep the result alive
/// for as long as the engine runs frames and until after the engine is destroyed (the
/// scene's last placements still talk to the SDK while they are torn down).
std::unique_ptr<AdServices> installAdServices(Engine& engine);
/// The same with settings given by the caller (tests: no frequency cap, no load delay).
std::unique_ptr<AdServices> installAdServices(Engine& engine, AdSdkConfig config);

}  // namespace engine
