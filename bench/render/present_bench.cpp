#include <benchmark/benchmark.h>

#include "bench_focus.h"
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
  BenchFocus focus;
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

// Presentation beside SDL_UpdateTexture of the same 800 x 600 frame as
// RGB555 on the same renderer. The SDL device needs a window: run with
// SDL_VIDEODRIVER=offscreen (or a display) and DOVRAK_CLOCK=virtual, so
// presents are not held to the display's refresh.
#include <string>
#include <vector>

#include "bench/baselines/baselines.h"
#include "bench_pair.h"
#include "os/os_window.h"

namespace {

constexpr int32_t kW = 800, kH = 600;

bool OpenSdlWindow() {
  static bool tried = false, ok = false;
  if (!tried) {
    tried = true;
    ok = !OsIsHeadless() && OsCreateMainWindow("bench", false, kW, kH, 0, 0);
  }
  return ok;
}

void FillFrame(uint16_t* pixels) {
  for (int32_t i = 0; i < kW * kH; ++i) pixels[i] = static_cast<uint16_t>((i * 2654435761u >> 17) & 0x7FFF);
}

void BM_PresentSdlBesideUpdateTexture(benchmark::State& state) {
  if (!OpenSdlWindow()) {
    state.SkipWithError("no SDL window (set SDL_VIDEODRIVER=offscreen)");
    return;
  }
  OsForceNullDisplay(false);
  BenchFocus focus;
  gAppActive = 1;
  gModeForceCounter = 0;
  if (!SetScreenMode(kW, kH, 16) || !BaselineSdlOpen(kW, kH)) {
    state.SkipWithError("no SDL display");
    return;
  }
  const char* renderer = BaselineSdlRendererName();
  FillFrame(gBackBuffer);
  std::vector<uint16_t> frame(gBackBuffer, gBackBuffer + kW * kH);
  int32_t mode = static_cast<int32_t>(state.range(0));
  // Mode 2: the device's own texture format, the frame converted beforehand.
  OsSurfaceLock lock{};
  std::vector<uint32_t> wide;
  const void* ready = frame.data();
  int32_t readyPitch = kW * 2;
  if (mode == 2) {
    if (!OsDisplayLock(&lock)) {
      state.SkipWithError("no lock");
      return;
    }
    OsDisplayUnlock();
    BaselineSdlClose();
    if (!BaselineSdlOpenLike(kW, kH, lock.bytesPerPixel, lock.redMask, lock.greenMask, lock.blueMask)) {
      state.SkipWithError("no texture like the device's");
      return;
    }
    if (lock.bytesPerPixel == 4) {
      wide.resize(frame.size());
      for (size_t i = 0; i < frame.size(); ++i) {
        uint32_t v = frame[i], r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
        wide[i] = ((r << 3 | r >> 2) << 16) | ((g << 3 | g >> 2) << 8) | (b << 3 | b >> 2);
      }
      ready = wide.data();
      readyPitch = kW * 4;
    } else if (lock.redMask == 0xF800) {
      for (uint16_t& v : frame) v = static_cast<uint16_t>(((v << 1) & 0xFFC0) | (v & 0x001F));
    }
  }
  state.SetLabel(std::string(renderer) + " (device " + std::to_string(lock.bytesPerPixel * 8) +
                 " bits when mode 2): " + BaselineSdlFormats());
  RunBesideBaseline(
      state,
      [&] {
        PresentFrame();
        if (mode == 2) BaselineSdlFinish();
      },
      [&] {
        if (mode == 2) {
          BaselineSdlShowLike(ready, readyPitch);
          BaselineSdlFinish();
        } else if (mode == 1) {
          BaselineSdlUploadAndShow(frame.data(), kW * 2);
        } else {
          BaselineSdlUpload(frame.data(), kW * 2);
        }
      });
  BaselineSdlClose();
  gDisplayChangeFlag = 0;
  ReleaseDisplay();
}

// The like-for-like pair of mode 2 run apart, each alone for a whole
// benchmark: on a renderer that draws on other threads (llvmpipe) part of one
// frame's cost lands in whichever call comes next, so interleaving moves time
// between the two sides. Argument 0: PresentFrame; 1: the same SDL calls on a
// texture of the device's format with the frame converted beforehand.
void BM_PresentSdlAloneOrBaselineAlone(benchmark::State& state) {
  if (!OpenSdlWindow()) {
    state.SkipWithError("no SDL window (set SDL_VIDEODRIVER=offscreen)");
    return;
  }
  OsForceNullDisplay(false);
  BenchFocus focus;
  gAppActive = 1;
  gModeForceCounter = 0;
  OsSurfaceLock lock{};
  if (!SetScreenMode(kW, kH, 16) || !OsDisplayLock(&lock)) {
    state.SkipWithError("no SDL display");
    return;
  }
  OsDisplayUnlock();
  if (!BaselineSdlOpenLike(kW, kH, lock.bytesPerPixel, lock.redMask, lock.greenMask, lock.blueMask)) {
    state.SkipWithError("no texture like the device's");
    return;
  }
  FillFrame(gBackBuffer);
  std::vector<uint8_t> ready(static_cast<size_t>(kW) * kH * 4);
  bool project = state.range(0) == 0;
  for (auto _ : state) {
    if (project)
      PresentFrame();
    else
      BaselineSdlShowLike(ready.data(), kW * lock.bytesPerPixel);
    BaselineSdlFinish();
  }
  state.SetLabel(std::string(BaselineSdlRendererName()) + (project ? ": PresentFrame" : ": SDL calls alone"));
  BaselineSdlClose();
  gDisplayChangeFlag = 0;
  ReleaseDisplay();
}

// The null device's present beside an SDL upload of the same frame.
void NullBesideUpload(benchmark::State& state, bool format565) {
  if (!OpenSdlWindow()) {
    state.SkipWithError("no SDL window (set SDL_VIDEODRIVER=offscreen)");
    return;
  }
  OsForceNullDisplay(true);
  OsNullDisplayFaults faults = {};
  faults.format565 = format565;
  OsSetNullDisplayFaults(faults);
  BenchFocus focus;
  gAppActive = 1;
  gModeForceCounter = 0;
  if (!SetScreenMode(kW, kH, 16) || !BaselineSdlOpen(kW, kH)) {
    state.SkipWithError("no display");
    return;
  }
  FillFrame(gBackBuffer);
  std::vector<uint16_t> frame(gBackBuffer, gBackBuffer + kW * kH);
  RunBesideBaseline(state, [] { PresentFrame(); }, [&] { BaselineSdlUpload(frame.data(), kW * 2); });
  BaselineSdlClose();
  gDisplayChangeFlag = 0;
  ReleaseDisplay();
  OsSetNullDisplayFaults(OsNullDisplayFaults{});
  OsForceNullDisplay(false);
}

void BM_PresentNull555BesideUpdateTexture(benchmark::State& st) { NullBesideUpload(st, false); }
void BM_PresentNull565BesideUpdateTexture(benchmark::State& st) { NullBesideUpload(st, true); }

}  // namespace

// Argument 0: the baseline is the upload alone; 1: upload, draw and present
// of an RGB555 texture; 2: the same SDL calls as the device makes, on a
// texture of the device's format, with the frame converted beforehand (what
// SDL itself costs for this window, with no game code); both sides wait for
// the renderer to finish, so neither pays for the other's drawing.
BENCHMARK(BM_PresentSdlBesideUpdateTexture)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentSdlAloneOrBaselineAlone)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentNull555BesideUpdateTexture)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PresentNull565BesideUpdateTexture)->Unit(benchmark::kMicrosecond);
