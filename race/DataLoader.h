#pragma once
// Reads the player's boat and name for the race manager from the saved state: the boat
// is the content template ResourceFolder + "PlayerVehicle", the racer name the saved
// "PlayerName" when it is not empty.
//
// Content: one per race scene (any object); the race manager runs it on creation when
// its loadRacePreferences is set.
#include "engine/core/Behaviour.h"

#include <string>

namespace engine {
template <class T>
class TypeBuilder;
}

namespace zelkar {

class DataLoader : public engine::Behaviour {
 public:
  std::string ResourceFolder = "PlayerVehicles/";

  /// Sets the scene's race manager's playerCar and playerName from the saved state.
  void LoadRacePreferences();

  static void reflect(engine::TypeBuilder<DataLoader>& t);
};

}  // namespace zelkar
