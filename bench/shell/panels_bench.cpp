// Every lower panel run for one frame, drawn, over a big own army: 1000 land
// units in the resource list (its two bubble sorts), a factory with a
// ten-item list whose items need a type that 200 objects have (the presence
// requirement's object scans) and 1024 deliveries in use (the per-item
// delivery lists). The baseline is the least such a frame must do: one pass
// over the objects collecting the class with a library sort, one pass over
// the delivery records per shown item, and the panel rows cleared.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "bench_pair.h"
#include "src/mission/blocks/build_lists.h"
#include "src/platform/graphics/render_target.h"
#include "src/shell/mission/camera_keys.h"
#include "src/shell/panels/command_panel.h"
#include "src/shell/panels/deploy_panel.h"
#include "shell/game_options.h"
#include "src/shell/mission/mission_interface.h"
#include "src/shell/panels/panel_art.h"
#include "src/shell/panels/panel_displays.h"
#include "shell/shell_globals.h"
#include "world/deliveries.h"
#include "src/world/map/map_store.h"
#include "src/world/objects/objects.h"
#include "src/world/objects/resource_record.h"
#include "src/world/orders/selection.h"
#include "world/world_tick.h"

namespace {

constexpr int32_t kW = 800, kH = 600;
constexpr int32_t kUnits = 1000, kRequired = 200, kItems = 10;

struct PanelScene {
  std::vector<uint16_t> target = std::vector<uint16_t>(kW * kH, 0x0421);
  std::vector<uint16_t> icon = std::vector<uint16_t>(32 * 24, 0x03E0);
  ImageRecord targetImage{};
  int32_t factory = 0;

  PanelScene() {
    targetImage = ImageRecord{target.data(), kW, kH, 0, 0, 0, 0};
    gMapWidth = gMapHeight = 10;
    gResourceCount = 4;
    const char* const names[4] = {"Placeholder", "Tank", "Depot", "Factory"};
    for (int32_t r = 0; r < 4; ++r) SetResourceDefaults(&gResources[r], names[r], 0);
    for (int32_t r = 1; r < 4; ++r) gResources[r].icon = ImageRecord{icon.data(), 32, 24, 0, 0, 0, 0};
    gResources[1].type = RESOURCE_LAND;  // the army
    gResources[2].type = RESOURCE_BUILDING;  // the required type
    gResources[3].type = RESOURCE_LANDBASE;  // the factory
    gResources[3].buildingList = 0;
    ResetGameOptions();
    gBuildListCount = 1;
    gBuildLists[0].firstEntry = 0;
    gBuildLists[0].entryCount = kItems;
    gBuildEntryCount = kItems;
    for (int32_t k = 0; k < kItems; ++k) {
      BuildEntryRecord& e = gBuildEntries[k];
      e = BuildEntryRecord{};
      std::strcpy(e.typeName, "Tank");
      e.mode = BUILD_MODE_SPAWNED;
      e.number = 100;
      e.resolvedType = 1;
      e.requirementValues[0] = 0;
      e.resolved[0].index = 2;
    }
    gLodgmentCount = 0;
    int32_t slot = 1;
    for (int32_t i = 0; i < kUnits; ++i, ++slot) Make(slot, 1, 100 + (i % 40) * 60, 100 + (i / 40) * 60);
    for (int32_t i = 0; i < kRequired; ++i, ++slot) Make(slot, 2, 3000 - i * 10, 3000);
    factory = slot;
    Make(slot++, 3, 1500, 1500);
    gObjectCount = slot;
    for (int32_t d = 0; d < DELIVERY_SLOTS; ++d) {
      DeliveryRecord& r = gDeliveries[d];
      r.item = 1;
      r.side = SIDE_LOCAL;
      r.producerKey = gObjects[factory].uniqueId;
      r.remaining = 50 + (d * 37) % 400;
      r.delay = 200;
    }
    gSideSupply[0] = 100000;
  }
  static void Make(int32_t slot, int32_t resource, float x, float y) {
    gObjects[slot] = ObjectRecord{};
    gPlacements[slot] = PlacementRecord{};
    gObjects[slot].resourceIndex = resource;
    gObjects[slot].uniqueId = gPlacements[slot].uniqueId = 0x800000u + static_cast<uint32_t>(slot);
    gObjects[slot].primaryCommand = 1;
    gObjects[slot].target = -1;
    gPlacements[slot].x = x;
    gPlacements[slot].y = y;
    gPlacements[slot].side = SIDE_LOCAL;
  }
  void Aim() {
    SetRenderTargetToImage(&targetImage);
    SetClipRect(0, 0, kW, kH);
    gPanelOffsetX = -156;
    gPanelOffsetY = 0;
  }
};

PanelScene& Scene() {
  static PanelScene scene;
  scene.Aim();
  return scene;
}

void AllPanelsOnce(PanelScene& s) {
  // Nothing selected: the resource list and the information page.
  gSelectedObject = -1;
  gMultiSelection = 0;
  gSelectionCycleType = RESOURCE_LAND;
  DrawResourceListPanel(1);
  UpdateDeployPanel(1);
  // The factory selected: its command panel and production grid.
  gSelectedObject = s.factory;
  UpdateTaskForcePanel(1);
  UpdateCommandPanel(1);
  UpdateDeployPanel(1);
  DrawSelectionPanel(1, 1);
}

std::vector<int32_t> gBaselineList(OBJECT_SLOTS);

void BaselineFrame(PanelScene& s) {
  int32_t n = 0;
  for (int32_t i = 0; i < gObjectCount; ++i)
    if (gObjects[i].resourceIndex >= 0 && gResources[gObjects[i].resourceIndex].type == RESOURCE_LAND &&
        gPlacements[i].side == SIDE_LOCAL)
      gBaselineList[n++] = i;
  std::stable_sort(gBaselineList.begin(), gBaselineList.begin() + n, [](int32_t a, int32_t b) {
    return gObjects[a].resourceIndex < gObjects[b].resourceIndex;
  });
  int32_t queued = 0;
  for (int32_t k = 0; k < kItems; ++k)
    for (const DeliveryRecord& d : gDeliveries) queued += d.item != 0 && d.producerKey == gObjects[s.factory].uniqueId;
  benchmark::DoNotOptimize(queued);
  for (int32_t y = 463; y < kH; ++y) std::memset(&s.target[static_cast<size_t>(y) * kW], 0, kW * 2);
}

void BM_DrawAllPanelsBesideOnePassAndASort(benchmark::State& state) {
  PanelScene& s = Scene();
  RunBesideBaseline(state, [&] { AllPanelsOnce(s); }, [&] { BaselineFrame(s); });
  state.counters["listed"] = gResourceListCount;
}
BENCHMARK(BM_DrawAllPanelsBesideOnePassAndASort)->Unit(benchmark::kMillisecond);

}  // namespace
