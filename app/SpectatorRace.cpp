/*
 * Runs a race from loading to results by stepping the engine with a fixed time step and reading
 * the race's components between frames. The race choice goes into storage and the autopilot is
 * switched on before the scene loads. After that the loop takes its figures from the RaceTally on
 * the object that holds RaceManager, and keeps just the time of the next table itself. Standings
 * are built afresh from each racer's Statistics when they are printed, while the results come from
 * the tally's own records.
 */
#include "app/SpectatorRace.h"

#include "ai/Autopilot.h"
#include "ai/RaceTally.h"
#include "race/ProgressTracker.h"
#include "race/RaceClock.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"
#include "state/Keys.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace zelkar {

namespace {

constexpr int kLevel = 1;
constexpr int kRacers = 5;
constexpr int kLaps = 3;
constexpr int kMedium = 1;
// In seconds, 1200 in all, measured on the engine's clock from just after the first frame and not
// on the tally's race time.
constexpr double kTimeLimit = 20 * 60;
// Game seconds between two standings.
constexpr double kStandingsEvery = 15;
constexpr int kBarWidth = 30;

void writeRaceChoice(engine::Storage& s) {
  s.setInt(state::kRaceTypeDb, 0);
  s.setInt(state::kLapNoDb, kLaps);
  s.setInt(state::kAiRacerNoDb, kRacers);
  s.setInt(state::kDifficultyDb, kMedium);
  // The menu writes the boat choice at its start-up; the spectator race skips the menu.
  if (!s.hasKey(state::kPlayerVehicle)) s.setString(state::kPlayerVehicle, "SpeederBoat");
}

float progressOf(const Statistics& s) {
  // A racer without a tracker counts as 0 m, so its gap shows as the leader's whole distance.
  const auto* p = s.object().getComponent<ProgressTracker>();
  return p ? p->progressDistance : 0.0f;
}

std::string bar(float percent) {
  // Adding 0.5 before the cast rounds to the nearest cell: 50% gives 15.5, so 15 cells, and 99%
  // gives 30.2, a full bar. The clamp keeps the count of dashes from going negative, which
  // std::string would take as a huge length.
  const int filled = std::clamp(static_cast<int>(percent / 100.0f * kBarWidth + 0.5f), 0, kBarWidth);
  return "[" + std::string(filled, '#') + std::string(kBarWidth - filled, '-') + "]";
}

void printStandings(std::ostream& out, const RaceTally& tally, const RaceManager& race) {
  std::vector<const Statistics*> field;
  // Racers whose Statistics no longer exist are left out, so printed places can have holes.
  for (const RacerTally& r : tally.entries())
    if (const Statistics* s = r.stats.get()) field.push_back(s);
  std::sort(field.begin(), field.end(), [](auto* a, auto* b) { return a->rank < b->rank; });
  if (field.empty()) return;
  const Statistics& leader = *field.front();
  const auto* lp = leader.object().getComponent<ProgressTracker>();
  const float done = lp ? lp->raceCompletion : 0.0f;
  fmt::print(out, "\n{:>7.1f} s  {} {:5.1f}%\n", tally.raceTime(), bar(done), done);
  for (const Statistics* s : field) {
    std::string state;
    // The order of these tests matters: a leader who is through shows "finished", not "leader".
    // With the leader at 850 m and a racer at 812.4 m the last case prints "+38 m".
    if (s->finishedRace) state = "finished";
    else if (s->knockedOut) state = "out";
    else if (s == &leader) state = "leader";
    else state = fmt::format("+{:.0f} m", progressOf(leader) - progressOf(*s));
    // The lap is capped for display, so a lap count of 4 in a race of three prints as 3/3.
    fmt::print(out, "  {}. {:<12} lap {}/{}  {}\n", s->rank, s->racerName, std::min(s->lap, race.totalLaps),
               race.totalLaps, state);
  }
}

void printResults(std::ostream& out, const RaceTally& tally) {
  std::vector<RacerTally> order = tally.entries();
  // Finishers by their time, then those still out on the course, then knock-outs, the
  // last one out first.
  auto key = [](const RacerTally& r) { return r.finished ? 0 : r.knockedOut ? 2 : 1; };
  // Groups are compared before times, because a finish time and a knock-out time don't rank
  // against each other. Two racers knocked out at 40 s and 90 s come out with the 90 s one ahead.
  std::sort(order.begin(), order.end(), [&](const RacerTally& a, const RacerTally& b) {
    if (key(a) != key(b)) return key(a) < key(b);
    if (a.finished) return a.finishTime < b.finishTime;
    return a.knockoutTime > b.knockoutTime;
  });
  // Stays 0 when nobody finished; no gap is printed then, as gaps are for finishers behind the
  // first.
  const double winner = !order.empty() && order.front().finished ? order.front().finishTime : 0;
  fmt::print(out, "\nResults\n  {:<4} {:<12} {:>9}  {:>9}  {}\n", "Pos", "Name", "Time", "Gap", "Respawns");
  int place = 0;
  for (const RacerTally& r : order) {
    ++place;
    std::string time = r.finished ? FormatTime(static_cast<float>(r.finishTime)) : r.knockedOut ? "out" : "-";
    std::string gap = r.finished && place > 1 ? fmt::format("+{:.2f}s", r.finishTime - winner) : "";
    fmt::print(out, "  {:<4} {:<12} {:>9}  {:>9}  {}{}\n", place, r.name, time, gap, r.respawns,
               r.player ? "   (you, on autopilot)" : "");
  }
}

}  // namespace

