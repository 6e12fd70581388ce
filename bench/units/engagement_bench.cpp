// Automatic engagement: one pass of EngageNearbyEnemies over 1,000 moving
// units, two lines of 500 facing each other 200 units apart on open land,
// beside a plain loop over the same units doing only a distance test to each
// candidate in the same 5 x 5 grid cells. After each round every unit is put
// back as it was, so each round scans and picks the same way.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "bench_map.h"
#include "bench_pair.h"
#include "tools/formats/map_writer.h"
#include "net/net_services.h"
#include "platform/angles.h"
#include "src/units/combat/engagement.h"
#include "units/unit_behaviours.h"
#include "world/behaviour_table.h"
#include "src/world/map/map_files.h"
#include "src/world/map/map_store.h"
#include "src/world/objects/object_grid.h"
#include "src/world/objects/objects.h"
#include "src/world/objects/resource_record.h"
#include "src/world/map/terrain_query.h"
#include "world/unit_services.h"
#include "world/world_tick.h"

namespace fs = std::filesystem;

namespace {

// Builds one world per run of the benchmark function, then lets the engagement pass and a
// hand-written grid scan work on it in turn. Load fills the resource, object and placement tables
// and links the units into the grid. PutBack resets behaviour, velocity, target and engagement
// fields but not positions, so the grid from Load serves every round. Load must come first, then
// PutBack, and each round counts the engaged units before PutBack wipes that result.
constexpr uint32_t MAP_CELLS = 20;
constexpr int32_t UNITS = 1000;

int32_t gTank;

void Load() {
  InitAngleMath();
  RegisterUnitBehaviours();
  MapDescription map = FlatBenchMap("engage", MAP_CELLS);
  if (!LoadBenchMap(map, "dovrak-engagement-bench")) return;
  ClearResourceTable();
  AddResourceRecord("Unused", -1);
  gTank = AddResourceRecord("Tank", -1);
  ResourceRecord& r = gResources[gTank];
  r.type = RESOURCE_LAND;
  r.graphicWord = 0x40000000u;
  r.speed = 1.5f;
  for (float& f : r.terrainFactors) f = 1.0f;
  int32_t shell = AddResourceRecord("Shell", -1);
  gResources[shell].type = RESOURCE_PROJECTILE;
  ClearObjectTables();
  gObjectCount = 1;
  gLodgmentCount = 0;
  gNetMode = 0;
  // Even i joins one line and odd i the other, while i / 2 gives both the same x, so units stand
  // in facing pairs: 998 and 999 are both at x = 200 + 499 * 12 = 6188. Slots start at 1 because
  // gObjectCount does.
  for (int32_t i = 0; i < UNITS; ++i) {
    int32_t slot = gObjectCount++;
    ClearObjectSlot(slot);
    PlacementRecord& p = gPlacements[slot];
    ObjectRecord& o = gObjects[slot];
    bool west = i % 2 == 0;
    p.graphicWord = r.graphicWord;
    p.x = static_cast<float>(200 + (i / 2) * 12);
    p.y = west ? 3000.0f : 3200.0f;
    p.heading = static_cast<int16_t>(west ? 3072 : 1024);
    p.side = static_cast<uint8_t>(west ? SIDE_LOCAL : SIDE_OTHER);
    o.resourceIndex = gTank;
    o.speed = o.maxSpeed = 1.5f;
    o.length = o.width = 8.0f;
    o.target = o.replacedBy = o.engagedTarget = -1;
    o.gridNext = -1;
    o.primaryCommand = 1;
    o.detectionRange = 600;
    for (int32_t s = 0; s < 4; ++s) {
      o.slotWeapon[s] = shell;
      o.slotRange[s] = 360;
      o.slotFlags[s] = 1;
    }
    ComputeObjectBounds(slot);
  }
  RebuildObjectGrid();
}

// On their way somewhere: the state each round starts from.
void PutBack() {
  for (int32_t u = 1; u < gObjectCount; ++u) {
    ObjectRecord& o = gObjects[u];
    o.behaviourHandler = HandlerIdOf(GO_TO_LOCATION);
    o.velocityX = 1.0f;
    o.velocityY = 0.0f;
    o.target = o.previousTarget = -1;
    o.resumeHandler = HANDLER_NONE;
    o.engageTicks = 0;
    o.engageCooldown = 0;
    o.threatState = 0;
  }
}

int64_t DistanceTestsOverCells() {
  int64_t near = 0;
  for (int32_t u = 1; u < gObjectCount; ++u) {
    const PlacementRecord& p = gPlacements[u];
    int32_t ix = static_cast<int32_t>(p.x), iy = static_cast<int32_t>(p.y);
    for (int32_t cy = iy - 320; cy <= iy + 320; cy += OBJECT_GRID_CELL_UNITS) {
      // Negative values are dropped before dividing: integer division rounds toward zero, so a
      // slightly negative cy would land in row 0 and scan that row twice.
      if (cy < 0 || cy / OBJECT_GRID_CELL_UNITS >= gObjectGridHeight) continue;
      for (int32_t cx = ix - 320; cx <= ix + 320; cx += OBJECT_GRID_CELL_UNITS) {
        if (cx < 0 || cx / OBJECT_GRID_CELL_UNITS >= gObjectGridWidth) continue;
        int32_t c = gObjectGrid[(cy / OBJECT_GRID_CELL_UNITS) * gObjectGridWidth + cx / OBJECT_GRID_CELL_UNITS];
        // The grid cell holds the first slot and gridNext links the rest; 0 or below ends the
        // chain. The unit finds itself here too, at distance 0.
        for (; c > 0 && c < OBJECT_SLOTS; c = gObjects[c].gridNext) {
          float dx = gPlacements[c].x - p.x, dy = gPlacements[c].y - p.y;
          // Each hit adds 1. A unit in mid-line scores 49 in its own line, itself included (24 *
          // 12 = 288 to either side), and 37 in the other, where 200 units across leave about 223
          // along it (18 * 12 = 216).
          near += std::sqrt(dx * dx + dy * dy) < 300.0f;
        }
      }
    }
  }
  return near;
}

void BM_EngageNearbyEnemies1000Units(benchmark::State& state) {
  Load();
  PutBack();
  int64_t engaged = 0, sink = 0;
  RunBesideBaseline(
      state,
      [&] {
        for (int32_t u = 1; u < gObjectCount; ++u) EngageNearbyEnemies(u);
      },
      [&] { sink += DistanceTestsOverCells(); },
      [&] {
        // Starting from 0 makes the counter show the last round's engaged units, not a sum over
        // all rounds.
        engaged = 0;
        for (int32_t u = 1; u < gObjectCount; ++u) engaged += RunsBehaviour(u, ENGAGE_NEARBY_ENEMIES);
        PutBack();
      });
  benchmark::DoNotOptimize(sink);
  state.counters["engaged"] = static_cast<double>(engaged);
}
BENCHMARK(BM_EngageNearbyEnemies1000Units)->Unit(benchmark::kMillisecond);

}  // namespace
