// The path cache: a lookup that walks a full cache of 800 paths, and how often
// the cache answers on the sample map when units go in groups.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench_map.h"
#include "tools/formats/map_writer.h"
#include "platform/angles.h"
#include "src/world/map/map_files.h"
#include "src/world/objects/object_grid.h"
#include "src/world/objects/objects.h"
#include "src/world/paths/pass_grid.h"
#include "src/world/paths/path_cache.h"
#include "src/world/paths/path_search.h"

namespace fs = std::filesystem;

namespace {

uint32_t Mix(uint32_t x, uint32_t y) {
  uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}

int32_t Centre(int32_t c) { return c * PASS_CELL_UNITS + PASS_CELL_UNITS / 2; }

bool Load(const MapDescription& map, const char* name) {
  InitAngleMath();
  if (!LoadBenchMap(map, std::string("dovrak-path-cache-") + name)) return false;
  ClearObjectTables();
  gObjectCount = 1;
  RebuildObjectGrid();
  CreatePassGrid();
  return gPassGrid != nullptr;
}

struct Trip {
  int32_t sx, sy, gx, gy;  // cells
};

// Trips whose straight walk is blocked.
std::vector<Trip> BlockedTrips(uint32_t seed, size_t count) {
  std::vector<Trip> trips;
  int32_t w = gPassGridWidth, h = gPassGridHeight;
  for (uint32_t k = 0; trips.size() < count && k < 200000; ++k) {
    Trip t{2 + static_cast<int32_t>(Mix(k, seed) % (w - 4)), 2 + static_cast<int32_t>(Mix(k, seed + 1) % (h - 4)),
           2 + static_cast<int32_t>(Mix(k, seed + 2) % (w - 4)), 2 + static_cast<int32_t>(Mix(k, seed + 3) % (h - 4))};
    if (PassCellAt(t.sx, t.sy) == 0 || PassCellAt(t.gx, t.gy) == 0) continue;
    if (WalkPassGridLine(t.sx, t.sy, t.gx, t.gy) == 0) continue;
    trips.push_back(t);
  }
  return trips;
}

// Open land with a walled pocket at cells 4..10 x 148..154.
MapDescription PocketMap() {
  MapDescription map;
  map.name = "pocket";
  map.width = map.height = 16;
  map.kinds = {{.key = '.', .terrainA = 6, .colourA = 0x2A46}, {.key = 'X', .terrainA = 1, .colourA = 0x0842}};
  map.paint.assign(160, std::string(160, '.'));
  for (int32_t y = 148; y <= 154; ++y)
    for (int32_t x = 4; x <= 10; ++x)
      if (x == 4 || x == 10 || y == 148 || y == 154) map.paint[y][x] = 'X';
  return map;
}

// Every slot holds a path of 20 cells ending within reach of the goal (80, 80).
// A lookup from inside the pocket sees none of them, so it makes every
// test on all 800 slots (the worst case); one from open land is answered by
// the first slot.
void BM_FindCachedPathFullCache(benchmark::State& state) {
  fs::path previous = fs::current_path();
  if (!Load(PocketMap(), "full")) {
    state.SkipWithError("the map did not load");
    return;
  }
  ClearPathCache();
  for (int32_t k = 0; k < PATH_CACHE_SLOTS; ++k) {
    gPathResult.count = 20;
    for (int32_t i = 0; i < 20; ++i) {
      gPathResult.x[i] = 40 + k % 40 + i;
      gPathResult.y[i] = 60 + k / 40;
    }
    StoreCachedPath();
  }
  int32_t filled = 0;
  for (int32_t s = 0; s < PATH_CACHE_SLOTS; ++s) filled += CachedPathAt(s) != nullptr;
  bool hits = state.range(0) != 0;
  Trip ask = hits ? Trip{50, 100, 80, 80} : Trip{7, 151, 80, 80};
  int64_t answered = 0, calls = 0;
  for (auto _ : state) {
    answered += FindCachedPath(Centre(ask.sx), Centre(ask.sy), Centre(ask.gx), Centre(ask.gy)) >= 0;
    ++calls;
  }
  state.counters["slots_filled"] = filled;
  state.counters["hit_share"] = calls ? static_cast<double>(answered) / static_cast<double>(calls) : 0.0;
  ClearPathCache();
  fs::current_path(previous);
}
BENCHMARK(BM_FindCachedPathFullCache)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The sample mission's map: groups of units start close together and head for
// one point each, as a selection ordered to one place does. The share of the
// blocked trips the cache answered (FindBestPath's own lookup) is the hit rate.
void BM_PathCacheHitRateOnSampleMap(benchmark::State& state) {
  fs::path previous = fs::current_path();
  if (!Load(SampleMapDescription(), "sample")) {
    state.SkipWithError("the map did not load");
    return;
  }
  const int32_t groupSize = static_cast<int32_t>(state.range(0));
  std::vector<Trip> leaders = BlockedTrips(5, 60);
  int64_t blocked = 0, answered = 0;
  for (auto _ : state) {
    ClearPathCache();
    blocked = answered = 0;
    for (const Trip& lead : leaders) {
      for (int32_t m = 0; m < groupSize; ++m) {
        // Members stand within two cells of the leader; all go to its goal.
        int32_t sx = lead.sx + static_cast<int32_t>(m % 3) - 1, sy = lead.sy + static_cast<int32_t>(m / 3 % 3) - 1;
        if (!IsPassCellInGrid(sx, sy) || PassCellAt(sx, sy) == 0) continue;
        if (WalkPassGridLine(sx, sy, lead.gx, lead.gy) == 0) continue;
        ++blocked;
        if (FindCachedPath(Centre(sx), Centre(sy), Centre(lead.gx), Centre(lead.gy)) >= 0) {
          ++answered;
          continue;
        }
        gPathNodeLimit = PATH_NODE_LIMIT_MAX;
        gPathNodeBudget = PATH_NODE_LIMIT_MAX - 20;
        benchmark::DoNotOptimize(FindBestPath(Centre(sx), Centre(sy), Centre(lead.gx), Centre(lead.gy)));
      }
    }
  }
  state.counters["blocked_trips"] = static_cast<double>(blocked);
  state.counters["hit_rate"] = blocked ? static_cast<double>(answered) / static_cast<double>(blocked) : 0.0;
  ClearPathCache();
  fs::current_path(previous);
}
BENCHMARK(BM_PathCacheHitRateOnSampleMap)->Arg(1)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace
