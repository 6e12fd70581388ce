// The scripts' searches in their hot cases, each beside a plain loop doing the
// least the same question needs:
// - 32 scripts running FINDARESOURCEID "ALL" (register A, so with the order,
//   boarding and queue tests) over 2,500 objects, one tick; the baseline is a
//   nearest-distance loop over the same objects with the side and state tests.
// - the footprint test of a 256-unit building at the site search's step 32;
//   the baseline samples the same points from a flat copy of the ground and
//   runs a plain bounds loop over the objects.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_map.h"
#include "bench_pair.h"
#include "tools/formats/map_writer.h"
#include "src/mission/scripts/vada_compiler.h"
#include "src/mission/scripts/vada_interpreter.h"
#include "src/mission/scripts/vada_slots.h"
#include "platform/angles.h"
#include "platform/memory.h"
#include "src/units/build/build_sites.h"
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

constexpr uint32_t MAP_CELLS = 20;
constexpr int32_t OBJECTS = 2500;
constexpr int32_t SCRIPTS = 32;
constexpr int32_t BUILDING = 256;

int32_t gTank, gDepot;
std::vector<uint8_t> gGround;  // terrain type per world unit row of 32, for the baseline

// Built afresh by each benchmark: the ones before it leave other tables,
// maps and folders behind.
void LoadWorld() {
  InitAngleMath();
  MapDescription map = FlatBenchMap("search", MAP_CELLS);
  if (!LoadBenchMap(map, "dovrak-script-search-bench")) return;
  ClearResourceTable();
  AddResourceRecord("Unused", -1);
  gTank = AddResourceRecord("Tank", -1);
  gResources[gTank].type = RESOURCE_LAND;
  gResources[gTank].graphicWord = 0x40000000u;
  gDepot = AddResourceRecord("Depot", -1);
  ResourceRecord& d = gResources[gDepot];
  d.type = RESOURCE_BUILDING;
  d.image.width = d.image.height = BUILDING;
  d.image.keyColour = 0;
  d.image.pixels = static_cast<uint16_t*>(AllocateMemory(BUILDING * BUILDING * 2));
  for (int32_t i = 0; i < BUILDING * BUILDING; ++i) d.image.pixels[i] = 0x1234;
  ClearObjectTables();
  gLodgmentCount = 1;
  gObjectCount = 1 + OBJECTS;
  ClearObjectSlot(0);
  gObjects[0].resourceIndex = 0;
  int32_t extent = static_cast<int32_t>(MAP_CELLS * MAP_CELL_UNITS);
  for (int32_t i = 1; i <= OBJECTS; ++i) {
    ClearObjectSlot(i);
    ObjectRecord& o = gObjects[i];
    PlacementRecord& p = gPlacements[i];
    o.resourceIndex = gTank;
    o.uniqueId = p.uniqueId = DYNAMIC_ID_BASE + static_cast<uint32_t>(i);
    p.graphicWord = 0x40000000u;
    p.side = static_cast<uint8_t>(1 + i % 2);
    p.x = static_cast<float>((i * 37) % extent);
    p.y = static_cast<float>((i * 91) % extent);
    o.length = o.width = 8.0f;
    o.target = o.replacedBy = o.engagedTarget = -1;
    o.gridNext = -1;
    o.primaryCommand = 1;
    ComputeObjectBounds(i);
  }
  RebuildObjectGrid();
  int32_t cells = extent / 32;
  gGround.resize(static_cast<size_t>(cells) * cells);
  for (int32_t y = 0; y < cells; ++y)
    for (int32_t x = 0; x < cells; ++x) gGround[y * cells + x] = static_cast<uint8_t>(GetTerrainTypeAt(x * 32 + 16, y * 32 + 16));
}

void GiveScripts() {
  FreeAllVadaScripts();
  ClearVadaTables();
  ResetVadaRunState();
  for (int32_t s = 0; s < SCRIPTS; ++s) {
    int32_t o = 1 + s * 7;
    CompileVadaText(s, "! L\nBEGINSTREAM\nFINDARESOURCEID ALL 2 -2 0 0 0 0\nGOTO L\n");
    gObjects[o].vadaSlot = s;
    gObjects[o].vadaPc = 0;
    gObjects[o].vadaFlags = VADA_FLAG_ACTIVE | VADA_FLAG_COMPILED;
  }
}

void TickScripts() {
  for (int32_t s = 0; s < SCRIPTS; ++s) {
    gVadaSelf = 1 + s * 7;
    RunVadaScript(gVadaSelf);
  }
}

uint32_t PlainNearest() {
  uint32_t sum = 0;
  for (int32_t s = 0; s < SCRIPTS; ++s) {
    int32_t self = 1 + s * 7;
    float sx = gPlacements[self].x, sy = gPlacements[self].y;
    int32_t best = 4000000, found = 0;
    for (int32_t o = 1; o < gObjectCount; ++o) {
      if (o == self || gPlacements[o].side != 2 || gPlacements[o].state != 0 || gObjects[o].resourceIndex < 0) continue;
      float dx = gPlacements[o].x - sx, dy = gPlacements[o].y - sy;
      int32_t d = static_cast<int32_t>(std::sqrt(dx * dx + dy * dy));
      if (d < best) {
        best = d;
        found = o;
      }
    }
    sum += static_cast<uint32_t>(found);
  }
  return sum;
}

bool PlainFootprint(int32_t x, int32_t y, int32_t size) {
  int32_t cells = static_cast<int32_t>(MAP_CELLS * MAP_CELL_UNITS) / 32;
  int32_t stride = BUILDING / 32 + 1;
  for (int32_t row = 0; row < BUILDING; row += stride)
    for (int32_t column = 0; column < BUILDING; column += stride) {
      int32_t px = (x - BUILDING / 2 + column) / 32, py = (y - BUILDING / 2 + row) / 32;
      if (px < 0 || py < 0 || px >= cells || py >= cells || !CarriesBuilding(gGround[py * cells + px])) return false;
    }
  for (int32_t o = 0; o < gObjectCount; ++o) {
    const float* b = gObjects[o].bounds;
    if (x >= b[0] - size && x <= b[2] + size && y >= b[1] - size && y <= b[3] + size && gObjects[o].resourceIndex >= 0)
      return false;
  }
  return true;
}

}  // namespace

static void BM_FindResourceAll32Scripts(benchmark::State& state) {
  LoadWorld();
  GiveScripts();
  uint32_t sink = 0;
  RunBesideBaseline(state, [] { TickScripts(); }, [&] { sink += PlainNearest(); });
  benchmark::DoNotOptimize(sink);
  FreeAllVadaScripts();
}
BENCHMARK(BM_FindResourceAll32Scripts)->Unit(benchmark::kMicrosecond);

static void BM_FootprintStep32Building256(benchmark::State& state) {
  LoadWorld();
  int32_t clear = 0;
  // A point between the objects' rows, so both tests walk every sample and object.
  RunBesideBaseline(
      state,
      [&] {
        gPlacementStep = 32;
        clear += IsFootprintClear(0, 3000, 3000, 121, 0, gDepot);
      },
      [&] { clear += PlainFootprint(3000, 3000, 121); });
  benchmark::DoNotOptimize(clear);
}
BENCHMARK(BM_FootprintStep32Building256)->Unit(benchmark::kMicrosecond);
