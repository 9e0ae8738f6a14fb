#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a parent and children, a
// transform and components.
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace engine {

class Object : public Tracked {
 public:
  Object(Scene& scene, std::string name);
  ~Object() override;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool compareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  /// Moves the object to another physics layer (0-31); takes effect in the next step.
  void setLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Shows or hides the object (and with it every child).
  void setActive(bool on);

  Object* parent() const { return parent_; }
  const std::vector<Object*>& children() const { return childList_; }
  /// Moves the object under a new parent (null: to the scene root).
  void setParent(Object* parent, bool keepWorldPose = true);
  Object* root();
  /// Child by slash path relative to this object ("Controller Buttons/Gas").
  Object* find(std::string_view path) const;
  /// Slash path from the scene root.
  std::string path() const;
  /// True when `o` is this object or below it.
  bool isAncestorOf(const Object* o) const;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }
  Engine& engine() const;

  template <class T, class... Args>
  T* addComponent(Args&&... args);
  /// Adds an already built component (the registry's factories use this).
  Component* addComponent(std::unique_ptr<Component> c, const TypeInfo* type, unsigned hooks);

  /// First live component of type T (or derived from it), in the order they were added.
  template <class T>
  T* getComponent() const;
  template <class T>
  void getComponents(std::vector<T*>& out) const;
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  bool destroyed() const { return destroyed_; }

  /// Calls f for this object and everything below it, depth first, in hierarchy order.
  template <class F>
  void forEachInHierarchy(F&& f);

 private:
  friend class Transform;
  friend class Scene;
  friend class Engine;
  friend class Lifecycle;
  friend class SceneLoader;
  void transformWritten();
  void updateActiveInHierarchy(bool parentActive);
  template <class T>
  T* findComponent() const;
  /// Forgets every remembered lookup: the set of live components changed.
  void componentsChanged() const { lookups_.clear(); }
  void adoptChild(std::unique_ptr<Object> child);
  std::unique_ptr<Object> releaseChild(Object* child);

  Scene* scene_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool everActive_ = false;
  Object* parent_ = nullptr;
  std::vector<std::unique_ptr<Object>> children_;
  std::vector<Object*> childList_;
  std::vector<std::unique_ptr<Component>> components_;
  // Answers of getComponent by the type asked for (null answers too): behaviours ask
  // for their neighbours every frame, and each fresh answer walks the components with a
  // dynamic_cast. Cleared whenever a component is added or destroyed.
  struct ComponentLookup {
    const std::type_info* type;
    void* found;
  };
  mutable std::vector<ComponentLookup> lookups_;
  Transform transform_;
};

// ---- templates -------------------------------------------------------------

template <class T>
T* Object::getComponent() const {
  const std::type_info* type = &typeid(T);
  for (const ComponentLookup& l : lookups_)
    if (l.type == type) return static_cast<T*>(l.found);
  T* found = findComponent<T>();
  lookups_.push_back({type, found});
  return found;
}

template <class T>
T* Object::findComponent() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) return t;
  return nullptr;
}

template <class T>
void Object::getComponents(std::vector<T*>& out) const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyed_) out.push_back(t);
}

template <class T>
T* Object::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = getComponent<T>()) return t;
  for (const Object* c : childList_)
    if (T* t = c->getComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void Object::getComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  getComponents<T>(out);
  for (const Object* c : childList_) c->getComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* Object::getComponentInParent() const {
  for (const Object* o = this; o; o = o->parent_)
    if (T* t = o->getComponent<T>()) return t;
  return nullptr;
}

template <class F>
void Object::forEachInHierarchy(F&& f) {
  f(*this);
  for (std::size_t i = 0; i < childList_.size(); ++i) childList_[i]->forEachInHierarchy(f);
}

}  // namespace engine

#include "engine/core/Behaviour.h"
#include "engine/core/Registry.h"

namespace engine {

template <class T, class... Args>
T* Object::addComponent(Args&&... args) {
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = c.get();
  addComponent(std::move(c), Registry::typeOf<T>(), hookMaskOf<T>());
  return raw;
}

}  // namespace engine
