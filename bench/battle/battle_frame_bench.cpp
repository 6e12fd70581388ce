// A drawn frame of the big battle at 1024 x 768 with software rendering: the
// battle world (battle_world.h) after its armies have closed, the camera over
// the middle of the fight, each frame the mission loop's frame start and
// frame body (camera, tile map, objects, fog, interface, present), beside a
// copy of the 1024 x 768 frame. Between frames, untimed, the objects move as
// the mission loop moves them and the world ticks every third frame, so the
// frames differ as a played battle's do. Each frame is timed alone for the
// median and p90; the game's profiling timers give each drawing step's share
// (the slots as in the mission frame benchmark). The
// world and the frames are the same on every run, so frame_hash (every
// measured frame's pixels, FNV-1a) must not change when the drawing gets
// faster.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "battle_world.h"
#include "bench_focus.h"
#include "bench_pair.h"
#include "frame_shares.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/profile_timers.h"
#include "render/view_transform.h"
#include "src/shell/mission/mission_frame.h"
#include "src/units/motion/unit_contact.h"
#include "src/world/map/map_store.h"
#include "world/world_tick.h"

namespace {

constexpr int32_t kWarmTicks = 60;     // the armies close before the first measured frame
constexpr int32_t kFramesPerTick = 3;  // about three drawn frames per world tick


double Percentile(std::vector<double> v, int32_t percent) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v[v.size() * static_cast<size_t>(percent) / 100];
}

void BM_BattleFrameAt1024BesideFrameCopy(benchmark::State& state) {
  BenchFocus focus;
  std::string error;
  if (!StartBattleWorld("dovrak-battle-frame-bench", &error)) {
    state.SkipWithError(error.c_str());
    EndBattleWorld();
    return;
  }
  if (gScreenWidth != 1024 || gScreenHeight != 768) {
    state.SkipWithError("no 1024 x 768 mode");
    EndBattleWorld();
    return;
  }
  for (int32_t t = 0; t < kWarmTicks; ++t) {
    RunGameFrameTicks();
    for (int32_t f = 0; f < kFramesPerTick; ++f) StepAllObjectMotion();
  }
  MissionLoopState& s = *BattleLoopState();
  const int32_t middleX = BATTLE_MAP_CELLS * static_cast<int32_t>(MAP_CELL_UNITS) / 2;
  const int32_t middleY = 1600 + 25 * 140;
  auto frame = [&s, middleX, middleY] {
    // The pointer rests mid-screen and the camera stays over the fight.
    gMouseX = 512;
    gMouseY = 384;
    gCameraX = middleX;
    gCameraY = middleY;
    s.skipCount = 0;  // every measured frame is drawn
    RunFrameStart(&s);
    RunFrameBody(&s);
  };
  for (int32_t i = 0; i < 4; ++i) frame();  // past the first frames' special cases
  gProfileTimersOn = 1;
  SetProfileClock(FrameMicroseconds);
  FrameShareSums shares;
  shares.Reset();
  std::vector<uint16_t> copy(1024 * 768);
  std::vector<double> frameMs;
  double frameUs = 0.0;
  int64_t round = 0;
  uint64_t hash = 1469598103934665603ull;
  RunBesideBaseline(
      state,
      [&] {
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        frameMs.push_back(ms);
        frameUs += ms * 1000.0;
        shares.Take();
      },
      [&] {
        std::memcpy(copy.data(), gBackBuffer, copy.size() * 2);
        benchmark::DoNotOptimize(copy.data());
      },
      [&] {
        const auto* bytes = reinterpret_cast<const uint8_t*>(gBackBuffer);
        for (size_t k = 0; k < 1024u * 768u * 2u; ++k) hash = (hash ^ bytes[k]) * 1099511628211ull;
        StepAllObjectMotion();
        if (++round % kFramesPerTick == 0) RunGameFrameTicks();
      });
  state.counters["median_ms"] = Percentile(frameMs, 50);
  state.counters["p90_ms"] = Percentile(frameMs, 90);
  if (frameUs > 0.0) shares.Report(state, frameUs);
  char label[96];
  std::snprintf(label, sizeof label, "goal: median <= 6 ms, p90 <= 10 ms; frame_hash %016llx",
                static_cast<unsigned long long>(hash));
  state.SetLabel(label);
  SetProfileClock(nullptr);
  gProfileTimersOn = 0;
  EndBattleWorld();
}
BENCHMARK(BM_BattleFrameAt1024BesideFrameCopy)->Iterations(150)->Unit(benchmark::kMillisecond);

}  // namespace
