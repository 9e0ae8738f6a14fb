/*
 * Bundles the ad SDK and the remote configuration into one frame system, and registers both with
 * the engine as services that game code can look up.
 */
#include "engine/adsdk/AdServices.h"

#include <spdlog/spdlog.h>

namespace engine {

// The SDK gets a copy of config, not a move, because remote_ still reads its fetch delay
// afterwards.
AdServices::AdServices(Engine& engine, AdSdkConfig config)
    : sdk_(engine, config), remote_(engine, config.remoteFetchDelaySeconds) {}

void AdServices::processInput() {
  sdk_.pump();
  remote_.pump();
}

std::unique_ptr<AdServices> installAdServices(Engine& engine) {
  LoadError err;
  AdSdkConfig config = loadAdSdkConfig(engine.assets(), &err);
  if (!err.message.empty()) spdlog::warn("ad sdk settings: {} (using defaults)", err.describe());
  return installAdServices(engine, std::move(config));
}

std::unique_ptr<AdServices> installAdServices(Engine& engine, AdSdkConfig config) {
  auto services = std::make_unique<AdServices>(engine, std::move(config));
  engine.setService<AdSdk>(&services->sdk());
  engine.setService<RemoteConfig>(&services->remoteConfig());
  engine.addSystem(services.get());
  return services;
}

}  // namespace engine
