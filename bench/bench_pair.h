// A project routine and its baseline measured side by side: each iteration
// runs one, then the other, so both see the same machine load, and the
// benchmark reports both times, their ratio (project / baseline; below 1
// means the project is faster) and the project's speed as a share of the
// baseline's (baseline / project). Run with --benchmark_repetitions=7 and read
// the medians.
#pragma once
#include <benchmark/benchmark.h>

#include <chrono>

// setUpProject and setUpBaseline run untimed before their sides (putting back
// the tables each side starts from); after runs untimed at the end of each
// round (tearing down what project built).
template <typename SetUpProject, typename Project, typename SetUpBaseline, typename Baseline, typename After>
void RunBesideBaselineAfterSetUp(benchmark::State& state, SetUpProject setUpProject, Project project,
                                 SetUpBaseline setUpBaseline, Baseline baseline, After after) {
  using Clock = std::chrono::steady_clock;
  double projectNs = 0.0, baselineNs = 0.0;
  int64_t rounds = 0;
  for (auto _ : state) {
    setUpProject();
    auto t0 = Clock::now();
    project();
    benchmark::ClobberMemory();
    auto t1 = Clock::now();
    setUpBaseline();
    auto t2 = Clock::now();
    baseline();
    benchmark::ClobberMemory();
    auto t3 = Clock::now();
    projectNs += std::chrono::duration<double, std::nano>(t1 - t0).count();
    baselineNs += std::chrono::duration<double, std::nano>(t3 - t2).count();
    ++rounds;
    after();
  }
  if (rounds == 0) return;
  state.counters["project_us"] = projectNs / rounds / 1000.0;
  state.counters["baseline_us"] = baselineNs / rounds / 1000.0;
  state.counters["ratio"] = baselineNs > 0.0 ? projectNs / baselineNs : 0.0;
  state.counters["speed_share"] = projectNs > 0.0 ? baselineNs / projectNs : 0.0;
}

template <typename Project, typename Baseline, typename After>
void RunBesideBaseline(benchmark::State& state, Project project, Baseline baseline, After after) {
  RunBesideBaselineAfterSetUp(state, [] {}, project, [] {}, baseline, after);
}

template <typename Project, typename Baseline>
void RunBesideBaseline(benchmark::State& state, Project project, Baseline baseline) {
  RunBesideBaseline(state, project, baseline, [] {});
}
