#include "engine/core/Engine.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Registry.h"
#include "engine/core/SceneLoader.h"
#include "engine/storage/Storage.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <cassert>

namespace engine {

Engine::Engine(EngineConfig config)
    : config_(std::move(config)), random_(config_.seed), assets_(config_.contentRoot) {
  persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1);
  scene_ = std::make_unique<Scene>(*this, "Empty", -1);
  LoadError err;
  if (auto doc = assets_.readJson("build.json", &err)) {
    if (doc->contains("scenes") && (*doc)["scenes"].is_array())
      for (auto& s : (*doc)["scenes"])
        if (s.is_string()) buildList_.push_back(s.get<std::string>());
  }
  calls_.reserve(1024);
  routines_.reserve(256);
}

Engine::~Engine() {
  // Tear the scenes down with their lifecycle calls, then free any routine frames left.
  for (Scene* s : {scene_.get(), persistent_.get()}) {
    std::vector<Object*> roots = s->roots();
    for (Object* r : roots) Lifecycle::destroyTree(*r);
  }
  scene_.reset();
  persistent_.reset();
  for (auto& r : routines_)
    if (r.h) r.h.destroy();
  for (auto& r : newRoutines_)
    if (r.h) r.h.destroy();
}

void Engine::log(const std::string& line) { spdlog::info("{}", line); }

// ---- the frame ----------------------------------------------------------------------
//
// Frame order (pinned by a test):
//   1. advance time: deltaTime = frame time x timeScale (frame time capped at 1/3 s);
//   2. start for every live behaviour that has not started;
//   3. physics: while the accumulator holds fixedDeltaTime: fixedUpdate of all ->
//      physics step -> trigger and collision events;
//   4. input -> interface pointer events and click handlers (unscaled);
//   5. update of all;
//   6. scheduled calls that are due, in due-time order, ties in request order;
//   7. routines whose wait is over;
//   8. lateUpdate of all;
//   9. deferred destroys; then a requested scene load replaces the scene;
//  10. render (skipped headless).
void Engine::frame(double frameSeconds) {
  float unscaled = static_cast<float>(std::min<double>(frameSeconds, Time::kMaxFrameTime));
  time_.unscaledDeltaTime = unscaled;
  time_.unscaledTime += unscaled;
  time_.realtimeSinceStartup += unscaled;
  time_.deltaTime = unscaled * time_.timeScale;
  time_.time += time_.deltaTime;
  ++time_.frameCount;

  runStarts();
  runFixedSteps();
  for (FrameSystem* s : systems_) s->processInput();

  ++iterating_;
  for (std::size_t i = 0; i < updateList_.size(); ++i)
    if (Behaviour* b = updateList_[i]; b && b->started_) b->update();
  --iterating_;

  runScheduled();
  runRoutines();

  ++iterating_;
  for (std::size_t i = 0; i < lateList_.size(); ++i)
    if (Behaviour* b = lateList_[i]; b && b->started_) b->lateUpdate();
  --iterating_;
  if (listsDirty_) {
    compact(startList_);
    compact(updateList_);
    compact(fixedList_);
    compact(lateList_);
    listsDirty_ = false;
  }

  flushDestroys();
  applySceneLoad();
  if (!config_.headless)
    for (FrameSystem* s : systems_) s->render();
}

void Engine::runStarts() {
  // Behaviours that become live while starts run (a start that creates objects) are
  // started in the same pass.
  ++iterating_;
  for (std::size_t i = 0; i < startList_.size(); ++i) {
    Behaviour* b = startList_[i];
    if (!b || b->started_ || !b->isLive()) continue;
    b->started_ = true;
    startList_[i] = nullptr;
    b->start();
  }
  --iterating_;
  startList_.erase(std::remove(startList_.begin(), startList_.end(), nullptr), startList_.end());
}

