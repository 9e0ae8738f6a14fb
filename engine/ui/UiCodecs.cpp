/*
 * Converts fill methods, text alignments and button bindings between content JSON and engine
 * values. The two enumerations share one reader driven by name tables. A binding is resolved in
 * steps, each needing the one before: the type name gives the type, the type gives the operation,
 * the target path gives an object, and that object must hold a component of the type. Problems are
 * reported through the load context, whose pointer names the JSON key at fault.
 */
#include "engine/ui/UiCodecs.h"

#include <array>

namespace engine {

namespace {

// Each position must equal the enumerator's value in Ui.h, because indexes are cast to the enum
// and back: "Vertical" at 2 is FillMethod::Vertical. Reorder or extend both together.
constexpr std::array<const char*, 4> kFillNames = {"None", "Horizontal", "Vertical", "Radial360"};
constexpr std::array<const char*, 9> kAlignNames = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                    "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                    "LowerLeft",  "LowerCenter",  "LowerRight"};

/// Reads an enumeration written by name or by number; fails naming the choices.
template <class E, std::size_t N>
void readEnum(const nlohmann::json& j, E& out, LoadContext& ctx, const std::array<const char*, N>& names) {
  if (j.is_number_integer()) {
    int v = j.get<int>();
    // A number outside the table falls through to the error below, as does an unknown name.
    if (v >= 0 && v < static_cast<int>(N)) {
      out = static_cast<E>(v);
      return;
    }
  } else if (j.is_string()) {
    for (std::size_t k = 0; k < N; ++k)
      if (j.get<std::string>() == names[k]) {
        out = static_cast<E>(k);
        return;
      }
  }
  std::string choices;
  for (std::size_t k = 0; k < N; ++k) choices += (k ? ", " : "") + std::string(names[k]);
  ctx.fail("expected one of " + choices);
}

/// The first component of `o` whose registered type is `t` or derives from it.
Component* componentOfType(const Object& o, const TypeInfo* t) {
  for (const auto& c : o.components())
    if (c->type() && c->type()->isA(t)) return c.get();
  return nullptr;
}

// The operation's declared kind decides which JSON is accepted. Int refuses 3.0, while Float
// accepts a plain 3.
void readArgument(const nlohmann::json& j, const OpInfo& op, Binding& out, LoadContext& ctx) {
  switch (op.arg) {
    case ArgKind::None:
      // Reached whenever the key "arg" is present, even with a null value.
      return ctx.fail("operation '" + op.name.str() + "' takes no argument");
    case ArgKind::Int:
      if (!j.is_number_integer()) return ctx.fail("operation '" + op.name.str() + "' takes a whole number");
      out.arg = Value::integer(j.get<long long>());
      return;
    case ArgKind::Float:
      if (!j.is_number()) return ctx.fail("operation '" + op.name.str() + "' takes a number");
      out.arg = Value::number(j.get<double>());
      return;
    case ArgKind::String:
      if (!j.is_string()) return ctx.fail("operation '" + op.name.str() + "' takes a string");
      out.arg = Value::string(j.get<std::string>());
      return;
    case ArgKind::Object:
      out.arg = Value::object(readObjectPath(j, ctx));
      return;
  }
}

}  // namespace

// `m` must be a declared enumerator, since it indexes the table directly.
const char* fillMethodName(FillMethod m) { return kFillNames[static_cast<std::size_t>(m)]; }
const char* textAlignName(TextAlign a) { return kAlignNames[static_cast<std::size_t>(a)]; }

void FieldCodec<FillMethod>::read(const nlohmann::json& j, FillMethod& out, LoadContext& ctx) {
  readEnum(j, out, ctx, kFillNames);
}
Value FieldCodec<FillMethod>::value(FillMethod m) { return Value::string(fillMethodName(m)); }

void FieldCodec<TextAlign>::read(const nlohmann::json& j, TextAlign& out, LoadContext& ctx) {
  readEnum(j, out, ctx, kAlignNames);
}
Value FieldCodec<TextAlign>::value(TextAlign a) { return Value::string(textAlignName(a)); }

void FieldCodec<Binding>::read(const nlohmann::json& j, Binding& out, LoadContext& ctx) {
  if (!j.is_object()) return ctx.fail("expected a binding {\"target\", \"type\", \"op\"}");
  const std::string base = ctx.pointer;
  // Problems point at the key that has them ("/onClick/0/op").
  auto failAt = [&](const char* key, std::string message) {
    ctx.pointer = base + "/" + key;
    ctx.fail(std::move(message));
    ctx.pointer = base;
  };
  // Unknown keys are refused so that a misspelt "args" is reported instead of being silently
  // ignored.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "target" && it.key() != "type" && it.key() != "op" && it.key() != "arg")
      return failAt(it.key().c_str(), "unknown binding key '" + it.key() + "' (target, type, op, arg)");
  if (!j.contains("type") || !j["type"].is_string()) return failAt("type", "binding needs \"type\": a registered type name");
  if (!j.contains("op") || !j["op"].is_string()) return failAt("op", "binding needs \"op\": an operation name");
  std::string typeName = j["type"].get<std::string>();
  const TypeInfo* type = Registry::instance().find(typeName);
  if (!type) return failAt("type", "unknown type '" + typeName + "'");
  OpName op(j["op"].get<std::string>());
  const OpInfo* info = type->op(op);
  if (!info) return failAt("op", "type '" + typeName + "' has no operation '" + op.str() + "'");
  if (!j.contains("target") || j["target"].is_null()) return failAt("target", "binding needs \"target\": an object path");
  // readObjectPath is handed ctx and not a key, so the pointer is moved by hand and put back
  // before the early return.
  ctx.pointer = base + "/target";
  Object* target = readObjectPath(j["target"], ctx);
  ctx.pointer = base;
  if (ctx.failed() || !target) return;
  Component* c = componentOfType(*target, type);
  if (!c) return failAt("target", "object '" + target->path() + "' has no " + typeName);
  // `out` is untouched until target, type and operation have all been resolved. The type name is
  // kept as content wrote it, even when the component found is of a derived type; Button::bound
  // compares against that spelling.
  out.target = c;
  out.op = op;
  out.typeName = typeName;
  // Clears what `out` held before, so a binding without "arg" carries null.
  out.arg = Value::null();
  if (!j.contains("arg")) return;
  ctx.pointer = base + "/arg";
  readArgument(j["arg"], *info, out, ctx);
  ctx.pointer = base;
}

// A readable summary, not the JSON form: read() accepts only an object. A target that no longer
// resolves prints as "null".
Value FieldCodec<Binding>::value(const Binding& b) {
  Component* c = b.target.get();
  std::string where = c ? c->object().path() : "null";
  return Value::string(b.typeName + "." + b.op.str() + " on " + where);
}

}  // namespace engine
