#pragma once
// Puts the racers of a main race on the grid: clamps the race size to the grid, picks
// the player's slot and the opponents' templates, copies them onto the slots, gives
// every racer its race record and its name, and then either starts the countdown or
// waits on the starting grid.
#include <string>
#include <vector>

namespace engine {
class Object;
struct Template;
}  // namespace engine

namespace zelkar {

class RaceManager;

class RaceSpawner {
 public:
  explicit RaceSpawner(RaceManager& race) : race_(race) {}

  void spawnRacers();

  /// The names of a names text: one per line, blank lines and line-end marks left out.
  static std::vector<std::string> parseNames(const std::string& text);

 private:
  void clampRaceSize(int slots);
  /// Opponent templates in the order they will take the free slots.
  std::vector<const engine::Template*> pickOpponents(int count);
  engine::Object* spawnOne(const engine::Template& t, engine::Object& slot, bool player);
  void prepareRacer(engine::Object& racer, bool player);
  void nameRacers(const std::vector<engine::Object*>& racers);

  RaceManager& race_;
};

}  // namespace zelkar