int runSpectatorRace(Services& services, int fps, std::ostream& out) {
  engine::Engine& e = *services.engine;
  writeRaceChoice(*services.storage);
  setAutopilot(e, true);
  if (auto err = e.loadSceneNow(kLevel)) {
    fmt::print(out, "zelkar: cannot load the spectator race: {}\n", err->describe());
    return 2;
  }
  fmt::print(out, "Spectator race on {}: {} racers, {} laps, medium opponents, your boat on autopilot.\n",
             e.scene().name(), kRacers, kLaps);
  // An fps of 0 or less is taken as 1, giving steps of one second instead of a division by zero.
  const double dt = 1.0 / std::max(fps, 1);
  auto frame = [&] {
    e.frame(dt);
    services.input.beginFrame();
  };
  frame();  // the race places its racers
  RaceManager* race = RaceManager::instance.get();
  // The countdown is started just from the grid, so a race that has already moved on is left
  // alone.
  if (race && race->state() == RaceState::StartingGrid) race->StartCountdown();

  const double t0 = e.time().time;
  double nextStandings = kStandingsEvery;
  RaceTally* tally = nullptr;
  bool ended = false;
  while (e.time().time - t0 < kTimeLimit) {
    frame();
    race = RaceManager::instance.get();
    if (!race) break;
    if (!tally) tally = race->object().getComponent<RaceTally>();
    // Until a tally turns up there is nothing to print, but the time limit in the loop condition
    // still applies.
    if (!tally) continue;
    if (tally->raceTime() >= nextStandings) {
      printStandings(out, *tally, *race);
      // Stepping from the planned time, not the actual one, keeps tables on multiples of 15 s: one
      // printed at 15.01 s is followed by one due at 30 s.
      nextStandings += kStandingsEvery;
    }
    if (tally->allDone) {
      ended = true;
      break;
    }
  }
  if (tally) {
    if (race) printStandings(out, *tally, *race);
    printResults(out, *tally);
  }
  if (!ended) fmt::print(out, "\nThe race did not end within {:.0f} minutes of race time.\n", kTimeLimit / 60);
  setAutopilot(e, false);
  return ended ? 0 : 1;
}

}  // namespace zelkar
