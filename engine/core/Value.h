#pragma once
// A loosely typed value: what a registered field reads as, and what an operation takes
// as its argument. Used by the scenario runner and content bindings.
#include "engine/core/Handle.h"
#include "engine/math/Math.h"

#include <string>
#include <vector>

namespace engine {

class Object;

enum class ValueKind { Null, Bool, Int, Float, String, Vec3, Color, Object, List };

struct Value {
  ValueKind kind = ValueKind::Null;
  bool b = false;
  long long i = 0;
  double f = 0;
  std::string s;
  Vec3 v{0};
  Color c{};
  Handle<Object> obj;
  std::vector<Value> list;

  static Value null() { return {}; }
  static Value boolean(bool x) { Value r; r.kind = ValueKind::Bool; r.b = x; return r; }
  static Value integer(long long x) { Value r; r.kind = ValueKind::Int; r.i = x; return r; }
  static Value number(double x) { Value r; r.kind = ValueKind::Float; r.f = x; return r; }
  static Value string(std::string x) { Value r; r.kind = ValueKind::String; r.s = std::move(x); return r; }
  static Value vec3(Vec3 x) { Value r; r.kind = ValueKind::Vec3; r.v = x; return r; }
  static Value color(Color x) { Value r; r.kind = ValueKind::Color; r.c = x; return r; }
  static Value object(Object* o);
  static Value listOf(std::vector<Value> items) { Value r; r.kind = ValueKind::List; r.list = std::move(items); return r; }

  /// Text form: numbers as numbers, booleans true/false, strings in double quotes,
  /// objects by their path (or null), lists in brackets.
  std::string display() const;
  /// Numeric value of Int, Float or Bool values.
  double asNumber() const;
};

/// Double-quoted form of a string with \" and \\ escaped.
std::string quoted(const std::string& s);

}  // namespace engine
