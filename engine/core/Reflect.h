#pragma once
// Registering a component class: its fields (read from content, read back by scripts)
// and its named operations. Include this in the .cpp that describes a class:
//
//   void RaceManager::reflect(engine::TypeBuilder<RaceManager>& t) {
//     t.field("totalLaps", &RaceManager::totalLaps)
//      .op("StartRace", &RaceManager::StartRace);
//   }
//   ... engine::registerType<RaceManager>("RaceManager");
#include "engine/core/Assets.h"
#include "engine/core/Object.h"
#include "engine/core/Registry.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

/// What the loader knows while it reads one document (a scene or a template).
class LoadContext {
 public:
  LoadContext(Assets& assets, std::string file, Object* docRoot, Scene* scene)
      : assets_(assets), file_(std::move(file)), docRoot_(docRoot), scene_(scene) {}

  Assets& assets() { return assets_; }
  const std::string& file() const { return file_; }
  /// The JSON pointer of the value being read.
  std::string pointer;
  /// The object whose component is being read.
  Object* self = nullptr;

  /// Resolves a content path: "." is the object itself; in a template, "a/b" is below
  /// the template's root and "~" the root itself; in a scene, "a/b" starts at a root object.
  Object* resolve(std::string_view path) const;

  void fail(std::string message);
  bool failed() const { return error_.has_value(); }
  const std::optional<LoadError>& error() const { return error_; }

 private:
  Assets& assets_;
  std::string file_;
  Object* docRoot_;
  Scene* scene_;
  std::optional<LoadError> error_;
};

// ---- field codecs ------------------------------------------------------------

template <class T, class = void>
struct FieldCodec;  // specialise for new field types: read(json, T&, ctx) and value(const T&)

