#pragma once
// One entry of a race's general reward table: what a finishing place pays and opens.
// Written in content as {"currency": 500, "vehicleUnlock": "", "trackUnlock": ""}.
#include "engine/core/Reflect.h"

#include <string>

namespace zelkar {

struct RaceReward {
  int currency = 0;
  std::string vehicleUnlock;
  std::string trackUnlock;
};

}  // namespace zelkar

namespace engine {

template <>
struct FieldCodec<zelkar::RaceReward> {
  static void read(const nlohmann::json& j, zelkar::RaceReward& out, LoadContext& ctx);
  static Value value(const zelkar::RaceReward& r);
};

}  // namespace engine
