// One whole mission frame of the first sample mission at 1024 x 768 with
// software rendering (the frame start, the timing step with its world tick,
// the camera, the drawing, the interface, the present and the music), beside
// a copy of the 1024 x 768 frame. The game's profiling timers, read on a
// microsecond clock, give each drawing step's share of the frame: the tile map
// (timer 6), the object passes (16 models, 17 pictures, 18 animations, 19 base
// objects), the fog (12), the interface with the gauges and the panel (5) and
// the present (31).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_focus.h"
#include "bench_map.h"
#include "bench_pair.h"
#include "frame_shares.h"
#include "mission/mission_header.h"
#include "os/os_display.h"
#include "os/os_events.h"
#include "platform/display.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/profile_timers.h"
#include "tools/sample/sample_data.h"
#include "src/shell/mission/mission_frame.h"
#include "src/shell/mission/mission_loop.h"
#include "src/shell/screens/popups.h"
#include "src/world/map/map_files.h"
#include "src/world/map/map_store.h"
#include "src/world/objects/object_grid.h"
#include "os/os_clock.h"

namespace fs = std::filesystem;

namespace {


void BM_MissionFrameAt1024BesideFrameCopy(benchmark::State& state) {
  fs::path folder = fs::temp_directory_path() / "dovrak-mission-frame-bench";
  fs::remove_all(folder);
  std::string error;
  if (!WriteSampleData(folder.string(), &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  fs::path previous = fs::current_path();
  fs::current_path(folder);
  BenchFocus focus;
  LoadFirstSampleMissionAt1024();
  if (gMapProjectName[0]) LoadMapProject(gMapProjectName);
  SetAllocTag(ALLOC_TAG_GAME);
  InitMapGrids();
  MissionLoopState s;
  SetUpMission(&s);
  gPopupMessagePending = 0;  // no modal start popup in the measured frames
  if (gScreenWidth != 1024 || gScreenHeight != 768) {
    state.SkipWithError("no 1024 x 768 mode");
    EndFirstSampleMissionAt1024();
    fs::current_path(previous);
    fs::remove_all(folder);
    return;
  }
  gProfileTimersOn = 1;
  SetProfileClock(FrameMicroseconds);
  auto frame = [&s] {
    s.skipCount = 0;  // every measured frame is drawn
    RunFrameStart(&s);
    RunMissionTiming(&s, OsGetTickCount());
    RunFrameBody(&s);
    StepMissionMusic(&s);
    PumpMessages();
  };
  for (int32_t i = 0; i < 4; ++i) frame();  // past the first frames' special cases
  FrameShareSums shares;
  shares.Reset();
  std::vector<uint16_t> copy(1024 * 768);
  int64_t frames = 0;
  double frameUs = 0.0;
  RunBesideBaseline(
      state,
      [&] {
        const uint32_t t0 = FrameMicroseconds();
        frame();
        frameUs += FrameMicroseconds() - t0;
        shares.Take();
        ++frames;
      },
      [&] {
        std::memcpy(copy.data(), gBackBuffer, copy.size() * 2);
        benchmark::DoNotOptimize(copy.data());
      });
  if (frames > 0 && frameUs > 0.0) shares.Report(state, frameUs);
  SetProfileClock(nullptr);
  gProfileTimersOn = 0;
  EndFirstSampleMissionAt1024();
  fs::current_path(previous);
  fs::remove_all(folder);
}
BENCHMARK(BM_MissionFrameAt1024BesideFrameCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
