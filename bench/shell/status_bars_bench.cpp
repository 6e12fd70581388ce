// 500 health bars in a frame, as over a big battle with hardware 3D on (each
// bar copied in two parts and stamped into the z-mask), beside a bare memcpy
// of the same rows into the same target.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "bench_pair.h"
#include "tools/art/hud_art_writer.h"
#include "platform/device3d.h"
#include "src/platform/graphics/render_target.h"
#include "render/z_mask.h"
#include "view/status_bars.h"
#include "view/view_gauges.h"
#include "src/world/objects/objects.h"

namespace {

// Two benchmarks share one lazily built scene, which owns the pixels and points the global status
// images and object records at them. Fetching the scene aims drawing at its target and switches
// hardware 3D on, so the software case has to switch it off afterwards. Both the drawing and the
// baseline write at the same stored positions in the same target.
constexpr int32_t kW = 1024, kH = 768;
constexpr int32_t kBars = 500;

struct BarScene {
  std::vector<uint16_t> target, full, empty;
  ImageRecord targetImage{};
  int32_t x[kBars], y[kBars];

  BarScene()
      : target(kW * kH, 0x0421),
        full(HUD_BAR_WIDTH * HUD_BAR_HEIGHT, 0x03E0),
        empty(HUD_BAR_WIDTH * HUD_BAR_HEIGHT, 0x7C00) {
    // The image records hold raw pointers into the vectors, so these must not be resized or moved
    // while the records are in use.
    targetImage = ImageRecord{target.data(), kW, kH, 0, 0, 0, 0};
    gStatusImages[STATUS_HEALTH_FULL] = ImageRecord{full.data(), HUD_BAR_WIDTH, HUD_BAR_HEIGHT, 0x7C1F, 0, 0, 0};
    gStatusImages[STATUS_HEALTH_EMPTY] = ImageRecord{empty.data(), HUD_BAR_WIDTH, HUD_BAR_HEIGHT, 0x7C1F, 0, 0, 0};
    for (int32_t i = 0; i < kBars; ++i) {
      ObjectRecord& o = gObjects[100 + i];
      o.totalHitPoints = 400;
      o.pointsPerStage = 100;
      // Stages run 0 to 3 and points 0 to 36, so damage differs from bar to bar; bar 50 gets stage
      // 2 and 13 points.
      o.damageStage = i % 4;
      o.damagePoints = i % 37;
      // The bars form 25 columns and 20 rows; bar 499 lands at x 976, y 708.
      x[i] = 16 + (i % 25) * 40;
      y[i] = 24 + (i / 25) * 36;
    }
    AllocateZMask(kW, kH);
  }
  void Aim() {
    SetRenderTargetToImage(&targetImage);
    SetClipRect(0, 0, kW, kH);
    gHardware3D = 1;
  }
};

BarScene& Scene() {
  // Static storage keeps the pixels alive between benchmarks, while the global images still point
  // at them.
  static BarScene scene;
  scene.Aim();
  return scene;
}

void BM_DrawUnitStatusBar500BesideMemcpy(benchmark::State& state) {
  BarScene& s = Scene();
  RunBesideBaseline(
      state,
      [&] {
        for (int32_t i = 0; i < kBars; ++i) DrawUnitStatusBar(100 + i, s.x[i], s.y[i]);
      },
      [&] {
        for (int32_t i = 0; i < kBars; ++i)
          for (int32_t r = 0; r < HUD_BAR_HEIGHT; ++r)
            std::memcpy(&s.target[static_cast<size_t>(s.y[i] + r) * kW + s.x[i]], &s.full[r * HUD_BAR_WIDTH],
                        HUD_BAR_WIDTH * sizeof(uint16_t));
      });
  benchmark::DoNotOptimize(s.target.data());
  gHardware3D = 0;
}
BENCHMARK(BM_DrawUnitStatusBar500BesideMemcpy)->Unit(benchmark::kMicrosecond);

// The same without hardware 3D: no z-mask stamp, the two row copies alone.
void BM_DrawUnitStatusBar500SoftwareBesideMemcpy(benchmark::State& state) {
  BarScene& s = Scene();
  // This must follow Scene(), which sets the flag to 1 on each call.
  gHardware3D = 0;
  RunBesideBaseline(
      state,
      [&] {
        for (int32_t i = 0; i < kBars; ++i) DrawUnitStatusBar(100 + i, s.x[i], s.y[i]);
      },
      [&] {
        for (int32_t i = 0; i < kBars; ++i)
          for (int32_t r = 0; r < HUD_BAR_HEIGHT; ++r)
            std::memcpy(&s.target[static_cast<size_t>(s.y[i] + r) * kW + s.x[i]], &s.full[r * HUD_BAR_WIDTH],
                        HUD_BAR_WIDTH * sizeof(uint16_t));
      });
  benchmark::DoNotOptimize(s.target.data());
}
BENCHMARK(BM_DrawUnitStatusBar500SoftwareBesideMemcpy)->Unit(benchmark::kMicrosecond);

}  // namespace