template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <>
struct FieldCodec<bool> {
  static void read(const nlohmann::json& j, bool& out, LoadContext& ctx) {
    if (!j.is_boolean()) return ctx.fail("expected true or false");
    out = j.get<bool>();
  }
  static Value value(bool v) { return Value::boolean(v); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void read(const nlohmann::json& j, T& out, LoadContext& ctx) {
    if (!j.is_number_integer()) return ctx.fail("expected a whole number");
    out = j.get<T>();
  }
  static Value value(T v) { return Value::integer(static_cast<long long>(v)); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
  static void read(const nlohmann::json& j, T& out, LoadContext& ctx) {
    if (!j.is_number_integer()) return ctx.fail("expected a whole number (enumeration value)");
    out = static_cast<T>(j.get<int>());
  }
  static Value value(T v) { return Value::integer(static_cast<long long>(v)); }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void read(const nlohmann::json& j, T& out, LoadContext& ctx) {
    if (!j.is_number()) return ctx.fail("expected a number");
    out = j.get<T>();
  }
  static Value value(T v) { return Value::number(static_cast<double>(v)); }
};

template <>
struct FieldCodec<std::string> {
  static void read(const nlohmann::json& j, std::string& out, LoadContext& ctx) {
    if (!j.is_string()) return ctx.fail("expected a string");
    out = j.get<std::string>();
  }
  static Value value(const std::string& v) { return Value::string(v); }
};

template <>
struct FieldCodec<Vec3> {
  static void read(const nlohmann::json& j, Vec3& out, LoadContext& ctx);
  static Value value(Vec3 v) { return Value::vec3(v); }
};

template <>
struct FieldCodec<Vec2> {
  static void read(const nlohmann::json& j, Vec2& out, LoadContext& ctx);
  static Value value(Vec2 v) { return Value::vec3(Vec3(v, 0)); }
};

template <>
struct FieldCodec<Quat> {  // written as Euler angles [pitch, yaw, roll] in degrees
  static void read(const nlohmann::json& j, Quat& out, LoadContext& ctx);
  static Value value(Quat q) { return Value::vec3(math::eulerAngles(q)); }
};

template <>
struct FieldCodec<Color> {  // [r, g, b], [r, g, b, a] (0..1) or "#rrggbb" / "#rrggbbaa"
  static void read(const nlohmann::json& j, Color& out, LoadContext& ctx);
  static Value value(Color c) { return Value::color(c); }
};

/// Reads a content path (string, or null for none) into an object.
Object* readObjectPath(const nlohmann::json& j, LoadContext& ctx);

template <class T>
struct FieldCodec<Handle<T>> {
  static void read(const nlohmann::json& j, Handle<T>& out, LoadContext& ctx) {
    Object* o = readObjectPath(j, ctx);
    if (ctx.failed() || !o) {
      out.reset();
      return;
    }
    if constexpr (std::is_same_v<T, Object>) {
      out = o;
    } else {
      T* c = o->getComponent<T>();
      if (!c) return ctx.fail("object '" + o->path() + "' has no component of the field's type");
      out = c;
    }
  }
  static Value value(const Handle<T>& h) {
    T* p = h.get();
    if constexpr (std::is_same_v<T, Object>) {
      return Value::object(p);
    } else {
      return Value::object(p ? &p->object() : nullptr);
    }
  }
};

template <class A>
struct FieldCodec<std::shared_ptr<A>, std::enable_if_t<std::is_base_of_v<Asset, A>>> {
  static void read(const nlohmann::json& j, std::shared_ptr<A>& out, LoadContext& ctx) {
    if (j.is_null()) {
      out.reset();
      return;
    }
    if (!j.is_string()) return ctx.fail("expected an asset path");
    LoadError err;
    out = loadAsset<A>(ctx.assets(), j.get<std::string>(), &err);
    if (!out) ctx.fail(err.message);
  }
  static Value value(const std::shared_ptr<A>& a) { return a ? Value::string(a->path) : Value::null(); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void read(const nlohmann::json& j, std::vector<T>& out, LoadContext& ctx) {
    if (!j.is_array()) return ctx.fail("expected a list");
    out.clear();
    std::string base = ctx.pointer;
    for (std::size_t i = 0; i < j.size(); ++i) {
      ctx.pointer = base + "/" + std::to_string(i);
      T item{};
      FieldCodec<T>::read(j[i], item, ctx);
      if (ctx.failed()) return;
      out.push_back(std::move(item));
    }
    ctx.pointer = base;
  }
  static Value value(const std::vector<T>& v) {
    std::vector<Value> items;
    items.reserve(v.size());
    for (const T& x : v) items.push_back(FieldCodec<T>::value(x));
    return Value::listOf(std::move(items));
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_array_v<T>>>;  // use std::vector or std::array

// ---- operation arguments -----------------------------------------------------------

template <class A>
struct ArgTraits;
template <>
struct ArgTraits<int> {
  static constexpr ArgKind kind = ArgKind::Int;
  static int from(const Value& v) { return static_cast<int>(v.asNumber()); }
};
template <>
struct ArgTraits<float> {
  static constexpr ArgKind kind = ArgKind::Float;
  static float from(const Value& v) { return static_cast<float>(v.asNumber()); }
};
template <>
struct ArgTraits<std::string> {
  static constexpr ArgKind kind = ArgKind::String;
  static std::string from(const Value& v) { return v.s; }
};
template <>
struct ArgTraits<const std::string&> : ArgTraits<std::string> {};
template <>
struct ArgTraits<Object*> {
  static constexpr ArgKind kind = ArgKind::Object;
  static Object* from(const Value& v) { return v.obj.get(); }
};

// ---- the builder -------------------------------------------------------------------

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}
  TypeInfo& info() { return info_; }

  /// A content field backed by a member of T (or of a base of T).
  template <class U, class F>
    requires std::is_base_of_v<U, T>
  TypeBuilder& field(std::string name, F U::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.read = [member](Component* self, const nlohmann::json& j, LoadContext& ctx) {
      FieldCodec<F>::read(j, static_cast<T*>(self)->*member, ctx);
    };
    f.get = [member](const Component* self) {
      return FieldCodec<F>::value(static_cast<const T*>(self)->*member);
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// A content field read and written through a getter and a setter of T.
  template <class U, class F, class G>
    requires std::is_base_of_v<U, T>
  TypeBuilder& property(std::string name, G (U::*getter)() const, void (U::*setter)(F)) {
    using V = std::decay_t<F>;
    FieldInfo f;
    f.name = std::move(name);
    f.read = [setter](Component* self, const nlohmann::json& j, LoadContext& ctx) {
      V v{};
      FieldCodec<V>::read(j, v, ctx);
      if (!ctx.failed()) (static_cast<T*>(self)->*setter)(v);
    };
    f.get = [getter](const Component* self) {
      return FieldCodec<V>::value((static_cast<const T*>(self)->*getter)());
    };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// A class-wide value (shared by every instance), readable by scripts.
  template <class F>
  TypeBuilder& classField(std::string name, F* variable) {
    FieldInfo f;
    f.name = std::move(name);
    f.classWide = true;
    f.read = [variable](Component*, const nlohmann::json& j, LoadContext& ctx) {
      FieldCodec<F>::read(j, *variable, ctx);
    };
    f.get = [variable](const Component*) { return FieldCodec<F>::value(*variable); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  /// A named operation without argument.
  template <class U>
    requires std::is_base_of_v<U, T>
  TypeBuilder& op(std::string name, void (U::*fn)()) {
    OpInfo o;
    o.name = OpName(name);
    o.call = [fn](Component& self, const Value&) { (static_cast<T&>(self).*fn)(); };
    info_.ops.push_back(std::move(o));
    return *this;
  }

  /// A named operation with one int, float, string or object argument.
  template <class U, class A>
    requires std::is_base_of_v<U, T>
  TypeBuilder& op(std::string name, void (U::*fn)(A)) {
    OpInfo o;
    o.name = OpName(name);
    o.arg = ArgTraits<A>::kind;
    o.call = [fn](Component& self, const Value& v) { (static_cast<T&>(self).*fn)(ArgTraits<A>::from(v)); };
    info_.ops.push_back(std::move(o));
    return *this;
  }

  /// A step routine startable by name.
  template <class U>
    requires std::is_base_of_v<U, T>
  TypeBuilder& routine(std::string name, Routine (U::*fn)()) {
    OpInfo o;
    o.name = OpName(name);
    o.routine = [fn](Component& self, const Value&) { return (static_cast<T&>(self).*fn)(); };
    info_.ops.push_back(std::move(o));
    return *this;
  }

  template <class U, class A>
    requires std::is_base_of_v<U, T>
  TypeBuilder& routine(std::string name, Routine (U::*fn)(A)) {
    OpInfo o;
    o.name = OpName(name);
    o.arg = ArgTraits<A>::kind;
    o.routine = [fn](Component& self, const Value& v) {
      return (static_cast<T&>(self).*fn)(ArgTraits<A>::from(v));
    };
    info_.ops.push_back(std::move(o));
    return *this;
  }

 private:
  TypeInfo& info_;
};

/// Registers T under `name`; T::reflect(TypeBuilder<T>&) describes it when it exists.
/// `Base` (optional) lends its fields and operations to T.
template <class T, class Base = void>
TypeInfo& registerType(std::string name) {
  TypeInfo& info = Registry::instance().add(std::move(name), std::type_index(typeid(T)));
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
    info.factory = [] { return std::unique_ptr<Component>(new T()); };
  }
  info.hooks = hookMaskOf<T>();
  if constexpr (!std::is_void_v<Base>) info.base = Registry::typeOf<Base>();
  if constexpr (requires(TypeBuilder<T>& b) { T::reflect(b); }) {
    TypeBuilder<T> b(info);
    T::reflect(b);
  }
  return info;
}

}  // namespace engine
