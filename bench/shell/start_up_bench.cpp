// Start-up: `dovrak -M1` from its launch to its first mission frame (the run
// ends through the normal quit path right after presenting it) beside a bare
// SDL program that opens a window, presents one frame and quits. Both run as
// child processes on SDL's dummy drivers, one after the other in each round.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/baselines/baselines.h"
#include "bench_pair.h"
#include "os/os_process.h"
#include "tools/sample/sample_data.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> GameEnvironment(const fs::path& scratch, int32_t frames, const std::string& trace) {
  return {"SDL_VIDEODRIVER=dummy",
          "SDL_AUDIODRIVER=dummy",
          "DOVRAK_CLOCK=virtual",
          "DOVRAK_CONFIG_DIR=" + (scratch / "config").string(),
          "DOVRAK_MAX_FRAMES=" + std::to_string(frames),
          "DOVRAK_TRACE=" + trace,
          "DOVRAK_INPUT=",
          "DOVRAK_CAPTURE=",
          "DOVRAK_DUMP="};
}

bool TraceHas(const fs::path& trace, const std::string& word) {
  std::ifstream in(trace);
  std::stringstream text;
  text << in.rdbuf();
  return text.str().find(word) != std::string::npos;
}

void BM_StartUpToFirstMissionFrameBesideBareWindow(benchmark::State& state) {
  fs::path scratch = fs::temp_directory_path() / ("dovrak-start-up-bench-" + std::to_string(OsGetProcessId()));
  fs::remove_all(scratch);
  std::string error;
  if (!WriteSampleData((scratch / "game").string(), &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  fs::create_directories(scratch / "config");
  std::string folder = BaselineProgramFolder();
  std::string game = folder + "/dovrak", bare = folder + "/dovrak-bare-window";
  if (!fs::exists(game) || !fs::exists(bare)) {
    state.SkipWithError("dovrak or dovrak-bare-window is not beside the benchmarks");
    return;
  }
  // The first mission frame is the first present after the mission is set up.
  fs::path trace = scratch / "trace.txt";
  int32_t frames = 0;
  for (int32_t n = 1; n <= 64 && frames == 0; ++n) {
    fs::remove(trace);
    if (BaselineRunProgram(game, {"-M1"}, GameEnvironment(scratch, n, trace.string()), (scratch / "game").string()) != 0)
      break;
    if (TraceHas(trace, "mission-setup")) frames = n;
  }
  if (frames == 0) {
    state.SkipWithError("the first mission never came to a frame");
    fs::remove_all(scratch);
    return;
  }
  std::vector<std::string> env = GameEnvironment(scratch, frames, "");
  std::string gameFolder = (scratch / "game").string();
  int32_t failures = 0;
  RunBesideBaseline(
      state, [&] { failures += BaselineRunProgram(game, {"-M1"}, env, gameFolder) != 0; },
      [&] { failures += BaselineRunProgram(bare, {}, env, gameFolder) != 0; });
  state.counters["frames"] = frames;
  if (failures) state.SkipWithError("a run failed");
  fs::remove_all(scratch);
}
BENCHMARK(BM_StartUpToFirstMissionFrameBesideBareWindow)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
