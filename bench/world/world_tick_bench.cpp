#include <benchmark/benchmark.h>

#include "src/world/objects/resource_record.h"
#include "net/net_services.h"
#include "platform/angles.h"
#include "platform/profile_timers.h"
#include "src/world/objects/object_grid.h"
#include "src/world/objects/object_slots.h"
#include "units/unit_behaviours.h"
#include "world/behaviour_table.h"
#include "src/world/map/map_store.h"
#include "src/world/objects/objects.h"
#include "src/world/orders/order_codes.h"
#include "src/world/orders/order_lists.h"
#include "src/world/orders/issue_order.h"
#include "src/world/orders/queued_commands.h"
#include "world/world_switches.h"
#include "world/world_tick.h"

namespace {

// A full table of moving units with the handlers of the behaviour table
// (placeholders where a handler is not built yet).
// Everything the tick reads is set here, so what an earlier benchmark left
// (a mission's grids, profile timers, a network mode) cannot slow it down:
// this world has no map grids, as when it runs alone. Removals take the
// policy of a mission in play (the slot is marked free): under the loading
// policy, the state at program start, each one shifts the whole table down
// and renumbers every record, and the first tick, in which every object
// whose handler ends it goes, took some 110 ms.
void MakeWorld(int32_t objects, int32_t lists) {
  gProfileTimersOn = 0;
  gReuseFreeSlots = 1;
  gEditorMode = 0;
  gLodgmentEditorMode = 0;
  gNetMode = 0;
  FreeMapGrids();
  InitAngleMath();
  RegisterUnitBehaviours();
  ClearObjectTables();
  ClearResourceTable();
  ResetWorldSwitches();
  ResetWorldTick();
  ClearQueuedCommands();
  FillOrderListSteps(0x64);
  SetMapSize(40, 40);
  AddResourceRecord("Unused", -1);
  int32_t r = AddResourceRecord("Tank", -1);
  gResources[r].graphicWord = 0x40000000u;
  gResources[r].speed = 2.0f;
  gResources[r].fuelBurn = -1;
  gResources[r].supplies = 5;
  gObjectCount = 1;
  gLodgmentCount = 1;
  gPlacements[0].graphicWord = 1;
  gObjects[0].resourceIndex = 0;
  for (int32_t i = 1; i < objects; ++i) {
    PlacementRecord& p = gPlacements[i];
    ObjectRecord& o = gObjects[i];
    ClearObjectSlot(i);
    p.graphicWord = gResources[r].graphicWord;
    p.x = static_cast<float>(100 + (i * 37) % 12000);
    p.y = static_cast<float>(100 + (i * 91) % 12000);
    p.side = static_cast<uint8_t>(1 + i % 2);
    o.resourceIndex = r;
    o.uniqueId = DYNAMIC_ID_BASE + static_cast<uint32_t>(i);
    p.uniqueId = o.uniqueId;
    o.maxSpeed = o.speed = 2.0f;
    o.behaviourHandler = GetHandler(i % 141 + 1 == END ? 0 : i % 141 + 1);
    gObjectCount = i + 1;
  }
  gWorldRunning = 1;
  for (int32_t l = 0; l < lists; ++l) IssueOrder(1 + l, 5000, 5000, 0, ORDER_MOVE);
}

void BM_WorldTick(benchmark::State& state) {
  MakeWorld(static_cast<int32_t>(state.range(0)), static_cast<int32_t>(state.range(1)));
  auto tick = [&state] {
    RunGameFrameTicks();
    // Keep the programs running so the lists stay active.
    for (int32_t l = 1; l <= state.range(1); ++l) gObjects[l].programCursor = 1;
  };
  // The first ticks, untimed: in the first every object whose handler ends
  // it goes (some 50 ms at 3000 objects), which a short run would otherwise
  // spread over its few timed ticks and a long one over many, so the figure
  // hung on how long the run was.
  for (int32_t i = 0; i < 2; ++i) tick();
  const int32_t objects = gObjectCount;
  for (auto _ : state) tick();
  state.counters["objects"] = static_cast<double>(objects);
  state.SetLabel("per tick");
  gReuseFreeSlots = 0;
  FreeMapGrids();
  SetMapSize(0, 0);
}
BENCHMARK(BM_WorldTick)->Args({500, 0})->Args({1500, 0})->Args({3000, 0})->Args({3096, 0})->Args({3096, 100})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
