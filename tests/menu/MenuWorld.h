#pragma once
// The shipped menu scene (build index 0, content/scenes/Menu.json) in a headless game:
// load it, step frames, press its buttons and keys as a player would, read what shows.
#include "engine/audio/Audio.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/storage/Storage.h"
#include "engine/ui/Ui.h"
#include "menu/AdHooks.h"
#include "menu/MainMenuBoatVavarir.h"
#include "state/Keys.h"
#include "support/TestWorld.h"
#include "vehicle/VantorCarController.h"

#include <gtest/gtest.h>

#include <string>

namespace zktest {

class MenuWorld : public TestWorld {
 public:
  MenuWorld() : TestWorld(/*physics=*/true) {
    // Count the selection interstitials the menu asks for (the ad subsystem's own
    // tests cover what the facade does with them).
    saved_ = zelkar::menuAdHooks().selectionInterstitial;
    zelkar::menuAdHooks().selectionInterstitial = [this](engine::Engine&) { ++interstitials; };
  }
  ~MenuWorld() {
    zelkar::menuAdHooks().selectionInterstitial = saved_;
    // The steering flags are class-wide: leave them as the next test expects to find them.
    zelkar::VantorCarController::steeringWheelMode = wheel_;
    zelkar::VantorCarController::tiltSteering = tilt_;
  }

  /// Loads the menu scene as the game does and runs its first frame (creation and start).
  void startMenu() {
    auto err = engine().loadSceneNow(0);
    ASSERT_FALSE(err.has_value()) << err->describe();
    ASSERT_EQ(scene().name(), "Menu");
    frames(1);
  }

  /// A returning player: the privacy and name panels, which cover the whole menu and
  /// take every press, were answered on an earlier start.
  void answeredFirstQuestions() {
    storage().setInt(state::kPrivacyShow, 1);
    storage().setInt(state::kSetPlayerName, 1);
  }

  zelkar::MainMenuBoatVavarir& menu() {
    auto* m = scene().findObjectOfType<zelkar::MainMenuBoatVavarir>();
    EXPECT_NE(m, nullptr);
    return *m;
  }

  engine::Object* find(const std::string& path) {
    engine::Object* o = scene().find(path);
    EXPECT_NE(o, nullptr) << "no object at " << path;
    return o;
  }
  bool active(const std::string& path) {
    engine::Object* o = find(path);
    return o && o->activeInHierarchy();
  }
  std::string text(const std::string& path) {
    engine::Object* o = find(path);
    auto* t = o ? o->getComponent<engine::Text>() : nullptr;
    return t ? t->text : "<no text>";
  }

  /// The device back key, down for exactly one frame.
  void backKey() {
    services->input.setAction(engine::Action::Back, true);
    frames(1);
    services->input.setAction(engine::Action::Back, false);
    services->input.beginFrame();
  }

  /// A finger pressed and released at the centre of the object at `path` (what a player
  /// touches there is whatever is on top).
  void tap(const std::string& path) {
    engine::Object* o = find(path);
    ASSERT_NE(o, nullptr);
    engine::Vec4 r = engine::screenRectOf(*o, engine().ui().screenSize);
    engine::PointerEvent e;
    e.position = {r.x + r.z * 0.5f, r.y + r.w * 0.5f};
    e.phase = engine::PointerEvent::Phase::Down;
    engine().ui().pointer(e);
    e.phase = engine::PointerEvent::Phase::Up;
    engine().ui().pointer(e);
  }

  /// Button clicks heard so far (the click clip's one-shots).
  int clicks() const {
    int n = 0;
    for (const auto& s : services->audio.oneShots())
      if (s.clip == "sounds/menu/click") ++n;
    return n;
  }

  int flushes() { return static_cast<engine::MemoryStorage&>(storage()).flushes; }

  int interstitials = 0;

 private:
  std::function<void(engine::Engine&)> saved_;
  bool wheel_ = zelkar::VantorCarController::steeringWheelMode;
  bool tilt_ = zelkar::VantorCarController::tiltSteering;
};

/// Menu panel paths.
inline const std::string kCanvas = "Canvas/";
inline std::string panel(const std::string& name) { return kCanvas + name; }

}  // namespace zktest
