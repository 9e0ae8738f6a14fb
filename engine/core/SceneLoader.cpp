/*
 * Turns parsed JSON into scene objects in two passes. The first walks the document recursively,
 * creating objects and components and setting names, tags, layers and poses, while component
 * fields and the active and enabled flags are queued. The second reads the queued fields and then
 * applies the flags. The first error ends the build, and whatever was made by then is taken out of
 * the scene again. After a successful build the caller holds the list of created objects, which is
 * what activate needs to start their lifecycle.
 */
#include "engine/core/SceneLoader.h"

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Reflect.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {
namespace {

// Fields are read after every object of the document exists, so that paths resolve.
struct PendingFields {
  Component* component;
  // Points into the scene or template JSON rather than holding a copy, so that JSON must stay
  // alive and unchanged until readFields is done.
  const nlohmann::json* doc;
  // Place of the component in its document, such as "/objects/0/components/1"; readFields appends
  // the key for error messages.
  std::string pointer;
  // Null for components written in a scene document.
  Object* docRoot;
  std::string file;
};

// Serves a single build: call object for each top-level description, then readFields once if no
// error is set. The queues are not cleared in between or afterwards.
class Builder {
 public:
  Builder(Scene& scene, std::vector<Object*>& created) : scene_(scene), created_(created) {}

  // Holds the first failure only; once it is set, object refuses further work.
  std::optional<LoadError> error;

  // Builds the description and everything below it, depth first. A null result means that error is
  // set, and callers pass the null straight up.
  Object* object(const nlohmann::json& j, Object* parent, const std::string& file, const std::string& ptr,
                 Object* docRoot, bool templateRoot, int depth) {
    if (error) return nullptr;
    // Child nesting and template use both add one to the depth, so a template that includes itself
    // ends with this error at depth 65 instead of recursing without end.
    if (depth > 64) return fail(file, ptr, "objects nested too deeply (a template that includes itself?)");
    if (!j.is_object()) return fail(file, ptr, "expected an object description");

    Object* o = nullptr;
    if (auto t = j.find("template"); t != j.end()) {
      // A copy of a template placed here; the keys beside "template" adjust it.
      if (!t->is_string()) return fail(file, ptr + "/template", "expected a template path");
      LoadError err;
      auto templ = scene_.engine().assets().templ(t->get<std::string>(), &err);
      if (!templ) return fail(file, ptr + "/template", err.message);
      // The template is built first, under its own file name and an empty pointer, so errors
      // inside it name the template file. The loop below then lays this object's keys on top: a
      // position here replaces the template's, while components and children are added to those it
      // has.
      o = object(templ->doc, parent, templ->file, "", nullptr, true, depth + 1);
      if (!o) return nullptr;
    } else {
      auto n = j.find("name");
      if (n == j.end() || !n->is_string()) return fail(file, ptr + "/name", "every object needs a name");
      o = scene_.createObject(n->get<std::string>(), parent);
      // Listed before its keys are read, so that discard finds it if one of them fails. A template
      // copy was already listed by the inner call. Parents always come before their children.
      created_.push_back(o);
      if (templateRoot) docRoot = o;
    }
    Object* root = docRoot;

    // nlohmann::json walks the keys in alphabetical order, not in file order, so children are
    // built before the object's own components.
    for (auto& [key, v] : j.items()) {
      std::string p = ptr + "/" + key;
      if (key == "name") {
        if (!v.is_string()) return fail(file, p, "expected a string");
        o->setName(v.get<std::string>());
      } else if (key == "tag") {
        if (!v.is_string()) return fail(file, p, "expected a string");
        o->setTag(v.get<std::string>());
      } else if (key == "layer") {
        // A value that is neither a string nor an integer, such as 10.5, becomes -1 and fails the
        // range check.
        int layer = v.is_string() ? layers::fromName(v.get<std::string>()) : (v.is_number_integer() ? v.get<int>() : -1);
        if (layer < 0 || layer > 31) return fail(file, p, "expected a layer 0-31 or a layer name");
        o->setLayer(layer);
      } else if (key == "active") {
        if (!v.is_boolean()) return fail(file, p, "expected true or false");
        activeFlags_.emplace_back(o, v.get<bool>());
      } else if (key == "position" || key == "rotation" || key == "scale") {
        // The three keys share one reading step; a malformed value leaves its error in the context
        // and ends the build before the transform is written.
        LoadContext ctx(scene_.engine().assets(), file, nullptr, &scene_);
        ctx.pointer = p;
        Vec3 val{0};
        FieldCodec<Vec3>::read(v, val, ctx);
        if (ctx.failed()) return failWith(*ctx.error());
        if (key == "position") o->transform().setLocalPosition(val);
        else if (key == "rotation") o->transform().setLocalRotation(math::euler(val));
        else o->transform().setLocalScale(val);
      } else if (key == "components") {
        if (!components(v, o, file, p, root)) return nullptr;
      } else if (key == "children") {
        if (!v.is_array()) return fail(file, p, "expected a list of objects");
        for (std::size_t k = 0; k < v.size(); ++k) {
          Object* child = object(v[k], o, file, p + "/" + std::to_string(k), root, false, depth + 1);
          if (!child) return nullptr;
        }
      } else if (key != "template" && key != "comment") {
        // A misspelt key is an error rather than silently ignored.
        return fail(file, p, "unknown object key '" + key + "'");
      }
    }
    return o;
  }

  // Attaches the components with the values their factories give them and queues their JSON for
  // readFields. False means that error is set.
  bool components(const nlohmann::json& list, Object* o, const std::string& file, const std::string& ptr,
                  Object* docRoot) {
    // fail returns a null object pointer; the comma drops it and makes the result false.
    if (!list.is_array()) return fail(file, ptr, "expected a list of components"), false;
    for (std::size_t k = 0; k < list.size(); ++k) {
      const nlohmann::json& c = list[k];
      std::string p = ptr + "/" + std::to_string(k);
      if (!c.is_object()) return fail(file, p, "expected a component description"), false;
      auto t = c.find("type");
      if (t == c.end() || !t->is_string()) return fail(file, p + "/type", "every component needs a type"), false;
      const TypeInfo* type = Registry::instance().find(t->get<std::string>());
      if (!type) return fail(file, p + "/type", "unknown component type '" + t->get<std::string>() + "'"), false;
      if (!type->factory) return fail(file, p + "/type", "component type '" + type->name + "' cannot be created from content"), false;
      Component* comp = o->addComponent(type->factory(), type, type->hooks);
      pending_.push_back({comp, &c, p, docRoot, file});
    }
    return true;
  }

  // Second pass over the components, in the order they were attached. It needs the whole tree in
  // place, because a field may name an object that comes later in the document.
  bool readFields() {
    for (const PendingFields& f : pending_) {
      LoadContext ctx(scene_.engine().assets(), f.file, f.docRoot, &scene_);
      ctx.self = &f.component->object();
      const TypeInfo* type = f.component->type();
      for (auto& [key, v] : f.doc->items()) {
        ctx.pointer = f.pointer + "/" + key;
        if (key == "type") continue;
        // The flag is handled here and never looked up among the type's fields.
        if (key == "enabled") {
          if (!v.is_boolean()) return failWith({f.file, ctx.pointer, "expected true or false"}), false;
          enabledFlags_.emplace_back(f.component, v.get<bool>());
          continue;
        }
        const FieldInfo* field = type->field(key);
        if (!field) return failWith({f.file, ctx.pointer, "type '" + type->name + "' has no field '" + key + "'"}), false;
        field->read(f.component, v, ctx);
        if (ctx.failed()) return failWith(*ctx.error()), false;
      }
    }
    // Flags are applied last: the lifecycle is suspended, so nothing runs yet.
    for (auto& [c, on] : enabledFlags_) c->setEnabled(on);
    // When an object has two queued values the later one wins: a template's "active" is queued
    // before that of the object placing it.
    for (auto& [o, on] : activeFlags_) o->setActive(on);
    return true;
  }

 private:
  // Keeps an earlier error if there is one, and returns null so that a caller can report and leave
  // in one statement.
  Object* fail(const std::string& file, const std::string& ptr, std::string msg) {
    if (!error) error = LoadError{file, ptr, std::move(msg)};
    return nullptr;
  }
  Object* failWith(LoadError e) {
    if (!error) error = std::move(e);
    return nullptr;
  }

  Scene& scene_;
  std::vector<Object*>& created_;
  std::vector<PendingFields> pending_;
  std::vector<std::pair<Component*, bool>> enabledFlags_;
  std::vector<std::pair<Object*, bool>> activeFlags_;
};

}  // namespace

// Takes out every object in the list, so a build must be given a list holding nothing the caller
// wants to keep.
void SceneLoader::discard(Scene& scene, std::vector<Object*>& created) {
  // Remove what a failed build made. Find the topmost objects first: releasing one
  // deletes everything below it, so nothing may be looked at after that.
  std::vector<Object*> tops;
  // An object is topmost if its parent is absent from the list, as with a template built under an
  // existing object. With a new boat holding a new sail, only the boat is released.
  for (Object* o : created)
    if (!o->parent() || std::find(created.begin(), created.end(), o->parent()) == created.end()) tops.push_back(o);
  for (Object* o : tops) {
    if (o->parent()) o->parent()->releaseChild(o);
    else scene.releaseRoot(o);
  }
  // The pointers lead to deleted objects by now, so the caller must not get them back.
  created.clear();
}

std::optional<LoadError> SceneLoader::buildScene(Scene& scene, const nlohmann::json& doc, const std::string& file,
                                                 std::vector<Object*>& created) {
  Builder b(scene, created);
  // Both shape checks return before anything is created, so there is nothing to discard. The
  // contains test must come first, as reading a missing key from a const document is not allowed.
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
    return LoadError{file, "/objects", "a scene needs a list of objects"};
  for (auto& [key, v] : doc.items())
    if (key != "objects" && key != "comment" && key != "name")
      return LoadError{file, "/" + key, "unknown scene key '" + key + "'"};
  const auto& objs = doc["objects"];
  for (std::size_t k = 0; k < objs.size() && !b.error; ++k)
    b.object(objs[k], nullptr, file, "/objects/" + std::to_string(k), nullptr, false, 0);
  if (!b.error) b.readFields();
  if (b.error) {
    discard(scene, created);
    return b.error;
  }
  return std::nullopt;
}

// Returns the root of the copy, or null on failure, with the reason in error unless that pointer
// is null. The parent is not part of the created list, so a failed build leaves it in place.
Object* SceneLoader::buildTemplate(Scene& scene, const Template& t, Object* parent, LoadError* error,
                                   std::vector<Object*>& created) {
  Builder b(scene, created);
  Object* root = b.object(t.doc, parent, t.file, "", nullptr, true, 0);
  if (!b.error) b.readFields();
  if (b.error) {
    if (error) *error = *b.error;
    discard(scene, created);
    return nullptr;
  }
  return root;
}

void SceneLoader::activate(const std::vector<Object*>& created) {
  // Collected in full before the lifecycle starts, so callbacks cannot change which objects are
  // chosen. Parents stay ahead of their children.
  std::vector<Object*> active;
  for (Object* o : created)
    if (o->activeInHierarchy()) active.push_back(o);
  Lifecycle::activateTree(active);
}

}  // namespace engine