void Engine::runFixedSteps() {
  accumulator_ += time_.deltaTime;
  const double frameTime = time_.time;
  const float frameDelta = time_.deltaTime;
  const float step = time_.fixedDeltaTime;
  // A tiny tolerance keeps 0.02 s steps from slipping a frame on rounding.
  while (accumulator_ + 1e-9 >= step && step > 0) {
    accumulator_ -= step;
    time_.fixedTime += step;
    time_.inFixedStep = true;
    time_.time = time_.fixedTime;
    time_.deltaTime = step;
    ++iterating_;
    for (std::size_t i = 0; i < fixedList_.size(); ++i)
      if (Behaviour* b = fixedList_[i]; b && b->started_) b->fixedUpdate();
    --iterating_;
    for (FrameSystem* s : systems_) s->physicsStep(step);
    for (FrameSystem* s : systems_) s->dispatchPhysicsEvents();
    time_.inFixedStep = false;
  }
  time_.time = frameTime;
  time_.deltaTime = frameDelta;
}

// ---- lifecycle lists --------------------------------------------------------------------

void Engine::componentLive(Component& c, bool live) {
  auto* b = dynamic_cast<Behaviour*>(&c);
  if (!b) return;
  auto remove = [&](std::vector<Behaviour*>& list) {
    auto it = std::find(list.begin(), list.end(), b);
    if (it == list.end()) return;
    if (iterating_ > 0) {
      *it = nullptr;
      listsDirty_ = true;
    } else {
      list.erase(it);
    }
  };
  unsigned h = b->hooks_;
  if (live) {
    if (!b->started_) startList_.push_back(b);
    if (h & kHookUpdate) updateList_.push_back(b);
    if (h & kHookFixedUpdate) fixedList_.push_back(b);
    if (h & kHookLateUpdate) lateList_.push_back(b);
  } else {
    remove(startList_);
    if (h & kHookUpdate) remove(updateList_);
    if (h & kHookFixedUpdate) remove(fixedList_);
    if (h & kHookLateUpdate) remove(lateList_);
  }
}

void Engine::componentDestroyed(Component& c) {
  if (auto* b = dynamic_cast<Behaviour*>(&c)) stopRoutines(*b);
}

