/*
 * Owns the root objects of a scene, creates objects in it and searches them. Two lists describe
 * the same roots in the same order: one owns them, the other gives plain pointers for walking, and
 * adoptRoot and releaseRoot change both together. Searches try this scene first and then the
 * persistent one.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/SceneLoader.h"

#include <algorithm>

namespace engine {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
  // Objects still here are torn down without lifecycle calls (the engine already ran
  // them when it unloaded the scene).
  roots_.clear();
}

Scene* Scene::persistent() const {
  Scene* p = &engine_.persistentScene();
  // Null for the persistent scene itself keeps the searches from visiting it twice.
  return p == this ? nullptr : p;
}

void Scene::adoptRoot(std::unique_ptr<Object> o) {
  o->scene_ = this;
  o->parent_ = nullptr;
  rootList_.push_back(o.get());
  roots_.push_back(std::move(o));
}

// Hands ownership to the caller, or returns null when o is not a root here, as with a child
// object.
std::unique_ptr<Object> Scene::releaseRoot(Object* o) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [&](auto& p) { return p.get() == o; });
  if (it == roots_.end()) return nullptr;
  std::unique_ptr<Object> out = std::move(*it);
  roots_.erase(it);
  // erase needs a valid position, so this relies on o being in both lists.
  rootList_.erase(std::find(rootList_.begin(), rootList_.end(), o));
  return out;
}

Object* Scene::createObject(std::string name, Object* parent) {
  // A child belongs to its parent's scene, which may differ from the one this was called on.
  auto obj = std::make_unique<Object>(parent ? parent->scene() : *this, std::move(name));
  Object* raw = obj.get();
  if (parent) {
    parent->adoptChild(std::move(obj));
    raw->updateActiveInHierarchy(parent->activeInHierarchy());
  } else {
    adoptRoot(std::move(obj));
  }
  return raw;
}

Object* Scene::instantiate(const Template& t, Vec3 position, Quat rotation, Object* parent, LoadError* error) {
  std::vector<Object*> created;
  Lifecycle::suspend();
  Object* root = SceneLoader::buildTemplate(*this, t, parent, error, created);
  // Runs before the null check so that a failed build also ends the suspension.
  Lifecycle::resume();
  if (!root) return nullptr;
  root->setName(root->name() + "(Clone)");
  // Name and placement are set before activate, so the created objects already have them when it
  // runs.
  root->transform().setPositionAndRotation(position, rotation);
  SceneLoader::activate(created);
  return root;
}

Object* Scene::findInRoots(std::string_view path) const {
  std::size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (Object* r : rootList_) {
    // Root names may repeat, so a miss below one root moves on to the next: for "A/B" with two
    // roots "A", the one that has B answers.
    if (r->name() != first || r->destroyed()) continue;
    if (slash == std::string_view::npos) return r;
    if (Object* o = r->find(path.substr(slash + 1))) return o;
  }
  return nullptr;
}

Object* Scene::find(std::string_view path) const {
  if (path.empty()) return nullptr;
  if (path.front() == '/') path.remove_prefix(1);
  if (Object* o = findInRoots(path)) return o;
  if (Scene* p = persistent()) return p->findInRoots(path);
  return nullptr;
}

Object* Scene::findWithTag(std::string_view tag) const {
  Object* found = nullptr;
  // The step goes from this scene to the persistent one and then to null, so there are at most two
  // passes.
  for (const Scene* s = this; s && !found; s = (s == this ? persistent() : nullptr))
    for (Object* r : s->rootList_) {
      r->forEachInHierarchy([&](Object& o) {
        // The walk is not cut short after a match, so !found is what keeps the first one.
        if (!found && o.activeInHierarchy() && !o.destroyed() && o.compareTag(tag)) found = &o;
      });
      if (found) break;
    }
  return found;
}

void Scene::findAllWithTag(std::string_view tag, std::vector<Object*>& out) const {
  for (const Scene* s = this; s; s = (s == this ? persistent() : nullptr))
    for (Object* r : s->rootList_)
      r->forEachInHierarchy([&](Object& o) {
        // Matches are appended and out is not cleared, so a caller reusing a vector keeps its
        // earlier entries.
        if (o.activeInHierarchy() && !o.destroyed() && o.compareTag(tag)) out.push_back(&o);
      });
}

}  // namespace engine
