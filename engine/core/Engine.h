#pragma once
// One running game: the clock, the scene, the lifecycle lists, scheduled calls,
// routines and the services behaviours reach. The frame order lives in Engine::frame.
#include "engine/core/Assets.h"
#include "engine/core/OpName.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Behaviour;
class Storage;
class AudioSystem;
class Device;
class Input;
class UiSystem;
class PhysicsWorld;
class NavSystem;
class Renderer;

/// The systems the frame loop drives that live outside engine/core.
class FrameSystem {
 public:
  virtual ~FrameSystem() = default;
  /// Called once per physics step, after every fixedUpdate: advance the simulation.
  virtual void physicsStep(float /*dt*/) {}
  /// After the step: deliver buffered trigger and collision events.
  virtual void dispatchPhysicsEvents() {}
  /// Frame step 4: deliver input to the interface (pointer events, clicks).
  virtual void processInput() {}
  /// Frame step 10 (skipped headless).
  virtual void render() {}
  /// A scene is about to be replaced / was just loaded.
  virtual void sceneUnloading(Scene&) {}
  virtual void sceneLoaded(Scene&) {}
};

struct EngineConfig {
  std::filesystem::path contentRoot;
  std::uint64_t seed = 1;
  bool headless = true;
};

/// A pending scheduled call (an invoke request).
struct ScheduledCall {
  double due;
  std::uint64_t seq;
  Handle<Behaviour> target;
  OpName op;
  float repeatRate;  // < 0: once
  bool operator>(const ScheduledCall& o) const { return due != o.due ? due > o.due : seq > o.seq; }
};

class Engine {
 public:
  explicit Engine(EngineConfig config);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // ---- clock and randomness ----
  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Random& random() { return random_; }
  bool headless() const { return config_.headless; }

  /// Runs one frame of `frameSeconds` unscaled time (the whole frame order).
  void frame(double frameSeconds);

  // ---- content and scenes ----
  Assets& assets() { return assets_; }
  Scene& scene() { return *scene_; }
  Scene& persistentScene() { return *persistent_; }
  /// The build list (content/build.json): scene names by build index.
  const std::vector<std::string>& buildList() const { return buildList_; }
  int buildIndexOf(std::string_view sceneName) const;
  /// Loads a scene at the end of this frame (by build index or by name).
  void loadScene(int buildIndex);
  void loadScene(const std::string& name);
  /// Loads a scene now (between frames: the app's first scene, the scenario runner).
  std::optional<LoadError> loadSceneNow(int buildIndex);
  /// Replaces the scene with one built in code (tests).
  Scene& resetScene(std::string name = "Test", int buildIndex = -1);
  bool sceneLoadPending() const { return pendingLoad_.has_value(); }
  /// The content error of the last scene load that failed (cleared by the next success).
  const std::optional<LoadError>& lastLoadError() const { return lastLoadError_; }
  /// Keeps a root object alive across scene loads.
  void dontDestroyOnLoad(Object& root);

  /// Removes an object at the end of this frame (after `delay` seconds: scaled time).
  void destroy(Object* o, float delay = 0);
  /// Runs `f` at the end of this frame (structural changes queued by systems).
  void defer(std::function<void()> f) { deferred_.push_back(std::move(f)); }

  // ---- services (set by the composition root) ----
  Storage& storage() { return *storage_; }
  AudioSystem& audio() { return *audio_; }
  Device& device() { return *device_; }
  Input& input() { return *input_; }
  UiSystem& ui() { return *ui_; }
  PhysicsWorld* physics() { return physics_; }
  NavSystem* nav() { return nav_; }
  Renderer* renderer() { return renderer_; }
  void setStorage(Storage* s) { storage_ = s; }
  void setAudio(AudioSystem* a) { audio_ = a; }
  void setDevice(Device* d) { device_ = d; }
  void setInput(Input* i) { input_ = i; }
  void setUi(UiSystem* u) { ui_ = u; }
  void setPhysics(PhysicsWorld* p) { physics_ = p; }
  void setNav(NavSystem* n) { nav_ = n; }
  void setRenderer(Renderer* r) { renderer_ = r; }
  /// Systems driven by the frame loop, in the order added.
  void addSystem(FrameSystem* s) { systems_.push_back(s); }
  /// Takes a system out of the loop (between frames), e.g. before it goes out of scope.
  void removeSystem(FrameSystem* s) { std::erase(systems_, s); }
  /// Any service by type that a module stored here (the ad SDK, for instance).
  template <class T>
  T* service() const;
  template <class T>
  void setService(T* s);