void Engine::compact(std::vector<Behaviour*>& list) {
  list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

// ---- scheduled calls ----------------------------------------------------------------

void Engine::schedule(Behaviour& b, OpName op, float delay, float repeatRate) {
  calls_.push_back({time_.time + delay, nextSeq_++, Handle<Behaviour>(&b), op, repeatRate});
  std::push_heap(calls_.begin(), calls_.end(), std::greater<>{});
}

void Engine::cancelScheduled(const Behaviour& b, std::optional<OpName> op) {
  Handle<Behaviour> h(const_cast<Behaviour*>(&b));
  auto gone = [&](const ScheduledCall& c) { return c.target == h && (!op || c.op == *op); };
  auto end = std::remove_if(calls_.begin(), calls_.end(), gone);
  if (end == calls_.end()) return;
  calls_.erase(end, calls_.end());
  std::make_heap(calls_.begin(), calls_.end(), std::greater<>{});
}

bool Engine::isScheduled(const Behaviour& b, std::optional<OpName> op) const {
  Handle<Behaviour> h(const_cast<Behaviour*>(&b));
  return std::any_of(calls_.begin(), calls_.end(),
                     [&](const ScheduledCall& c) { return c.target == h && (!op || c.op == *op); });
}

// Times are sums of float steps (0.02f is a hair under 0.02), so "2.5 s later" is
// compared with a small tolerance: a call or wait lands on the frame it was meant for.
constexpr double kTimeEpsilon = 1e-5;

void Engine::runScheduled() {
  // Only calls that are due are looked at: pending ones cost nothing per frame.
  while (!calls_.empty() && calls_.front().due <= time_.time + kTimeEpsilon) {
    std::pop_heap(calls_.begin(), calls_.end(), std::greater<>{});
    ScheduledCall call = calls_.back();
    calls_.pop_back();
    Behaviour* b = call.target.get();
    if (!b) continue;  // its behaviour was destroyed: the request dies with it
    if (call.repeatRate >= 0) {
      // Re-armed before it runs, so that a cancel inside the call removes the repeat too.
      ScheduledCall next = call;
      next.due = call.due + std::max(call.repeatRate, 1e-4f);
      next.seq = nextSeq_++;
      calls_.push_back(next);
      std::push_heap(calls_.begin(), calls_.end(), std::greater<>{});
    }
    if (!Registry::call(*b, call.op))
      spdlog::warn("scheduled call '{}' not found on '{}'", call.op.str(), b->object().path());
  }
}

// ---- routines -----------------------------------------------------------------------

void Engine::startRoutine(Behaviour& owner, Routine r) {
  Routine::Handle h = r.release();
  if (!h) return;
  RoutineSlot slot{Handle<Behaviour>(&owner), h, WaitKind::None, 0, time_.frameCount, false};
  resumeRoutine(slot);  // the first step runs at once
  if (!slot.h) return;
  (runningRoutinePass_ ? newRoutines_ : routines_).push_back(slot);
}

void Engine::resumeRoutine(RoutineSlot& r) {
  r.h.resume();
  if (r.h.done()) {
    r.h.destroy();
    r.h = {};
    return;
  }
  auto& p = r.h.promise();
  r.wait = p.wait;
  r.frame = time_.frameCount;
  switch (p.wait) {
    case WaitKind::Seconds: r.until = time_.time + p.duration; break;
    case WaitKind::RealSeconds: r.until = time_.realtimeSinceStartup + p.duration; break;
    default: r.until = 0; break;
  }
}

void Engine::runRoutines() {
  runningRoutinePass_ = true;
  for (std::size_t i = 0; i < routines_.size(); ++i) {
    RoutineSlot& r = routines_[i];
    if (r.dead || !r.h) continue;
    Behaviour* owner = r.owner.get();
    if (!owner || !owner->object().activeInHierarchy()) {
      r.dead = true;
      continue;
    }
    bool ready = false;
    switch (r.wait) {
      case WaitKind::None:
      case WaitKind::NextFrame: ready = time_.frameCount > r.frame; break;
      case WaitKind::Seconds: ready = time_.time + kTimeEpsilon >= r.until; break;
      case WaitKind::RealSeconds: ready = time_.realtimeSinceStartup + kTimeEpsilon >= r.until; break;
    }
    if (!ready) continue;
    RoutineSlot copy = r;  // resuming may start routines; keep our own copy safe
    resumeRoutine(copy);
    bool stopped = routines_[i].dead;  // it may have deactivated its own object
    routines_[i] = copy;
    routines_[i].dead = stopped || !copy.h;
  }
  runningRoutinePass_ = false;
  // Drop finished and stopped routines, then take in those started during the pass.
  for (auto& r : routines_)
    if (r.dead && r.h) {
      r.h.destroy();
      r.h = {};
    }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RoutineSlot& r) { return !r.h; }),
                  routines_.end());
  for (auto& r : newRoutines_) routines_.push_back(r);
  newRoutines_.clear();
}

void Engine::stopRoutines(const Behaviour& owner) {
  Handle<Behaviour> h(const_cast<Behaviour*>(&owner));
  for (auto* list : {&routines_, &newRoutines_})
    for (auto& r : *list)
      if (r.owner == h) r.dead = true;
  // Frames are freed at the end of the routine pass (a routine may be stopping itself).
  if (!runningRoutinePass_) {
    for (auto* list : {&routines_, &newRoutines_}) {
      for (auto& r : *list)
        if (r.dead && r.h) {
          r.h.destroy();
          r.h = {};
        }
      list->erase(std::remove_if(list->begin(), list->end(), [](const RoutineSlot& r) { return !r.h; }), list->end());
    }
  }
}

void Engine::stopRoutinesOf(const Object& o) {
  for (const auto& c : o.components())
    if (auto* b = dynamic_cast<const Behaviour*>(c.get())) stopRoutines(*b);
}

std::size_t Engine::runningRoutines() const {
  std::size_t n = 0;
  for (auto* list : {&routines_, &newRoutines_})
    for (auto& r : *list)
      if (!r.dead && r.h) ++n;
  return n;
}

// ---- destroy ------------------------------------------------------------------------

