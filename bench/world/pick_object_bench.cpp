// The hover pick after each frame's drawing over a full object table (3096
// used slots of the two sides, all drawn on screen, none under the pointer:
// the pass runs to slot 1), beside a baseline that walks the same slots with
// only the screen-box test. The ratio shows what the pick's filters (resource,
// ARMOR, screen, mark byte and kind tests) add to the plain hit test.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "bench_pair.h"
#include "platform/input.h"
#include "platform/random.h"
#include "src/platform/graphics/render_target.h"
#include "src/shell/mission/mouse_selection.h"
#include "shell/shell_globals.h"
#include "src/world/objects/objects.h"
#include "src/world/objects/resource_record.h"
#include "src/world/objects/resource_store.h"

namespace {

constexpr int32_t kW = 1024, kH = 768;

std::vector<uint16_t> gFrame(static_cast<size_t>(kW) * kH);

void PrepareTable() {
  ClearObjectTables();
  ClearResourceTable();
  AddResourceRecord("Unused", -1);
  const int32_t res = AddResourceRecord("Tank", -1);
  gResources[res].type = 1;
  gRenderTarget = RenderTarget{gFrame.data(), kW, kH};
  gViewWidth = kW;
  gViewHeight = kH;
  gLodgmentCount = 0;
  SeedRandom(5);
  for (int32_t slot = 0; slot < OBJECT_SLOTS; ++slot) {
    ClearObjectSlot(slot);
    ObjectRecord& o = gObjects[slot];
    PlacementRecord& p = gPlacements[slot];
    o.resourceIndex = res;
    p.graphicWord = 0x40000000u;
    p.side = slot % 2 ? SIDE_LOCAL : SIDE_OTHER;
    // Boxes anywhere but near the pointer at (8, 760).
    o.screenCellX = 100 + Random() % (kW - 200);
    o.screenCellY = 40 + Random() % (kH - 200);
    o.drawnWidth = 40;
    o.drawnHeight = 30;
  }
  gObjectCount = OBJECT_SLOTS;
}

int32_t BaselinePick(int32_t mx, int32_t my) {
  int32_t hit = 0;
  for (int32_t i = gObjectCount - 1; i >= 1; --i) {
    const ObjectRecord& o = gObjects[i];
    const int32_t hw = o.drawnWidth / 4 < 8 ? 8 : o.drawnWidth / 4;
    const int32_t hh = o.drawnHeight / 4 < 8 ? 8 : o.drawnHeight / 4;
    if (std::abs(mx - o.screenCellX) <= hw && std::abs(my - o.screenCellY) <= hh) {
      hit = i + 1;
      break;
    }
  }
  return hit;
}

void BM_PickObjectUnderMouseFullTable(benchmark::State& state) {
  PrepareTable();
  gMouseX = 8;
  gMouseY = 760;
  gMouseClicks = gMouseButtons = 0;
  int32_t sink = 0;
  RunBesideBaseline(
      state,
      [&] {
        PickObjectUnderMouse();
        sink += gHoverOwnObject + gHoverTarget;
      },
      [&] { sink += BaselinePick(gMouseX, gMouseY); });
  benchmark::DoNotOptimize(sink);
  if (sink != 0) state.SkipWithError("something was picked");
}
BENCHMARK(BM_PickObjectUnderMouseFullTable)->Unit(benchmark::kMicrosecond);

}  // namespace
