#pragma once
// The type registry: each component class registers its name, a factory, its content
// fields and its named operations. Scene loading, the scheduler, button bindings and
// scenario scripts all go through it.
#include "engine/core/OpName.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class LoadContext;

enum class ArgKind { None, Int, Float, String, Object };

struct FieldInfo {
  std::string name;
  /// Reads the field from content; reports problems through the context.
  std::function<void(Component* self, const nlohmann::json& v, LoadContext& ctx)> read;
  /// The field's current value.
  std::function<Value(const Component* self)> get;
  bool classWide = false;
};

struct OpInfo {
  OpName name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component& self, const Value& arg)> call;       // plain operation
  std::function<Routine(Component& self, const Value& arg)> routine; // step routine
};

struct TypeInfo {
  std::string name;
  std::type_index cpp{typeid(void)};
  std::function<std::unique_ptr<Component>()> factory;  // null for abstract types
  unsigned hooks = 0;
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  const TypeInfo* base = nullptr;

  const FieldInfo* field(std::string_view n) const;
  const OpInfo* op(OpName n) const;
  /// True when this type is `t` or derives from it.
  bool isA(const TypeInfo* t) const;
};

class Registry {
 public:
  /// The registry of this process.
  static Registry& instance();

  TypeInfo& add(std::string name, std::type_index cpp);
  const TypeInfo* find(std::string_view name) const;
  const TypeInfo* find(std::type_index cpp) const;
  template <class T>
  static const TypeInfo* typeOf() {
    return instance().find(std::type_index(typeid(T)));
  }
  const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }

  /// Runs a named operation on a component; false when its type has no such operation.
  static bool call(Component& c, OpName op, const Value& arg = {});
  /// Starts a named routine on a behaviour; false when there is none of that name.
  static bool startRoutine(Component& c, OpName op, const Value& arg = {});

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byCpp_;
};

}  // namespace engine
