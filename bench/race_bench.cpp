// A whole main race, headless: 5 racers, 3 laps on the longest course (Level12), the
// player on autopilot, from the menu's start-up to the last racer through. Prints the
// race seconds simulated per CPU second (start-up included), the peak memory, and the
// heap allocations per frame once the race runs (a replaced global operator new counts
// them).
//
//   race_bench [level] [fps] [difficulty]      defaults: 12 60 1
// The level is 1-12 or its scene name, Level1-Level12; a bad argument exits with 2.
#include "ai/Autopilot.h"
#include "ai/RaceTally.h"
#include "app/Services.h"
#include "engine/core/Engine.h"
#include "ai/OpponentControl.h"
#include "race/ProgressTracker.h"
#include "race/RaceManager.h"
#include "race/Statistics.h"
#include "state/Keys.h"
#include "vehicle/VantorCarController.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <sys/resource.h>

#include <atomic>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// ---- allocation counter ----------------------------------------------------------------

namespace {
std::atomic<long long> gAllocations{0};
// With ZK_BENCH_ALLOC_TRACE set, the first allocations of the running race print where
// they come from (pipe through c++filt).
int gTraceLeft = 0;
bool gTracing = false;

void traceAllocation() {
  if (gTraceLeft <= 0 || gTracing) return;
  gTracing = true;
  --gTraceLeft;
  void* frames[12];
  const int n = backtrace(frames, 12);
  // Offsets in the executable, for addr2line -f -C -e race_bench.
  Dl_info self{};
  dladdr(reinterpret_cast<void*>(&traceAllocation), &self);
  std::fprintf(stderr, "allocation:");
  for (int i = 2; i < n; ++i)
    std::fprintf(stderr, " %#lx", static_cast<unsigned long>(static_cast<char*>(frames[i]) -
                                                             static_cast<char*>(self.dli_fbase)));
  std::fprintf(stderr, "\n");
  gTracing = false;
}
}  // namespace

void* operator new(std::size_t n) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  traceAllocation();
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return ::operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  traceAllocation();
  return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return ::operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

double cpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

long peakKilobytes() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return u.ru_maxrss;
}

struct Figures {
  double raceSeconds = 0;     // game time from the level's load to the last racer through
  double cpu = 0;             // CPU seconds, menu start-up and level load included
  double startupCpu = 0;      // of which: the menu, the level load and the first race frame
  long long frames = 0;       // frames of the running race that were counted
  long long allocations = 0;  // heap allocations in those frames
  bool done = false;
  int respawns = 0;
};

/// One line per racer (with ZK_BENCH_VERBOSE set): where the field stands.
void printField(engine::Engine& e, double t) {
  std::vector<zelkar::Statistics*> all;
  e.scene().findObjectsOfType<zelkar::Statistics>(all);
  std::printf("t=%6.1f\n", t);
  for (zelkar::Statistics* s : all) {
    auto* p = s->object().getComponent<zelkar::ProgressTracker>();
    auto* v = s->object().getComponent<zelkar::VantorCarController>();
    auto* d = s->object().getComponent<zelkar::OpponentControl>();
    engine::Vec3 pos = s->transform().position();
    std::printf("  %-10s rank %d lap %d done %5.1f%% %5.1f km/h fin %d ko %d stuck %.1f rev %d front %d thr %.2f st %.2f pos %.0f %.1f %.0f\n",
                s->racerName.c_str(), s->rank, s->lap, p ? p->raceCompletion : -1.0f, v ? v->speedKmh() : -1.0f,
                s->finishedRace, s->knockedOut, d ? d->stuckTimer : -1.0f, d ? d->reverse : -1, d ? d->somethingFront : -1,
                v ? v->throttleInput : 0.0f, v ? v->steerInput : 0.0f, pos.x, pos.y, pos.z);
  }
}

