#pragma once
// The numbered settings of the main races. Content stores them as plain integers, so
// the values are fixed: scenes, saved choices and scripts all use these numbers.

namespace zelkar {

/// How a race is decided. Only the first three are reachable from the menu.
enum class RaceType : int {
  Circuit = 0,      // a fixed number of laps
  LapKnockout = 1,  // after each lap the last racer drops out
  Checkpoints = 4,  // a count-down clock that time checkpoints top up
};

/// Where the race stands; every change goes through RaceManager::SwitchRaceState.
enum class RaceState : int {
  StartingGrid = 0,
  Racing = 1,
  Paused = 2,
  Complete = 3,
  KnockedOut = 4,  // the player is out
  Replay = 5,
};

/// Direction of the racers' lap clocks.
enum class TimerType : int { CountUp = 0, CountDown = 1 };

/// How the player's grid slot is chosen.
enum class PlayerSpawnPosition : int { Randomized = 0, Selected = 1 };

/// How opponent templates are picked for the grid.
enum class AiSpawnType : int { Randomized = 0, Order = 1 };

/// Opponent strength handed to the opponent drivers (Custom: as set on each opponent).
enum class AiDifficulty : int { Custom = 0, Easy = 1, Medium = 2, Hard = 3 };

}  // namespace zelkar