  // ---- scheduled calls and routines (Behaviour's invoke/startRoutine land here) ----
  void schedule(Behaviour& b, OpName op, float delay, float repeatRate);
  void cancelScheduled(const Behaviour& b, std::optional<OpName> op);
  bool isScheduled(const Behaviour& b, std::optional<OpName> op) const;
  std::size_t pendingCalls() const { return calls_.size(); }
  void startRoutine(Behaviour& owner, Routine r);
  void stopRoutines(const Behaviour& owner);
  void stopRoutinesOf(const Object& o);
  std::size_t runningRoutines() const;

  /// Lifecycle bookkeeping (called by Object and Component).
  void componentLive(Component& c, bool live);
  void componentDestroyed(Component& c);

  /// A log of engine-level events ("not available yet" notes, content warnings).
  void log(const std::string& line);

 private:
  struct RoutineSlot {
    Handle<Behaviour> owner;
    Routine::Handle h;
    WaitKind wait;
    double until;
    long long frame;
    bool dead;
  };
  struct DelayedDestroy {
    double due;
    Handle<Object> target;
  };

  void runStarts();
  void runFixedSteps();
  void runScheduled();
  void runRoutines();
  void flushDestroys();
  void applySceneLoad();
  void resumeRoutine(RoutineSlot& r);
  void compact(std::vector<Behaviour*>& list);
  void destroyNow(Object* o);

  EngineConfig config_;
  Time time_;
  Random random_;
  Assets assets_;
  std::vector<std::string> buildList_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> scene_;
  std::optional<int> pendingLoad_;

  Storage* storage_ = nullptr;
  AudioSystem* audio_ = nullptr;
  Device* device_ = nullptr;
  Input* input_ = nullptr;
  UiSystem* ui_ = nullptr;
  PhysicsWorld* physics_ = nullptr;
  NavSystem* nav_ = nullptr;
  Renderer* renderer_ = nullptr;
  std::vector<FrameSystem*> systems_;
  std::vector<std::pair<std::type_index, void*>> services_;
  std::optional<LoadError> lastLoadError_;

  // Hook lists: only live behaviours that override the hook. Entries are nulled when a
  // behaviour leaves and compacted after the pass, so passes never see a structural change.
  std::vector<Behaviour*> startList_;
  std::vector<Behaviour*> updateList_;
  std::vector<Behaviour*> fixedList_;
  std::vector<Behaviour*> lateList_;
  int iterating_ = 0;
  bool listsDirty_ = false;

  std::vector<ScheduledCall> calls_;  // a min-heap on (due, seq)
  std::uint64_t nextSeq_ = 1;
  std::vector<RoutineSlot> routines_;
  std::vector<RoutineSlot> newRoutines_;
  bool runningRoutinePass_ = false;

  std::vector<Handle<Object>> destroyQueue_;
  std::vector<DelayedDestroy> delayedDestroys_;
  std::vector<std::function<void()>> deferred_;
  double accumulator_ = 0;
};

template <class T>
T* Engine::service() const {
  for (auto& [t, p] : services_)
    if (t == std::type_index(typeid(T))) return static_cast<T*>(p);
  return nullptr;
}

template <class T>
void Engine::setService(T* s) {
  for (auto& [t, p] : services_)
    if (t == std::type_index(typeid(T))) {
      p = s;
      return;
    }
  services_.emplace_back(std::type_index(typeid(T)), s);
}

}  // namespace engine
