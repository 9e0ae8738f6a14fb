/*
 * Stores one TypeInfo per C++ type, findable by name or by type, and runs operations on components
 * through it. Field and operation lookups climb the base chain. That link is looked up when the
 * derived type registers, so a base has to be registered before the types that name it.
 */
#include "engine/core/Registry.h"

#include "engine/core/Behaviour.h"
#include "engine/core/Component.h"

namespace engine {

const FieldInfo* TypeInfo::field(std::string_view n) const {
  // Goes from the type itself towards its bases, so a derived field hides a base field of the same
  // name.
  for (const TypeInfo* t = this; t; t = t->base)
    for (const FieldInfo& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::op(OpName n) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const OpInfo& o : t->ops)
      if (o.name == n) return &o;
  return nullptr;
}

bool TypeInfo::isA(const TypeInfo* t) const {
  for (const TypeInfo* x = this; x; x = x->base)
    if (x == t) return true;
  return false;
}

Registry& Registry::instance() {
  static Registry r;
  return r;
}

TypeInfo& Registry::add(std::string name, std::type_index cpp) {
  if (auto it = byCpp_.find(cpp); it != byCpp_.end()) {
    // Registering twice (tests register per process once, but be forgiving): start afresh.
    TypeInfo& t = *it->second;
    // The entry is emptied in place rather than replaced, so base pointers held by derived types
    // stay good.
    t.fields.clear();
    t.ops.clear();
    return t;
  }
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->cpp = cpp;
  // The vector holds pointers, so this address survives its growth and can be shared by both maps
  // and by callers.
  TypeInfo* raw = info.get();
  types_.push_back(std::move(info));
  byName_[name] = raw;
  byCpp_.emplace(cpp, raw);
  return *raw;
}

const TypeInfo* Registry::find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

const TypeInfo* Registry::find(std::type_index cpp) const {
  auto it = byCpp_.find(cpp);
  return it == byCpp_.end() ? nullptr : it->second;
}

bool Registry::call(Component& c, OpName op, const Value& arg) {
  const TypeInfo* t = c.type();
  const OpInfo* o = t ? t->op(op) : nullptr;
  if (!o) return false;
  // A plain operation wins over a routine; a routine needs a Behaviour to run it, so on other
  // components the call returns false.
  if (o->call) {
    o->call(c, arg);
  } else if (o->routine) {
    auto* b = dynamic_cast<Behaviour*>(&c);
    if (!b) return false;
    b->startRoutine(o->routine(c, arg));
  }
  return true;
}

bool Registry::startRoutine(Component& c, OpName op, const Value& arg) {
  const TypeInfo* t = c.type();
  const OpInfo* o = t ? t->op(op) : nullptr;
  auto* b = dynamic_cast<Behaviour*>(&c);
  // All checks come before o->routine is called, so no coroutine frame is made unless a behaviour
  // can take it.
  if (!o || !o->routine || !b) return false;
  b->startRoutine(o->routine(c, arg));
  return true;
}

}  // namespace engine
