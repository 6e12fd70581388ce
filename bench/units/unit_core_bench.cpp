// The unit core's hot paths beside plain baselines in the same run:
// - RadarScan over 3096 objects (baseline: one loop over the same records
//   testing the square and setting the spotted flag, with none of the scan's
//   filters);
// - FindObjectByUniqueId over 3096 objects (baseline: std::find over a packed
//   array of the same ids, the memchr-like scan the record stride prevents);
// - FindFreeSpotNear on a crowded map (baseline: the same spiral asking
//   IsPointNearObject at every point, as the search reads when taken word
//   for word; the project gathers the possible occupants once);
// - the target scan of one tick at 1000 and 3000 objects: every object whose
//   slot falls in the tick's phase calls FindTargetForObject (baseline: the
//   same quarter of the objects each testing every object against its reach,
//   with none of the scan's preferences and filters).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "bench_pair.h"
#include "platform/angles.h"
#include "net/net_services.h"
#include "src/units/motion/heading_control.h"
#include "src/world/map/map_bounds.h"
#include "src/world/map/map_store.h"
#include "src/world/objects/objects.h"
#include "src/world/objects/resource_record.h"
#include "world/target_finding.h"
#include "world/world_tick.h"
#include "src/world/objects/world_units.h"

namespace {

void FillWorld(int32_t count, float spread, float cx, float cy) {
  InitAngleMath();
  ClearObjectTables();
  ClearResourceTable();
  SetMapSize(10, 10);
  AddResourceRecord("Unused", -1);
  int32_t tank = AddResourceRecord("Tank", -1);
  gResources[tank].type = RESOURCE_LAND;
  gResources[tank].armor = 3;
  uint32_t x = 12345;
  for (int32_t s = 0; s < count; ++s) {
    ClearObjectSlot(s);
    x = x * 214013u + 2531011u;
    float fx = cx + (static_cast<float>((x >> 16) & 32767) / 32767.0f - 0.5f) * spread;
    x = x * 214013u + 2531011u;
    float fy = cy + (static_cast<float>((x >> 16) & 32767) / 32767.0f - 0.5f) * spread;
    PlacementRecord& p = gPlacements[s];
    ObjectRecord& o = gObjects[s];
    p.graphicWord = 0x40000000u;
    p.x = fx;
    p.y = fy;
    p.side = static_cast<uint8_t>(1 + (s % 2));
    o.resourceIndex = tank;
    o.uniqueId = DYNAMIC_ID_BASE + 1 + static_cast<uint32_t>(s);
    o.detectionRange = 400;
    o.visibility = 100;
    o.target = -1;
  }
  gObjectCount = count;
  gLodgmentCount = 1;
}

void BM_RadarScanIn3096Objects(benchmark::State& state) {
  FillWorld(OBJECT_SLOTS, 3000.0f, 1600.0f, 1600.0f);
  int32_t scanner = OBJECT_SLOTS / 2;
  RunBesideBaseline(
      state, [&] { benchmark::DoNotOptimize(RadarScan(scanner)); },
      [&] {
        const PlacementRecord& sp = gPlacements[scanner];
        int32_t r = gObjects[scanner].detectionRange;
        for (int32_t c = gObjectCount - 1; c >= 1; --c) {
          int32_t dx = static_cast<int32_t>(gPlacements[c].x - sp.x);
          int32_t dy = static_cast<int32_t>(gPlacements[c].y - sp.y);
          if (std::abs(dx) <= r && std::abs(dy) <= r) gObjects[c].flags |= OBJ_FLAG_SPOTTED;
        }
      });
  SetMapSize(0, 0);
}
BENCHMARK(BM_RadarScanIn3096Objects);

void BM_FindObjectByUniqueIdIn3096Objects(benchmark::State& state) {
  FillWorld(OBJECT_SLOTS, 3000.0f, 1600.0f, 1600.0f);
  std::vector<uint32_t> ids(OBJECT_SLOTS);
  for (int32_t s = 0; s < OBJECT_SLOTS; ++s) ids[static_cast<size_t>(s)] = gObjects[s].uniqueId;
  // Lookups spread over the table (every 7th slot), as callers ask for any unit.
  uint32_t next = 0;
  RunBesideBaseline(
      state,
      [&] {
        for (int32_t k = 0; k < 64; ++k)
          benchmark::DoNotOptimize(FindObjectByUniqueId(ids[(next + 7u * static_cast<uint32_t>(k)) % OBJECT_SLOTS]));
      },
      [&] {
        for (int32_t k = 0; k < 64; ++k) {
          uint32_t id = ids[(next + 7u * static_cast<uint32_t>(k)) % OBJECT_SLOTS];
          benchmark::DoNotOptimize(std::find(ids.begin(), ids.end(), id));
        }
      },
      [&] { next = (next + 449u) % OBJECT_SLOTS; });
  state.SetItemsProcessed(state.iterations() * 64);
}
BENCHMARK(BM_FindObjectByUniqueIdIn3096Objects);

// The spiral read word for word: every point asks the whole object table.
int32_t SpiralAskingEveryPoint(int32_t x, int32_t y, int32_t obj, int32_t* ox, int32_t* oy) {
  int32_t reach = 72;
  gFreeSpotMovingMode = 1;
  for (int32_t r = 0; r <= 640; r += 16) {
    for (int32_t a = 0; a < 4096; a += 128) {
      float radians = AngleToRadians(a);
      int32_t px = TruncateWorldUnits(static_cast<float>(x) + std::cos(radians) * static_cast<float>(r));
      int32_t py = TruncateWorldUnits(static_cast<float>(y) - std::sin(radians) * static_cast<float>(r));
      if (px < 10 || py < 10 || px >= 3190 || py >= 3190) continue;
      if (IsPointNearObject(px, py, reach, obj)) continue;
      *ox = px;
      *oy = py;
      gFreeSpotMovingMode = 0;
      return 1;
    }
  }
  gFreeSpotMovingMode = 0;
  return 0;
}

void BM_FreeSpotOnACrowdedMap(benchmark::State& state) {
  // 3000 units packed into 1100 x 1100 around the point: the first free
  // spot lies on one of the last rings.
  FillWorld(3000, 1100.0f, 1600.0f, 1600.0f);
  int32_t unit = 5;
  int32_t ox = 0, oy = 0, bx = 0, by = 0;
  RunBesideBaseline(
      state, [&] { benchmark::DoNotOptimize(FindFreeSpotNear(1600, 1600, unit, &ox, &oy)); },
      [&] { benchmark::DoNotOptimize(SpiralAskingEveryPoint(1600, 1600, unit, &bx, &by)); });
  state.counters["same_spot"] = ox == bx && oy == by ? 1.0 : 0.0;
  SetMapSize(0, 0);
}
BENCHMARK(BM_FreeSpotOnACrowdedMap);

void BM_TargetScanOneTick(benchmark::State& state) {
  const int32_t count = static_cast<int32_t>(state.range(0));
  FillWorld(count, 3000.0f, 1600.0f, 1600.0f);
  gNetMode = 0;
  gTargetScanPhase = 1;
  int64_t found = 0, near = 0;
  RunBesideBaseline(
      state,
      [&] {
        for (int32_t s = gTargetScanPhase; s < gObjectCount; s += 4) {
          gObjects[s].target = -1;
          found += FindTargetForObject(s) != 0;
        }
      },
      [&] {
        for (int32_t s = gTargetScanPhase; s < gObjectCount; s += 4) {
          const PlacementRecord& sp = gPlacements[s];
          const int32_t r = gObjects[s].detectionRange;
          for (int32_t c = gObjectCount - 1; c >= 1; --c) {
            if (gPlacements[c].side == sp.side) continue;
            int32_t dx = static_cast<int32_t>(gPlacements[c].x - sp.x);
            int32_t dy = static_cast<int32_t>(gPlacements[c].y - sp.y);
            near += dx * dx + dy * dy <= r * r;
          }
        }
      });
  benchmark::DoNotOptimize(found);
  benchmark::DoNotOptimize(near);
  // Candidate checks of one tick: a quarter of the objects, each against all.
  state.counters["checks_per_tick"] = static_cast<double>((count + 3) / 4) * count;
  SetMapSize(0, 0);
}
BENCHMARK(BM_TargetScanOneTick)->Arg(1000)->Arg(3000);

}  // namespace