void Engine::destroy(Object* o, float delay) {
  if (!o) return;
  if (delay > 0)
    delayedDestroys_.push_back({time_.time + delay, Handle<Object>(o)});
  else
    destroyQueue_.push_back(Handle<Object>(o));
}

void Engine::destroyNow(Object* o) {
  if (!o || o->destroyed()) return;
  Lifecycle::destroyTree(*o);
  if (Object* p = o->parent())
    p->releaseChild(o);
  else if (!scene_->releaseRoot(o))
    persistent_->releaseRoot(o);
}

void Engine::flushDestroys() {
  for (std::size_t i = 0; i < delayedDestroys_.size();) {
    if (delayedDestroys_[i].due <= time_.time + kTimeEpsilon) {
      destroyQueue_.push_back(delayedDestroys_[i].target);
      delayedDestroys_[i] = delayedDestroys_.back();
      delayedDestroys_.pop_back();
    } else {
      ++i;
    }
  }
  // Deferred work may queue destroys; destroys may defer work: run until both are empty.
  while (!destroyQueue_.empty() || !deferred_.empty()) {
    std::vector<Handle<Object>> queue;
    queue.swap(destroyQueue_);
    for (auto& h : queue) destroyNow(h.get());
    std::vector<std::function<void()>> work;
    work.swap(deferred_);
    for (auto& f : work) f();
  }
}

// ---- scenes -------------------------------------------------------------------------

int Engine::buildIndexOf(std::string_view name) const {
  for (std::size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == name) return static_cast<int>(i);
  return -1;
}

void Engine::loadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
    spdlog::warn("scene index {} is not in the build list", buildIndex);
    return;
  }
  pendingLoad_ = buildIndex;
}

void Engine::loadScene(const std::string& name) {
  int i = buildIndexOf(name);
  if (i < 0) {
    spdlog::warn("scene '{}' is not in the build list", name);
    return;
  }
  pendingLoad_ = i;
}

void Engine::applySceneLoad() {
  if (!pendingLoad_) return;
  int index = *pendingLoad_;
  pendingLoad_.reset();
  if (auto err = loadSceneNow(index)) spdlog::error("{}", err->describe());
}

Scene& Engine::resetScene(std::string name, int buildIndex) {
  for (FrameSystem* s : systems_) s->sceneUnloading(*scene_);
  std::vector<Object*> roots = scene_->roots();
  for (Object* r : roots) Lifecycle::destroyTree(*r);
  if (storage_) storage_->flush();  // the store commits at every scene change
  scene_ = std::make_unique<Scene>(*this, std::move(name), buildIndex);
  destroyQueue_.clear();
  delayedDestroys_.erase(std::remove_if(delayedDestroys_.begin(), delayedDestroys_.end(),
                                        [](const DelayedDestroy& d) { return !d.target; }),
                         delayedDestroys_.end());
  return *scene_;
}

std::optional<LoadError> Engine::loadSceneNow(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size()))
    return LoadError{"build.json", "/scenes", "no scene at build index " + std::to_string(buildIndex)};
  const std::string name = buildList_[buildIndex];
  std::string file = "scenes/" + name + ".json";
  LoadError err;
  auto doc = assets_.readJson(file, &err);
  if (!doc) {
    lastLoadError_ = err;
    return err;
  }
  resetScene(name, buildIndex);
  std::vector<Object*> created;
  Lifecycle::suspend();
  auto buildErr = SceneLoader::buildScene(*scene_, *doc, file, created);
  Lifecycle::resume();
  if (buildErr) {
    lastLoadError_ = buildErr;
    return buildErr;
  }
  lastLoadError_.reset();
  for (FrameSystem* s : systems_) s->sceneLoaded(*scene_);
  SceneLoader::activate(created);
  return std::nullopt;
}

void Engine::dontDestroyOnLoad(Object& root) {
  Object* r = root.root();
  if (&r->scene() == persistent_.get()) return;
  std::unique_ptr<Object> owned = scene_->releaseRoot(r);
  if (!owned) return;
  r->forEachInHierarchy([&](Object& o) { o.scene_ = persistent_.get(); });
  persistent_->adoptRoot(std::move(owned));
}

}  // namespace engine
