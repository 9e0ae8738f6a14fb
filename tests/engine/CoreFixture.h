/*
 * CoreWorld owns a content folder and the engine that reads it. Tests write documents with
 * write(), create the engine with start(), and then use build() or frames(), which both need that
 * engine. The hooks of Probe end up in one journal shared by the whole process, which each new
 * CoreWorld empties.
 */
#pragma once
// A bare engine (no services) over a temporary content folder, with a probe behaviour
// that records every call it receives.
#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Reflect.h"
#include "engine/core/SceneLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace coretest {

// Being an inline function with a local static, this gives all including sources the same list,
// created on first use.
inline std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

/// Records its lifecycle calls as "<label>:<hook>".
class Probe : public engine::Behaviour {
 public:
  std::string label = "probe";
  engine::Handle<engine::Object> other;
  int counter = 0;
  static inline int shared = 0;

  void note(const std::string& what) { journal().push_back(label + ":" + what); }
  void awake() override { note("awake"); }
  void onEnable() override { note("onEnable"); }
  void onDisable() override { note("onDisable"); }
  void start() override { note("start"); }
  void update() override { note("update"); }
  void fixedUpdate() override { note("fixedUpdate"); }
  void lateUpdate() override { note("lateUpdate"); }
  void onDestroy() override { note("onDestroy"); }

  void Ping() {
    ++counter;
    note("Ping");
  }
  void Add(int n) { counter += n; }
  // Notes its progress before and after each wait. At the default step of 0.02 s, the 0.1 s wait
  // spans about five frames.
  engine::Routine Waits() {
    note("routine-begin");
    co_await engine::nextFrame();
    note("routine-next-frame");
    co_await engine::seconds(0.1);
    note("routine-seconds");
  }

  // These names are the keys that content documents may set and the names by which ops are called;
  // a key that is not listed makes the load fail with "no field".
  static void reflect(engine::TypeBuilder<Probe>& t) {
    t.field("label", &Probe::label)
        .field("other", &Probe::other)
        .field("counter", &Probe::counter)
        .classField("shared", &Probe::shared)
        .op("Ping", &Probe::Ping)
        .op("Add", &Probe::Add)
        .routine("Waits", &Probe::Waits);
  }
};

/// A behaviour with no per-frame hooks at all.
class Idle : public engine::Behaviour {
 public:
  int value = 0;
  static void reflect(engine::TypeBuilder<Idle>& t) { t.field("value", &Idle::value); }
};

// The guard makes repeated calls harmless, so tests may call this even though CoreWorld's
// constructor does too.
inline void registerProbeTypes() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::registerType<Probe>("Probe");
  engine::registerType<Idle>("Idle");
}

class CoreWorld {
 public:
  CoreWorld() {
    registerProbeTypes();
    journal().clear();
    // The process id keeps test processes running side by side apart, and the counter does the
    // same for several worlds within one process. A folder left by an earlier process with the
    // same id is removed first.
    root = std::filesystem::temp_directory_path() /
           ("zk-core-" + std::to_string(::getpid()) + "-" + std::to_string(counter()++));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "templates");
  }
  ~CoreWorld() {
    // Members would otherwise be destroyed after this body, so the engine is reset by hand to be
    // gone before its content folder is deleted.
    engine.reset();
    std::filesystem::remove_all(root);
  }

  void write(const std::string& relative, const std::string& text) {
    std::filesystem::create_directories((root / relative).parent_path());
    // The temporary stream closes at the end of the statement, so the text is on disk when write()
    // returns.
    std::ofstream(root / relative) << text;
  }

  // Calling this again replaces the engine, which ends the life of the reference returned earlier.
  engine::Engine& start() {
    engine::EngineConfig c;
    c.contentRoot = root;
    engine = std::make_unique<engine::Engine>(c);
    engine->resetScene();
    return *engine;
  }

  /// Builds objects from a scene document into the current scene.
  std::optional<engine::LoadError> build(const std::string& json) {
    std::vector<engine::Object*> created;
    // Hooks are held back while the tree is being built, so no awake() meets a half-built scene.
    // They are activated only after a build without error.
    engine::Lifecycle::suspend();
    auto err = engine::SceneLoader::buildScene(engine->scene(), nlohmann::json::parse(json), "inline.json", created);
    engine::Lifecycle::resume();
    if (!err) engine::SceneLoader::activate(created);
    return err;
  }

  void frames(int n, double dt = 0.02) {
    for (int i = 0; i < n; ++i) engine->frame(dt);
  }

  std::filesystem::path root;
  std::unique_ptr<engine::Engine> engine;

 private:
  static int& counter() {
    static int c = 0;
    return c;
  }
};

}  // namespace coretest
