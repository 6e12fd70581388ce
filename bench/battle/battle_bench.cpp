// The big battle's world tick: 2,200 units of the sample types fighting on a
// generated map (battle_world.h), 300 ticks from the armies' start, each tick
// timed alone (the motion steps of the frames between ticks apart). The baseline is the tick's own budget, 50 ms: the ratio is the
// median tick's share of it. The world is the same on every run, so the
// state hash after the last tick must not change when the code gets faster;
// DOVRAK_BENCH_DUMP=FILE writes the state dump every 25 ticks for a full
// comparison.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <string>
#include <vector>

#include "battle_world.h"
#include "bench_focus.h"
#include "src/units/motion/unit_contact.h"
#include "src/world/objects/objects.h"
#include "world/world_tick.h"

namespace {

constexpr int32_t kTicks = 300;
constexpr int32_t kFramesPerTick = 3;
constexpr double kTickBudgetMs = 50.0;

void BM_BattleWorldTick(benchmark::State& state) {
  BenchFocus focus;
  std::string error;
  if (!StartBattleWorld("dovrak-battle-bench", &error)) {
    state.SkipWithError(error.c_str());
    EndBattleWorld();
    return;
  }
  const char* dump = std::getenv("DOVRAK_BENCH_DUMP");
  if (dump) std::remove(dump);
  int32_t live = 0;
  for (int32_t s = 0; s < ObjectLoopEnd(); ++s) live += IsLiveObject(s) ? 1 : 0;
  std::vector<double> ms, cpuMs;
  double motionMs = 0.0;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    for (int32_t t = 0; t < kTicks; ++t) {
      const auto t0 = Clock::now();
      const std::clock_t c0 = std::clock();
      RunGameFrameTicks();
      const std::clock_t c1 = std::clock();
      const auto t1 = Clock::now();
      cpuMs.push_back(1000.0 * static_cast<double>(c1 - c0) / CLOCKS_PER_SEC);
      // The mission loop steps motion every frame, about three frames a tick.
      for (int32_t f = 0; f < kFramesPerTick; ++f) StepAllObjectMotion();
      ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
      motionMs += std::chrono::duration<double, std::milli>(Clock::now() - t1).count();
      if (dump && t % 25 == 24) WriteBattleState(dump);
    }
  }
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  if (!sorted.empty()) {
    state.counters["median_ms"] = sorted[sorted.size() / 2];
    state.counters["p99_ms"] = sorted[sorted.size() * 99 / 100];
    state.counters["max_ms"] = sorted.back();
    state.counters["ratio"] = sorted[sorted.size() / 2] / kTickBudgetMs;
  }
  // On a loaded machine the wall clock counts the time the tick waited for a
  // core; its own processor time does not.
  std::sort(cpuMs.begin(), cpuMs.end());
  if (!cpuMs.empty()) {
    state.counters["cpu_median_ms"] = cpuMs[cpuMs.size() / 2];
    state.counters["cpu_max_ms"] = cpuMs.back();
  }
  state.counters["objects_at_start"] = live;
  state.counters["motion_ms_per_tick"] = motionMs / kTicks;
  state.counters["state_hash"] = static_cast<double>(BattleStateHash() & 0xFFFFFFFFu);
  state.SetLabel("goal: median <= 5 ms, max <= 25 ms; ratio = median / 50 ms tick");
  EndBattleWorld();
}
BENCHMARK(BM_BattleWorldTick)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
