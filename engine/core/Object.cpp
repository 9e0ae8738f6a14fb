/*
 * Maintains the object tree and takes components through awake, enable, disable and destroy.
 * Structural changes update the tree and its cached active flags first, then pass the affected
 * objects to Lifecycle. Its refresh compares a component's flags with its recorded live state and
 * calls a hook only when they differ, so flags must be written before refresh runs. Destroying a
 * tree here marks and notifies; the memory stays until the owning unique_ptr lets go.
 */
#include "engine/core/Object.h"

#include "engine/core/Engine.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <cassert>

namespace engine {

Object::Object(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

Object::~Object() {
  // Children and components go with their object; components first, so that none of
  // them sees a half-destroyed child list.
  components_.clear();
  children_.clear();
}

Engine& Object::engine() const { return scene_->engine(); }

void Object::setLayer(int layer) {
  assert(layer >= 0 && layer < 32);
  if (layer_ == layer) return;
  layer_ = layer;
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (components_[i]->listens_) components_[i]->onLayerChanged();
}

void Object::transformWritten() {
  for (std::size_t i = 0; i < components_.size(); ++i)
    if (components_[i]->listens_) components_[i]->onTransformWritten();
  // Children move with their parent; bodies on children follow as well.
  for (Object* c : childList_) c->transformWritten();
}

Object* Object::root() {
  Object* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

// Consumes one path segment per pass: "A/B" looks for child A, then for B below it. The first
// matching sibling wins, with no return to a later one of the same name. An empty path yields this
// object, and a missing segment yields null.
Object* Object::find(std::string_view path) const {
  const Object* cur = this;
  while (!path.empty() && cur) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Object* next = nullptr;
    for (const Object* c : cur->childList_)
      if (c->name_ == part && !c->destroyed_) {
        next = c;
        break;
      }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Object*>(cur);
}

std::string Object::path() const {
  return parent_ ? parent_->path() + "/" + name_ : name_;
}

bool Object::isAncestorOf(const Object* o) const {
  for (; o; o = o->parent_)
    if (o == this) return true;
  return false;
}

void Object::adoptChild(std::unique_ptr<Object> child) {
  child->parent_ = this;
  childList_.push_back(child.get());
  children_.push_back(std::move(child));
}

// Hands ownership to the caller and keeps childList_ in step with children_. Null means the object
// was not a direct child.
std::unique_ptr<Object> Object::releaseChild(Object* child) {
  auto it = std::find_if(children_.begin(), children_.end(), [&](auto& p) { return p.get() == child; });
  if (it == children_.end()) return nullptr;
  std::unique_ptr<Object> out = std::move(*it);
  children_.erase(it);
  childList_.erase(std::find(childList_.begin(), childList_.end(), child));
  out->parent_ = nullptr;
  return out;
}

void Object::setParent(Object* newParent, bool keepWorldPose) {
  // isAncestorOf also counts the object itself, so this refuses moves that would make a cycle.
  if (newParent == parent_ || newParent == this || (newParent && isAncestorOf(newParent))) return;
  // The pose is read before detaching, while the old parent still applies.
  Vec3 pos = transform_.position();
  Quat rot = transform_.rotation();
  // Between release and adoption this local is the sole owner of the object running this method.
  std::unique_ptr<Object> self = parent_ ? parent_->releaseChild(this) : scene_->releaseRoot(this);
  if (newParent) {
    // The object joins its new parent's scene (persistent objects stay persistent).
    forEachInHierarchy([&](Object& o) { o.scene_ = newParent->scene_; });
    newParent->adoptChild(std::move(self));
  } else {
    scene_->adoptRoot(std::move(self));
  }
  transform_.markDirty();
  if (keepWorldPose)
    transform_.setPositionAndRotation(pos, rot);
  // A root has no parent to switch it off, so it counts as having an active one.
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  if ((activeSelf_ && parentActive) != activeInHierarchy_) {
    std::vector<Object*> changed;
    forEachInHierarchy([&](Object& o) { changed.push_back(&o); });
    updateActiveInHierarchy(parentActive);
    Lifecycle::activateTree(changed);
  }
}

void Object::updateActiveInHierarchy(bool parentActive) {
  activeInHierarchy_ = activeSelf_ && parentActive;
  for (Object* c : childList_) c->updateActiveInHierarchy(activeInHierarchy_);
}

void Object::setActive(bool on) {
  if (activeSelf_ == on) return;
  activeSelf_ = on;
  bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
  bool before = activeInHierarchy_;
  updateActiveInHierarchy(parentActive);
  // Below an inactive parent only activeSelf_ changes: false && true and false && false are both
  // false, so no hooks run.
  if (before == activeInHierarchy_) return;
  std::vector<Object*> changed;
  forEachInHierarchy([&](Object& o) { changed.push_back(&o); });
  if (!activeInHierarchy_)
    for (Object* o : changed) engine().stopRoutinesOf(*o);
  Lifecycle::activateTree(changed);
}

Component* Object::addComponent(std::unique_ptr<Component> c, const TypeInfo* type, unsigned hooks) {
  Component* raw = c.get();
  raw->object_ = this;
  raw->type_ = type;
  raw->hooks_ = hooks;
  components_.push_back(std::move(c));
  // A lookup may have remembered null for this type before the component arrived.
  componentsChanged();
  // A component added while suspended or inactive stays unawoken until awakeObject reaches it.
  if (!Lifecycle::suspended() && activeInHierarchy_ && !destroyed_) {
    everActive_ = true;
    raw->awoken_ = true;
    raw->awake();
    Lifecycle::refresh(*raw);
  }
  return raw;
}

// ---- lifecycle ------------------------------------------------------------------

void Lifecycle::awakeObject(Object& o) {
  if (!o.activeInHierarchy_ || o.destroyed_) return;
  o.everActive_ = true;
  // Index loop: awake may add components to its own object.
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component* c = o.components_[i].get();
    if (c->awoken_ || c->destroyed_) continue;
    // Set before the call, so a nested awakeObject skips this component instead of awaking it
    // twice.
    c->awoken_ = true;
    c->awake();
  }
}

void Lifecycle::refresh(Component& c) {
  bool shouldLive = c.enabled_ && c.awoken_ && !c.destroyed_ && c.object_->activeInHierarchy_ &&
                    !c.object_->destroyed_;
  if (shouldLive == c.live_) return;
  // Recorded before the hooks, so a nested refresh with unchanged flags returns early.
  c.live_ = shouldLive;
  c.object_->engine().componentLive(c, shouldLive);
  if (shouldLive)
    c.onEnable();
  else
    c.onDisable();
}

void Lifecycle::refreshObject(Object& o) {
  for (std::size_t i = 0; i < o.components_.size(); ++i) refresh(*o.components_[i]);
}

void Lifecycle::activateTree(const std::vector<Object*>& objects) {
  // Awake everything first so that components finding each other at creation see a
  // complete set, then enable in hierarchy order.
  std::vector<Handle<Object>> handles(objects.begin(), objects.end());
  for (auto& h : handles)
    if (Object* o = h.get()) awakeObject(*o);
  for (auto& h : handles)
    if (Object* o = h.get()) refreshObject(*o);
}

void Lifecycle::destroyTree(Object& root) {
  std::vector<Object*> all;
  root.forEachInHierarchy([&](Object& o) { all.push_back(&o); });
  Engine& engine = root.engine();
  for (Object* o : all) {
    // Marking the whole tree first makes shouldLive false for its components, which is what
    // triggers onDisable in the next pass.
    o->destroyed_ = true;
    engine.stopRoutinesOf(*o);
  }
  for (Object* o : all) refreshObject(*o);  // onDisable for what was live
  for (Object* o : all)
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      // Components that never awoke get no onDestroy. The flag is set after the call, so a
      // component can still be looked up during its own onDestroy, while those handled earlier
      // cannot.
      if (c->awoken_ && !c->destroyed_) c->onDestroy();
      c->destroyed_ = true;
      o->componentsChanged();  // an onDestroy above may have looked this one up
      engine.componentDestroyed(*c);
    }
}

}  // namespace engine
