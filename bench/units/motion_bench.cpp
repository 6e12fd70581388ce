// The motion of units: a world tick with 500 units moving across open land
// (motion, travel, avoidance and the push apart), the motion step of a tank
// boxed in by cliffs (every sidestep heading fails), and a tick of 300 units
// jammed into a 10 x 10-cell square.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench_map.h"
#include "tools/formats/map_writer.h"
#include "platform/angles.h"
#include "units/unit_behaviours.h"
#include "world/behaviour_table.h"
#include "src/world/orders/issue_order.h"
#include "src/world/map/map_files.h"
#include "src/world/objects/object_grid.h"
#include "src/world/objects/object_motion.h"
#include "src/world/objects/objects.h"
#include "src/world/orders/order_codes.h"
#include "src/world/orders/order_interface.h"
#include "src/world/orders/order_lists.h"
#include "src/world/orders/queued_commands.h"
#include "src/world/objects/resource_record.h"
#include "src/world/map/terrain_query.h"
#include "world/unit_services.h"
#include "world/world_tick.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t MAP_CELLS = 16;

// Open land with a cliff ring round the one tile x, y 128..159.
MapDescription MotionMap() {
  MapDescription map;
  map.name = "motion";
  map.width = map.height = MAP_CELLS;
  map.kinds = {{.key = '.', .terrainA = 6, .colourA = 0x2A46}, {.key = '#', .terrainA = 15, .colourA = 0x0842}};
  map.paint.assign(MAP_CELLS * 10, std::string(MAP_CELLS * 10, '.'));
  for (int32_t k = 3; k <= 5; ++k) {
    map.paint[3][k] = map.paint[5][k] = '#';
    map.paint[k][3] = map.paint[k][5] = '#';
  }
  return map;
}

int32_t gTankType;

void LoadOnce() {
  static bool loaded = false;
  if (loaded) return;
  loaded = true;
  InitAngleMath();
  RegisterUnitBehaviours();
  if (!LoadBenchMap(MotionMap(), "dovrak-motion-bench")) return;
  ClearResourceTable();
  AddResourceRecord("Unused", -1);
  gTankType = AddResourceRecord("Tank", -1);
  ResourceRecord& r = gResources[gTankType];
  r.type = RESOURCE_LAND;
  r.graphicWord = 0x40000000u;
  r.speed = 2.0f;
  for (float& f : r.terrainFactors) f = 1.0f;
  r.terrainFactors[TERRAIN_NOPASS] = 0.0f;
  r.terrainFactors[TERRAIN_CLIFF] = 0.0f;
}

void ResetWorld() {
  ClearObjectTables();
  ResetShellState();
  ResetWorldTick();
  ClearQueuedCommands();
  FillOrderListSteps(0x64);
  gObjectCount = 1;
  gLodgmentCount = 0;
  gWorldRunning = 1;
}

int32_t AddTank(float x, float y, int32_t heading) {
  int32_t slot = gObjectCount++;
  ClearObjectSlot(slot);
  PlacementRecord& p = gPlacements[slot];
  ObjectRecord& o = gObjects[slot];
  p.graphicWord = gResources[gTankType].graphicWord;
  p.x = x;
  p.y = y;
  p.heading = static_cast<int16_t>(heading);
  p.desiredHeading = heading;
  p.side = SIDE_LOCAL;
  o.resourceIndex = gTankType;
  o.uniqueId = p.uniqueId = NextDynamicObjectId(0);
  o.speed = o.maxSpeed = 2.0f;
  o.length = o.width = 8.0f;
  o.target = o.replacedBy = o.engagedTarget = -1;
  o.gridNext = -1;
  o.primaryCommand = 1;
  o.pathAllowance = 2;
  o.behaviourHandler = HandlerIdOf(WAIT_FOR_ORDERS);
  ComputeObjectBounds(slot);
  return slot;
}

void Tick() {
  RunSimulationTick();
  ++gTickCount;
}

// 500 units in rows on the open land south of the box, each ordered 2000
// units on; the ticks measured are those of the drive.
void BM_WorldTick500MovingUnits(benchmark::State& state) {
  LoadOnce();
  int64_t ticks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ResetWorld();
    for (int32_t i = 0; i < 500; ++i) {
      int32_t u = AddTank(static_cast<float>(100 + (i % 25) * 48), static_cast<float>(1200 + (i / 25) * 48), 0);
      IssueOrder(u, 100 + (i % 25) * 48 + 2000, 1200 + (i / 25) * 48 + 600, 0, ORDER_MOVE);
    }
    RebuildObjectGrid();
    Tick();  // the orders apply
    state.ResumeTiming();
    for (int32_t t = 0; t < 50; ++t) Tick();
    ticks += 50;
  }
  state.counters["us_per_tick"] = benchmark::Counter(static_cast<double>(ticks) * 1e-6,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WorldTick500MovingUnits)->Unit(benchmark::kMillisecond)->Iterations(10);

// A tank in a one-tile cliff box driving at the wall: every motion step is
// blocked and the sidestep tries all 192 headings.
void BM_MoveObjectFullyBlockedTank(benchmark::State& state) {
  LoadOnce();
  ResetWorld();
  int32_t u = AddTank(150.0f, 144.0f, 0);
  RebuildObjectGrid();
  for (auto _ : state) {
    gPlacements[u].x = 150.0f;
    gPlacements[u].y = 144.0f;
    gPlacements[u].heading = 0;
    gPlacements[u].desiredHeading = 0;
    gObjects[u].velocityX = 2.0f;
    gObjects[u].velocityY = 0.0f;
    gObjects[u].detourTicks = gObjects[u].detourState = 0;
    gObjects[u].blockedTicks = 0;
    gObjects[u].behaviourHandler = HandlerIdOf(TO_BASE_2);
    gTerrainMover = u;
    MoveObject(u);
    gTerrainMover = 0;
  }
  bool blocked = gObjects[u].blockedTicks > 0 && gPlacements[u].x == 150.0f;
  state.SetLabel(!blocked ? "not blocked" : gObjects[u].behaviourHandler == HandlerIdOf(TO_BASE_2)
                                                ? "blocked, all 192 sidesteps fail"
                                                : "blocked, a sidestep was found");
}
BENCHMARK(BM_MoveObjectFullyBlockedTank)->Unit(benchmark::kMicrosecond);

// 300 tanks packed into 10 x 10 cells (1600 x 1600 units), all ordered
// through the middle to the opposite side.
void BM_TrafficJamTick300(benchmark::State& state) {
  LoadOnce();
  int64_t ticks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ResetWorld();
    for (int32_t i = 0; i < 300; ++i) {
      float x = static_cast<float>(1000 + (i % 20) * 80), y = static_cast<float>(1000 + (i / 20) * 100);
      int32_t u = AddTank(x, y, 0);
      IssueOrder(u, 3600 - static_cast<int32_t>(x), 3600 - static_cast<int32_t>(y), 0, ORDER_MOVE);
    }
    RebuildObjectGrid();
    Tick();
    for (int32_t t = 0; t < 150; ++t) Tick();  // into the jam
    state.ResumeTiming();
    for (int32_t t = 0; t < 20; ++t) Tick();
    ticks += 20;
  }
  state.counters["us_per_tick"] = benchmark::Counter(static_cast<double>(ticks) * 1e-6,
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TrafficJamTick300)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
