#pragma once
// A headless game for the advertising tests: the engine with saved state in memory,
// interface, audio, device and input, the simulated ad SDK and remote configuration as
// the game installs them, and every type of the game registered. Frames run at 60 per second.
#include "ads/AdsPlugin.h"
#include "ads/MediationSettings.h"
#include "app/GameTypes.h"
#include "engine/adsdk/AdServices.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/SceneLoader.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Ui.h"
#include "state/Keys.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace zktest {

class AdsWorld {
 public:
  /// `adsOn`: the saved remote switch "RemoteConfigCheck" starts at 1.
  explicit AdsWorld(bool adsOn = true) : engineBox_(std::make_unique<engine::Engine>(config())), ui_(*engineBox_) {
    zelkar::registerAllTypes();
    engine::Engine& e = *engineBox_;
    e.setStorage(&storage);
    e.setAudio(&audio);
    e.setDevice(&device);
    e.setInput(&input);
    e.setUi(&ui_);
    e.addSystem(&ui_);
    audio.clock = &e.time();
    ads_ = engine::installAdServices(e);
    // Tests that look at every show switch the network's frequency cap off; the ones
    // about the cap set it again.
    sdk().config().interstitialMinIntervalSeconds = 0;
    e.resetScene();
    if (adsOn) storage.setInt(state::kRemoteConfigCheck, 1);
  }

  // The engine goes first: the scene's last placements still talk to the SDK as they leave.
  ~AdsWorld() { engineBox_.reset(); }

  static engine::EngineConfig config() {
    engine::EngineConfig c;
    c.contentRoot = ZELKAR_CONTENT;
    return c;
  }

  engine::Engine& engine() { return *engineBox_; }
  engine::Scene& scene() { return engine().scene(); }
  engine::AdSdk& sdk() { return ads_->sdk(); }
  engine::RemoteConfig& remote() { return ads_->remoteConfig(); }
  engine::UiSystem& ui() { return ui_; }

  /// Replaces the scene with objects described in JSON ({"objects": [...]}).
  void loadJson(const std::string& json) {
    engine().resetScene();
    std::vector<engine::Object*> created;
    engine::Lifecycle::suspend();
    auto err = engine::SceneLoader::buildScene(scene(), nlohmann::json::parse(json), "test.json", created);
    engine::Lifecycle::resume();
    ASSERT_FALSE(err.has_value()) << err->describe();
    engine::SceneLoader::activate(created);
  }

  /// A scene with the facade (from its content template) and whatever else is given.
  void loadWithFacade(const std::string& moreObjects = "") {
    std::string objects = R"({"name": "AdsPlugin", "template": "Ads/AdsPlugin"})";
    if (!moreObjects.empty()) objects += ", " + moreObjects;
    loadJson(R"({"objects": [)" + objects + "]}");
  }

  void run(double seconds) {
    int n = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < n; ++i) engine().frame(1.0 / 60);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine().frame(1.0 / 60);
  }

  zelkar::AdsPlugin* facade() { return zelkar::AdsPlugin::instance(engine()); }
  bool active(const std::string& path) {
    engine::Object* o = scene().find(path);
    return o && o->activeInHierarchy();
  }
  bool cardShown() { return active("AdOverlay/Card"); }
  /// Presses a button by path as a player would (it must be shown and clickable).
  bool click(const std::string& path) {
    engine::Object* o = scene().find(path);
    auto* b = o ? o->getComponent<engine::Button>() : nullptr;
    if (!b || !b->canClick()) return false;
    b->click();
    return true;
  }

  const engine::AdUnitStats& interstitial(const std::string& unit) { return sdk().stats().interstitials.at(unit); }
  int interstitialsCreated(const std::string& unit) {
    auto& m = sdk().stats().interstitials;
    auto it = m.find(unit);
    return it == m.end() ? 0 : it->second.created;
  }

  engine::MemoryStorage storage;
  engine::AudioSystem audio;
  engine::Device device;
  engine::Input input;

 private:
  std::unique_ptr<engine::Engine> engineBox_;
  engine::UiSystem ui_;
  std::unique_ptr<engine::AdServices> ads_;  // outlives the engine (destroyed after it)
};

}  // namespace zktest
