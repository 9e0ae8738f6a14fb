#pragma once
// A loaded scene: its root objects, searches by path, tag and type, and the creation of
// objects from templates.
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct Template;
struct LoadError;

class Scene {
 public:
  Scene(Engine& engine, std::string name, int buildIndex);
  ~Scene();

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  Engine& engine() const { return engine_; }

  /// A new empty object (under `parent`, or at the root). Its components get their
  /// lifecycle calls as they are added.
  Object* createObject(std::string name, Object* parent = nullptr);

  /// A copy of a template at a position and rotation; its name gets "(Clone)".
  /// Null when the template's content is bad (the error says why).
  Object* instantiate(const Template& t, Vec3 position, Quat rotation, Object* parent = nullptr,
                      LoadError* error = nullptr);

  const std::vector<Object*>& roots() const { return rootList_; }

  // Searches cover this scene, then the objects that persist across loads.
  /// Object by slash path from the root ("VantorCanvas/PausePanel/RESUME"); active or not.
  Object* find(std::string_view path) const;
  /// First active object with the tag, in hierarchy order.
  Object* findWithTag(std::string_view tag) const;
  void findAllWithTag(std::string_view tag, std::vector<Object*>& out) const;
  /// First component of type T on an active object, in hierarchy order (includeInactive: any).
  template <class T>
  T* findObjectOfType(bool includeInactive = false) const;
  template <class T>
  void findObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const;

  /// Calls f for every object of this scene (persistent ones excluded), depth first.
  template <class F>
  void forEachObject(F&& f) const {
    for (std::size_t i = 0; i < rootList_.size(); ++i) rootList_[i]->forEachInHierarchy(f);
  }

  /// The scene holding objects that survive scene loads (null for that scene itself).
  Scene* persistent() const;

 private:
  friend class Object;
  friend class Engine;
  friend class SceneLoader;
  void adoptRoot(std::unique_ptr<Object> o);
  std::unique_ptr<Object> releaseRoot(Object* o);
  Object* findInRoots(std::string_view path) const;

  Engine& engine_;
  std::string name_;
  int buildIndex_;
  std::vector<std::unique_ptr<Object>> roots_;
  std::vector<Object*> rootList_;
};

template <class T>
T* Scene::findObjectOfType(bool includeInactive) const {
  for (const Scene* s = this; s; s = (s == this ? persistent() : nullptr))
    for (Object* r : s->rootList_)
      if (T* t = r->getComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void Scene::findObjectsOfType(std::vector<T*>& out, bool includeInactive) const {
  for (const Scene* s = this; s; s = (s == this ? persistent() : nullptr))
    for (Object* r : s->rootList_) r->getComponentsInChildren<T>(out, includeInactive);
}

}  // namespace engine
