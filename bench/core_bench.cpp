// Frame cost of the engine core: an empty frame, and a frame with 1,000 behaviours (100
// of them with an update) and 10,000 scheduled calls that are not yet due.
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

class Ticker : public engine::Behaviour {
 public:
  int ticks = 0;
  void update() override { ++ticks; }
  void Later() { ++ticks; }
  static void reflect(engine::TypeBuilder<Ticker>& t) { t.op("Later", &Ticker::Later); }
};

class Quiet : public engine::Behaviour {
 public:
  int value = 0;
};

void registerOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  engine::registerType<Ticker>("BenchTicker");
  engine::registerType<Quiet>("BenchQuiet");
}

std::unique_ptr<engine::Engine> makeEngine() {
  registerOnce();
  engine::EngineConfig c;
  c.contentRoot = std::filesystem::temp_directory_path();
  auto e = std::make_unique<engine::Engine>(c);
  e->resetScene();
  return e;
}

void EmptyFrame(benchmark::State& state) {
  auto e = makeEngine();
  for (auto _ : state) e->frame(1.0 / 60);
}
BENCHMARK(EmptyFrame);

void BusyScene(benchmark::State& state) {
  auto e = makeEngine();
  const int behaviours = 1000, withUpdate = 100;
  const int pending = static_cast<int>(state.range(0));
  engine::OpName later("Later");
  std::vector<Ticker*> tickers;
  for (int i = 0; i < behaviours; ++i) {
    engine::Object* o = e->scene().createObject("O" + std::to_string(i));
    if (i < withUpdate)
      tickers.push_back(o->addComponent<Ticker>());
    else
      o->addComponent<Quiet>();
  }
  // Requests far in the future: pending, never due during the benchmark.
  for (int i = 0; i < pending; ++i) tickers[i % withUpdate]->invoke(later, 1e6f + static_cast<float>(i));
  e->frame(1.0 / 60);  // starts
  for (auto _ : state) e->frame(1.0 / 60);
  state.counters["pending"] = static_cast<double>(e->pendingCalls());
}
BENCHMARK(BusyScene)->Arg(0)->Arg(10000);

// The same scene without the 900 idle behaviours: what 100 updates cost on their own.
void UpdatesOnly(benchmark::State& state) {
  auto e = makeEngine();
  for (int i = 0; i < 100; ++i) e->scene().createObject("O" + std::to_string(i))->addComponent<Ticker>();
  e->frame(1.0 / 60);
  for (auto _ : state) e->frame(1.0 / 60);
}
BENCHMARK(UpdatesOnly);

}  // namespace

BENCHMARK_MAIN();
