#pragma once
// Content codecs of the interface types: button bindings and the enumerations, which
// content writes by name ("Radial360", "MiddleLeft") or by number.
#include "engine/core/Reflect.h"
#include "engine/ui/Ui.h"

namespace engine {

/// {"target": "<object path>", "type": "<registered type>", "op": "<operation>", "arg": 3}
/// The target must carry a component of that type and the type must have the operation;
/// "arg" (a number, a string, or an object path for object operations) is optional.
template <>
struct FieldCodec<Binding> {
  static void read(const nlohmann::json& j, Binding& out, LoadContext& ctx);
  static Value value(const Binding& b);
};

template <>
struct FieldCodec<FillMethod> {
  static void read(const nlohmann::json& j, FillMethod& out, LoadContext& ctx);
  static Value value(FillMethod m);
};

template <>
struct FieldCodec<TextAlign> {
  static void read(const nlohmann::json& j, TextAlign& out, LoadContext& ctx);
  static Value value(TextAlign a);
};

const char* fillMethodName(FillMethod m);
const char* textAlignName(TextAlign a);

}  // namespace engine
