#include <benchmark/benchmark.h>

#include "os/os_display.h"
#include "platform/display.h"
#include "platform/input.h"

// PresentFrame at the largest game mode on the null display: the same-format
// copy moves 32-bit words, a 5-6-5 display takes a table lookup per pixel.
static void PresentAt1280By960(benchmark::State& state, bool format565) {
  OsForceNullDisplay(true);
  OsNullDisplayFaults faults = {};
  faults.format565 = format565;
  OsSetNullDisplayFaults(faults);
  gAppActive = 1;
  gModeForceCounter = 0;
  if (!SetScreenMode(1280, 960, 16)) {
    state.SkipWithError("no display");
    return;
  }
  for (int32_t i = 0; i < 1280 * 960; ++i) gBackBuffer[i] = static_cast<uint16_t>(i * 2654435761u >> 17);
  for (auto _ : state) PresentFrame();
  gDisplayChangeFlag = 0;
  ReleaseDisplay();
}

static void BM_PresentFrame555(benchmark::State& state) { PresentAt1280By960(state, false); }
static void BM_PresentFrame565(benchmark::State& state) { PresentAt1280By960(state, true); }
BENCHMARK(BM_PresentFrame555)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresentFrame565)->Unit(benchmark::kMillisecond);
