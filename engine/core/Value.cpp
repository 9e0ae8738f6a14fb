/*
 * Makes object values and converts a Value to text or to a number. Both conversions switch on the
 * kind and read only the member that belongs to it; a list prints by calling display on its items.
 */
#include "engine/core/Value.h"

#include "engine/core/Object.h"

#include <fmt/format.h>

namespace engine {

Value Value::object(Object* o) {
  Value r;
  r.kind = ValueKind::Object;
  r.obj = o;
  return r;
}

std::string quoted(const std::string& s) {
  std::string out = "\"";
  for (char ch : s) {
    // Only quotes and backslashes are escaped; a line break passes through as it is.
    if (ch == '"' || ch == '\\') out += '\\';
    out += ch;
  }
  out += '"';
  return out;
}

static std::string numberText(double d) {
  // Whole numbers below 1e15 print without decimals, so 3.0 gives 3; others keep six significant
  // digits, so 0.1234567 gives 0.123457.
  if (d == static_cast<long long>(d) && std::abs(d) < 1e15) return fmt::format("{}", static_cast<long long>(d));
  return fmt::format("{:.6g}", d);
}

std::string Value::display() const {
  switch (kind) {
    case ValueKind::Null: return "null";
    case ValueKind::Bool: return b ? "true" : "false";
    case ValueKind::Int: return fmt::format("{}", i);
    case ValueKind::Float: return numberText(f);
    case ValueKind::String: return quoted(s);
    case ValueKind::Vec3: return fmt::format("[{}, {}, {}]", numberText(v.x), numberText(v.y), numberText(v.z));
    case ValueKind::Color: return fmt::format("[{}, {}, {}, {}]", numberText(c.r), numberText(c.g), numberText(c.b), numberText(c.a));
    case ValueKind::Object: {
      Object* o = obj.get();
      // An empty handle prints null without quotes, which keeps it distinct from a path.
      return o ? quoted(o->path()) : "null";
    }
    case ValueKind::List: {
      std::string out = "[";
      for (std::size_t k = 0; k < list.size(); ++k) out += (k ? ", " : "") + list[k].display();
      return out + "]";
    }
  }
  return "null";
}

double Value::asNumber() const {
  switch (kind) {
    case ValueKind::Int: return static_cast<double>(i);
    case ValueKind::Float: return f;
    case ValueKind::Bool: return b ? 1 : 0;
    // Strings are not parsed: "5" counts as 0 too.
    default: return 0;
  }
}

}  // namespace engine
