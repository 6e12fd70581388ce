// The build clocks of a busy base: 100 dials drawn through their mask at the
// view's zoom, beside a plain unscaled blit of the same 100 pictures; and the
// battle snapshot's cost inside a frame (sample, encode, write) beside a bare
// write of the same number of bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "bench_pair.h"
#include "tools/art/gauge_art_writer.h"
#include "os/os_display.h"
#include "os/os_paths.h"
#include "src/platform/graphics/blitters.h"
#include "src/platform/graphics/colour_tables.h"
#include "platform/display.h"
#include "platform/input.h"
#include "src/platform/graphics/render_target.h"
#include "shell/display_modes.h"
#include "view/clock_gauges.h"

namespace {

constexpr int32_t kW = 1024, kH = 768;
constexpr int32_t kDials = 100;

struct ClockScene {
  std::vector<uint16_t> target;
  ImageRecord targetImage{};
  std::vector<std::vector<uint16_t>> pictures;
  int32_t x[kDials], y[kDials];

  ClockScene() : target(kW * kH, 0x0421) {
    targetImage = ImageRecord{target.data(), kW, kH, 0, 0, 0, 0};
    pictures.reserve(CLOCK_IMAGES);
    auto keep = [this](std::vector<uint16_t> px) {
      pictures.push_back(std::move(px));
      return ImageRecord{pictures.back().data(), CLOCK_ART_SIDE, CLOCK_ART_SIDE, 0, 0, 0, 0};
    };
    gClockImages[CLOCK_MASK] = keep(std::vector<uint16_t>(CLOCK_ART_SIDE * CLOCK_ART_SIDE, 0x7FFF));
    gClockImages[CLOCK_ALT_MASK] = keep(std::vector<uint16_t>(CLOCK_ART_SIDE * CLOCK_ART_SIDE, 0x3DEF));
    for (int32_t f = 0; f < CLOCK_FRAMES; ++f) gClockImages[CLOCK_FIRST_FRAME + f] = keep(ClockDialPicture(f));
    gClockImages[CLOCK_COVER] = keep(ClockDialPicture(0));
    // Spread over the view like the buildings of a base.
    for (int32_t i = 0; i < kDials; ++i) {
      x[i] = 40 + (i % 10) * 96;
      y[i] = 40 + (i / 10) * 70;
    }
    BuildMultiplyTable();
    BuildColourTables();
  }
  void Aim() {
    SetRenderTargetToImage(&targetImage);
    SetClipRect(0, 0, kW, kH);
  }
};

ClockScene& Scene() {
  static ClockScene scene;
  scene.Aim();
  return scene;
}

// At zoom 1 the dial keeps its size, so the baseline blit moves the same pixels.
void BM_DrawClockFrame100BesidePlainBlit(benchmark::State& state) {
  ClockScene& s = Scene();
  RunBesideBaseline(
      state,
      [&] {
        for (int32_t i = 0; i < kDials; ++i) DrawClockFrame(i % CLOCK_FRAMES, s.x[i], s.y[i], 1.0f);
      },
      [&] {
        for (int32_t i = 0; i < kDials; ++i)
          BlitImage(&gClockImages[CLOCK_FIRST_FRAME + i % CLOCK_FRAMES], s.x[i] - CLOCK_ART_SIDE / 2,
                    s.y[i] - CLOCK_ART_SIDE / 2);
      });
  benchmark::DoNotOptimize(s.target.data());
}
BENCHMARK(BM_DrawClockFrame100BesidePlainBlit)->Unit(benchmark::kMicrosecond);

// Zoomed out to 0.6, as over a wide view.
void BM_DrawClockFrameAlt100AtZoom06BesidePlainBlit(benchmark::State& state) {
  ClockScene& s = Scene();
  RunBesideBaseline(
      state,
      [&] {
        for (int32_t i = 0; i < kDials; ++i) DrawClockFrameAlt(i % CLOCK_FRAMES, s.x[i], s.y[i], 0.6f);
      },
      [&] {
        for (int32_t i = 0; i < kDials; ++i)
          BlitImage(&gClockImages[CLOCK_FIRST_FRAME + i % CLOCK_FRAMES], s.x[i] - CLOCK_ART_SIDE / 2,
                    s.y[i] - CLOCK_ART_SIDE / 2);
      });
}
BENCHMARK(BM_DrawClockFrameAlt100AtZoom06BesidePlainBlit)->Unit(benchmark::kMicrosecond);

// One battle snapshot at 1024 x 768 (the frame hitch it causes, at most every
// 4 s), beside writing the same 18 + 163840 bytes with stdio.
void BM_SaveScreenThumbnailBesideBareWrite(benchmark::State& state) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / "dovrak-snapshot-bench";
  fs::create_directories(folder / "data/gamesave");
  OsSetPathBase(folder.c_str());
  OsForceNullDisplay(true);
  OsSetNullDisplayFaults({});
  gAppActive = 1;
  gModeForceCounter = 0;
  if (!SetScreenMode(kW, kH, 16)) {
    state.SkipWithError("no display");
    return;
  }
  for (int32_t i = 0; i < kW * kH; ++i) gBackBuffer[i] = static_cast<uint16_t>(i * 2654435761u >> 17);
  std::vector<uint8_t> bytes(18 + SNAPSHOT_WIDTH * SNAPSHOT_HEIGHT * 2, 7);
  const std::string bare = (folder / "bare.tga").string();
  RunBesideBaseline(
      state, [] { SaveScreenThumbnail(BATTLE_SNAPSHOT_FILE, 0, SNAPSHOT_TOP, SNAPSHOT_WIDTH, SNAPSHOT_HEIGHT); },
      [&] {
        if (FILE* f = std::fopen(bare.c_str(), "wb")) {
          std::fwrite(bytes.data(), 1, bytes.size(), f);
          std::fclose(f);
        }
      });
  gDisplayChangeFlag = 0;
  ReleaseDisplay();
  OsSetPathBase(nullptr);
  fs::remove_all(folder);
}
BENCHMARK(BM_SaveScreenThumbnailBesideBareWrite)->Unit(benchmark::kMicrosecond);

}  // namespace