Figures runRace(int level, int fps, int difficulty) {
  const bool verbose = std::getenv("ZK_BENCH_VERBOSE") != nullptr;
  Figures f;
  const double cpu0 = cpuSeconds();
  zelkar::ServiceOptions o;
  o.contentRoot = ZELKAR_CONTENT;
  auto s = zelkar::makeServices(o);
  engine::Engine& e = *s->engine;
  const double dt = 1.0 / fps;
  auto frame = [&] {
    e.frame(dt);
    s->input.beginFrame();
  };

  // The menu's start-up writes the boat choice, as in a real game.
  if (auto err = e.loadSceneNow(0)) std::fprintf(stderr, "menu: %s\n", err->describe().c_str());
  for (int i = 0; i < fps; ++i) frame();
  engine::Storage& st = e.storage();
  st.setInt(state::kRaceTypeDb, 0);
  st.setInt(state::kLapNoDb, 3);
  st.setInt(state::kAiRacerNoDb, 5);
  st.setInt(state::kDifficultyDb, difficulty);
  zelkar::setAutopilot(e, true);
  if (auto err = e.loadSceneNow(level)) std::fprintf(stderr, "level: %s\n", err->describe().c_str());
  const double t0 = e.time().time;
  frame();
  if (zelkar::RaceManager* race = zelkar::RaceManager::instance.get()) race->StartCountdown();
  // The course's navigation mesh is built at the first physics step: count it as start-up.
  frame();
  f.startupCpu = cpuSeconds() - cpu0;

  // Warm-up: the countdown and the first seconds of racing fill every buffer once.
  const double warmUp = 15;
  const double limit = 1200;
  zelkar::RaceTally* tally = nullptr;
  while (e.time().time - t0 < limit) {
    const bool counting = e.time().time - t0 > warmUp;
    if (counting && f.frames == 0 && std::getenv("ZK_BENCH_ALLOC_TRACE")) gTraceLeft = 100000;
    const long long before = gAllocations.load(std::memory_order_relaxed);
    frame();
    if (counting) {
      f.allocations += gAllocations.load(std::memory_order_relaxed) - before;
      ++f.frames;
    }
    if (verbose && e.time().frameCount % (fps * 10) == 0) printField(e, e.time().time - t0);
    if (!tally)
      if (zelkar::RaceManager* race = zelkar::RaceManager::instance.get())
        tally = race->object().getComponent<zelkar::RaceTally>();
    if (tally && tally->allDone) {
      f.done = true;
      f.respawns = tally->respawns;
      break;
    }
  }
  f.raceSeconds = e.time().time - t0;
  zelkar::setAutopilot(e, false);
  s.reset();
  f.cpu = cpuSeconds() - cpu0;
  return f;
}

/// A whole decimal number in [lo, hi], or nothing.
std::optional<int> wholeNumber(std::string_view text, int lo, int hi) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [at, err] = std::from_chars(text.data(), end, value);
  if (text.empty() || err != std::errc() || at != end || value < lo || value > hi) return std::nullopt;
  return value;
}

/// "12" or "Level12": one of the main race levels.
std::optional<int> levelNumber(std::string_view text) {
  constexpr std::string_view prefix = "Level";
  if (text.substr(0, prefix.size()) == prefix) text.remove_prefix(prefix.size());
  return wholeNumber(text, 1, 12);
}

int report(int level, int fps, int difficulty) {
  const Figures f = runRace(level, fps, difficulty);
  std::printf("race on Level%d, 5 racers, 3 laps, %d fps, difficulty %d: %s\n", level, fps, difficulty,
              f.done ? "every racer through" : "time limit reached");
  std::printf("  race seconds simulated   %.1f s (respawns %d)\n", f.raceSeconds, f.respawns);
  std::printf("  CPU seconds              %.3f s (start-up included)\n", f.cpu);
  std::printf("  speed                    %.0fx real time\n", f.raceSeconds / f.cpu);
  std::printf("  of which start-up        %.3f s (menu, level load, first frames); racing alone %.0fx\n",
              f.startupCpu, f.raceSeconds / (f.cpu - f.startupCpu));
  std::printf("  peak memory              %.1f MB\n", peakKilobytes() / 1024.0);
  std::printf("  heap allocations         %.2f per frame over %lld racing frames (%lld in all)\n",
              f.frames ? static_cast<double>(f.allocations) / f.frames : 0.0, f.frames, f.allocations);
  return f.done ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 4) {
    std::fprintf(stderr, "usage: race_bench [level] [fps] [difficulty]   (level 1-12 or Level1-Level12)\n");
    return 2;
  }
  const std::optional<int> level = argc > 1 ? levelNumber(argv[1]) : 12;
  const std::optional<int> fps = argc > 2 ? wholeNumber(argv[2], 1, 1000) : 60;
  const std::optional<int> difficulty = argc > 3 ? wholeNumber(argv[3], 0, 2) : 1;
  if (!level) {
    std::fprintf(stderr, "race_bench: level '%s' is not one of 1-12 or Level1-Level12\n", argv[1]);
    return 2;
  }
  if (!fps) {
    std::fprintf(stderr, "race_bench: fps '%s' is not a whole number from 1 to 1000\n", argv[2]);
    return 2;
  }
  if (!difficulty) {
    std::fprintf(stderr, "race_bench: difficulty '%s' is not 0 (easy), 1 (medium) or 2 (hard)\n", argv[3]);
    return 2;
  }
  return report(*level, *fps, *difficulty);
}
