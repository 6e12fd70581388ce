/*
 * Times the building and updating of the pass grid, the path search, the object grid rebuild and
 * the terrain lookup on one generated map. Each benchmark calls Prepare first, which loads the map
 * once per process but replaces the objects every time. The pass grid is shared between
 * benchmarks, and those that need it create it if it does not exist yet, so they can also run
 * alone.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench_map.h"
#include "tools/formats/map_writer.h"
#include "src/world/objects/resource_record.h"
#include "platform/angles.h"
#include "src/world/map/map_files.h"
#include "src/world/objects/object_grid.h"
#include "src/world/objects/objects.h"
#include "src/world/paths/pass_grid.h"
#include "src/world/paths/path_cache.h"
#include "src/world/paths/path_search.h"
#include "src/world/map/terrain_query.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t MAP_CELLS = 64;

// Four kinds of 10 x 10 block, in a pattern across the map: open land, a
// wall across with a gap, a wall down with a gap, and a pond. Nothing touches
// a block's edge, so open blocks get their waypoints.
char BlockTile(int32_t kind, int32_t x, int32_t y) {
  // The middle tile (5, 5) falls in the gap of both walls, but is water in the pond.
  switch (kind) {
    case 1: return y == 5 && ((x >= 1 && x <= 3) || (x >= 6 && x <= 8)) ? 'X' : '.';
    case 2: return x == 5 && ((y >= 1 && y <= 3) || (y >= 7 && y <= 8)) ? 'X' : '.';
    case 3: return x >= 3 && x <= 6 && y >= 3 && y <= 6 ? '~' : '.';
    default: return '.';
  }
}

MapDescription ObstacleMap() {
  MapDescription map;
  map.name = "bench";
  map.width = map.height = MAP_CELLS;
  map.kinds = {{.key = '.', .terrainA = 6, .colourA = 0x2A46},
               {.key = '~', .terrainA = 10, .colourA = 0x0C36},
               {.key = 'X', .terrainA = 1, .colourA = 0x0842}};
  map.paint.assign(MAP_CELLS * 10, std::string(MAP_CELLS * 10, '.'));
  for (uint32_t y = 0; y < MAP_CELLS * 10; ++y)
    for (uint32_t x = 0; x < MAP_CELLS * 10; ++x) {
      // Blocks on the same diagonal share a kind. Tile (27, 15) is in block (2, 1), so 14 + 3 = 17
      // gives kind 1, and its place (7, 5) there is wall.
      int32_t kind = static_cast<int32_t>((x / 10 * 7 + y / 10 * 3) % 4);
      map.paint[y][x] = BlockTile(kind, static_cast<int32_t>(x % 10), static_cast<int32_t>(y % 10));
    }
  return map;
}

int32_t gDepotType;

// Loads the map once and stands n buildings on it.
void Prepare(int32_t buildings) {
  static bool loaded = false;
  if (!loaded) {
    loaded = true;
    InitAngleMath();
    if (!LoadBenchMap(ObstacleMap(), "dovrak-path-bench")) return;
    ClearResourceTable();
    AddResourceRecord("Unused", -1);
    gDepotType = AddResourceRecord("Depot", -1);
    ResourceRecord& r = gResources[gDepotType];
    r.type = RESOURCE_BUILDING;
    r.graphicWord = 0x40000000u;
    // Static because the resource record keeps a pointer to the pixels after this call returns.
    static uint16_t pixels[48 * 48];
    for (uint16_t& p : pixels) p = 0x4210;
    r.image = ImageRecord{pixels, 48, 48, 0, 0, 0, 0};
  }
  ClearObjectTables();
  // Slot 0 is left unused, so the first building stands in slot 1.
  gObjectCount = 1;
  for (int32_t i = 0; i < buildings; ++i) {
    int32_t slot = gObjectCount++;
    ClearObjectSlot(slot);
    gObjects[slot].resourceIndex = gDepotType;
    gPlacements[slot].graphicWord = 0x40000000u;
    // Rows of seven, 40 units apart: building 9 stands at (1080, 1040).
    gPlacements[slot].x = static_cast<float>(1000 + (i % 7) * 40);
    gPlacements[slot].y = static_cast<float>(1000 + (i / 7) * 40);
  }
  // Comes last so that the object grid holds the new buildings. The pass grid is not rebuilt here.
  RebuildObjectGrid();
}

void BM_CreatePassGridAndWaypoints(benchmark::State& state) {
  Prepare(0);
  for (auto _ : state) CreatePassGrid();
  // Read after the loop, once the grid and its waypoints have been made.
  state.counters["cells"] = static_cast<double>(gPassGridWidth) * gPassGridHeight;
  state.counters["waypoints"] = gPathWaypointCount;
}
BENCHMARK(BM_CreatePassGridAndWaypoints)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_UpdatePassGridRectOneBuilding(benchmark::State& state) {
  Prepare(1);
  if (!gPassGrid) CreatePassGrid();
  // The rectangle reaches 56 units to each side of the single building at (1000, 1000).
  for (auto _ : state) UpdatePassGridRect(1000 - 56, 1000 - 56, 1000 + 56, 1000 + 56);
}
BENCHMARK(BM_UpdatePassGridRectOneBuilding)->Unit(benchmark::kMillisecond);

void BM_FindBestPath(benchmark::State& state) {
  Prepare(0);
  if (!gPassGrid) CreatePassGrid();
  const int32_t trips[][4] = {{200, 200, 20000, 19000}, {19500, 300, 600, 18800}, {5000, 16000, 15000, 2000},
                              {9000, 9000, 9600, 12500}};
  int64_t nodes = 0, calls = 0;
  for (auto _ : state) {
    // Takes the four trips in turn, so the result is a mix of their lengths and obstacles.
    const int32_t* t = trips[calls % 4];
    gPathNodeLimit = PATH_NODE_LIMIT_MAX;
    gPathNodeBudget = PATH_NODE_LIMIT_MAX - 20;
    state.PauseTiming();
    ClearPathCache();  // the search is measured, not the cache's answer
    state.ResumeTiming();
    benchmark::DoNotOptimize(FindBestPath(t[0], t[1], t[2], t[3]));
    nodes += gPathNodeCount;
    ++calls;
  }
  // The rate divides the nodes of all searches by the measured time, which makes trips of
  // different size comparable.
  state.counters["nodes/s"] = benchmark::Counter(static_cast<double>(nodes), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FindBestPath)->Unit(benchmark::kMillisecond);

void BM_RebuildObjectGrid(benchmark::State& state) {
  // 3000 buildings fill 429 rows, down to y = 18120.
  Prepare(3000);
  for (auto _ : state) RebuildObjectGrid();
}
BENCHMARK(BM_RebuildObjectGrid)->Unit(benchmark::kMicrosecond);

void BM_GetTerrainTypeAt(benchmark::State& state) {
  Prepare(static_cast<int32_t>(state.range(0)));
  int32_t i = 0;
  for (auto _ : state) {
    // Sweeps a square of 200 x 200 points row by row: i = 450 reads (1050, 1002). With 50
    // buildings the square lies among them, so the two arguments compare lookups on bare and on
    // built-up land.
    benchmark::DoNotOptimize(GetTerrainTypeAt(1000 + i % 200, 1000 + (i / 200) % 200));
    ++i;
  }
}
BENCHMARK(BM_GetTerrainTypeAt)->Arg(0)->Arg(50);

}  // namespace
