// The building and supply work, each case beside a plain loop doing the least
// the same question needs:
// - one world tick with 50 sites under construction and 100 supply trucks,
//   beside the same tick with those objects idle;
// - BackupFirst's first tick (the reverse-course scan of 4096 directions x 32
//   probes) on a 64 x 64-cell map, beside the same scan over a flat copy of
//   the ground;
// - 200 candidate sites of a 128-unit building through IsFootprintClear at the
//   site search's step 32, beside the same samples on the flat copy and a
//   plain bounds loop over the objects.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_map.h"
#include "bench_pair.h"
#include "tools/formats/map_writer.h"
#include "platform/angles.h"
#include "platform/memory.h"
#include "src/units/build/build_sites.h"
#include "src/units/build/construction.h"
#include "units/unit_behaviours.h"
#include "world/behaviour_table.h"
#include "src/world/map/map_files.h"
#include "src/world/map/map_store.h"
#include "src/world/objects/object_grid.h"
#include "src/world/objects/objects.h"
#include "src/world/orders/order_codes.h"
#include "src/world/orders/order_lists.h"
#include "src/world/orders/queued_commands.h"
#include "src/world/objects/resource_record.h"
#include "src/world/map/terrain_query.h"
#include "world/unit_services.h"
#include "world/world_switches.h"
#include "world/world_tick.h"

namespace {

constexpr int32_t kSites = 50;
constexpr int32_t kTrucks = 100;
constexpr int32_t kBases = 10;

int32_t Add(int32_t r, float x, float y, uint8_t side, BehaviourHandlerId handler) {
  int32_t i = gObjectCount;
  PlacementRecord& p = gPlacements[i];
  ObjectRecord& o = gObjects[i];
  ClearObjectSlot(i);
  p.graphicWord = gResources[r].graphicWord;
  p.x = x;
  p.y = y;
  p.side = side;
  o.resourceIndex = r;
  o.uniqueId = p.uniqueId = DYNAMIC_ID_BASE + static_cast<uint32_t>(i);
  o.maxSpeed = o.speed = gResources[r].speed;
  o.behaviourHandler = handler;
  gObjectCount = i + 1;
  return i;
}

struct World {
  int32_t sites[kSites];
  int32_t trucks[kTrucks];
};

// Ten bases each served by ten supply trucks, and fifty building sites whose
// builders stand beside them, spread over a 20 x 20 cell map.
World MakeWorld() {
  World w{};
  InitAngleMath();
  RegisterUnitBehaviours();
  ClearObjectTables();
  ClearResourceTable();
  ResetWorldSwitches();
  ResetWorldTick();
  ClearQueuedCommands();
  FillOrderListSteps(0x64);
  SetMapSize(20, 20);
  AddResourceRecord("Unused", -1);
  int32_t base = AddResourceRecord("Base", -1);
  int32_t truck = AddResourceRecord("Supply_Truck", -1);
  int32_t site = AddResourceRecord("Depot", -1);
  int32_t builder = AddResourceRecord("Engineers", -1);
  for (int32_t r : {base, truck, site, builder}) gResources[r].graphicWord = 0x40000000u;
  gResources[base].type = gResources[site].type = RESOURCE_BUILDING;
  gResources[truck].type = gResources[builder].type = RESOURCE_LAND;
  gResources[truck].speed = 2.0f;
  gResources[truck].supplies = 50;
  gResources[base].supplyLineValueA = -120;
  gResources[site].objectMask = site;
  gObjectCount = 1;
  gLodgmentCount = 1;
  gPlacements[0].graphicWord = 1;
  gObjects[0].resourceIndex = 0;
  int32_t bases[kBases];
  for (int32_t b = 0; b < kBases; ++b)
    bases[b] = Add(base, static_cast<float>(600 + (b % 5) * 1100), static_cast<float>(800 + (b / 5) * 3000), 1,
                   HandlerIdOf(WAIT_FOR_ORDERS));
  for (int32_t t = 0; t < kTrucks; ++t) {
    int32_t served = bases[t % kBases];
    int32_t u = Add(truck, gPlacements[served].x + static_cast<float>(200 + (t / kBases) * 40),
                    gPlacements[served].y + 400.0f, 1, HandlerIdOf(LAND_SUPPLY));
    gObjects[u].creationTag = static_cast<int32_t>(gObjects[served].uniqueId);
    gObjects[u].phaseCounter = t % 60;
    gObjects[u].homeX = static_cast<int32_t>(gPlacements[u].x);
    gObjects[u].homeY = static_cast<int32_t>(gPlacements[u].y);
    w.trucks[t] = u;
  }
  for (int32_t s = 0; s < kSites; ++s) {
    float x = static_cast<float>(400 + (s % 10) * 600), y = static_cast<float>(2000 + (s / 10) * 800);
    int32_t b = Add(builder, x - 100.0f, y, 1, HandlerIdOf(WAIT_FOR_ORDERS));
    gObjects[b].primaryCommand = ROLE_BUILD;
    int32_t o = Add(site, x, y, 1, HANDLER_BUILD_BUILDING);
    gObjects[o].launcher = b;
    gObjects[o].phaseCounter = 60;
    w.sites[s] = o;
  }
  gWorldRunning = 1;
  return w;
}

void SetHandlers(const World& w, bool working) {
  for (int32_t s : w.sites) gObjects[s].behaviourHandler = working ? HANDLER_BUILD_BUILDING : HandlerIdOf(DO_NO_PROC);
  for (int32_t t : w.trucks)
    if (!working) gObjects[t].behaviourHandler = HandlerIdOf(DO_NO_PROC);
    else if (gObjects[t].behaviourHandler == HandlerIdOf(DO_NO_PROC)) gObjects[t].behaviourHandler = HandlerIdOf(LAND_SUPPLY);
}

// One world tick with 50 sites under construction and 100 supply trucks
// serving their bases, beside the same tick with those objects standing idle
// (their handler does nothing): the difference is the building and supply work.
void BM_TickWithSitesAndSupply(benchmark::State& state) {
  World w = MakeWorld();
  RunBesideBaseline(
      state,
      [&] {
        SetHandlers(w, true);
        RunGameFrameTicks();
      },
      [&] {
        SetHandlers(w, false);
        RunGameFrameTicks();
      },
      [&] {
        // The sites stay under construction.
        for (int32_t s : w.sites)
          if (gObjects[s].phaseCounter >= CONSTRUCTION_LAST_WAIT - 2) gObjects[s].phaseCounter = 60;
      });
  state.SetLabel("per tick");
  SetMapSize(0, 0);
}
BENCHMARK(BM_TickWithSitesAndSupply)->Unit(benchmark::kMicrosecond);

// ---- a 64 x 64-cell coast: open sea west of x 9600, dirt east of it with a
// river band; ships back off its beach and buildings look for sites on it.

constexpr uint32_t kCoastCells = 64;
constexpr int32_t kCoastTiles = kCoastCells * 10;
constexpr int32_t kSeaEnd = 300;  // tiles
constexpr int32_t kBuilding = 128;
constexpr int32_t kSiteObjects = 400;
constexpr int32_t kCandidates = 200;

int32_t gShipType, gHallType, gTankType;
std::vector<uint8_t> gCoastGround;  // terrain type per 32-unit tile, for the baselines

char CoastKey(int32_t x, int32_t y) {
  if (x < kSeaEnd) return '~';
  if (x >= 420 && x < 426) return 'r';
  return (x * 7 + y * 3) % 97 == 0 ? 'p' : '.';  // a few pavement tiles
}

void LoadCoast() {
  InitAngleMath();
  MapDescription map;
  map.name = "coast";
  map.width = map.height = kCoastCells;
  map.kinds = {{.key = '.', .terrainA = 6, .colourA = 0x2A46},
               {.key = '~', .terrainA = 10, .colourA = 0x0010},
               {.key = 'r', .terrainA = 11, .colourA = 0x0018},
               {.key = 'p', .terrainA = 3, .colourA = 0x4210}};
  map.paint.assign(kCoastTiles, std::string(kCoastTiles, '.'));
  for (int32_t y = 0; y < kCoastTiles; ++y)
    for (int32_t x = 0; x < kCoastTiles; ++x) map.paint[y][x] = CoastKey(x, y);
  namespace fs = std::filesystem;
  if (!LoadBenchMap(map, "dovrak-construction-bench")) return;
  RegisterUnitBehaviours();
  ClearResourceTable();
  AddResourceRecord("Unused", -1);
  gShipType = AddResourceRecord("Landing_Craft", -1);
  gResources[gShipType].type = RESOURCE_SEA;
  gResources[gShipType].speed = 2.0f;
  gResources[gShipType].graphicWord = 0x40000000u;
  gTankType = AddResourceRecord("Tank", -1);
  gResources[gTankType].type = RESOURCE_LAND;
  gResources[gTankType].graphicWord = 0x40000000u;
  gHallType = AddResourceRecord("Hall", -1);
  ResourceRecord& h = gResources[gHallType];
  h.type = RESOURCE_BUILDING;
  h.image.width = h.image.height = kBuilding;
  h.image.keyColour = 0;
  h.image.pixels = static_cast<uint16_t*>(AllocateMemory(kBuilding * kBuilding * 2));
  for (int32_t i = 0; i < kBuilding * kBuilding; ++i) h.image.pixels[i] = 0x1234;
  gCoastGround.resize(static_cast<size_t>(kCoastTiles) * kCoastTiles);
  for (int32_t y = 0; y < kCoastTiles; ++y)
    for (int32_t x = 0; x < kCoastTiles; ++x)
      gCoastGround[y * kCoastTiles + x] = static_cast<uint8_t>(GetTerrainTypeAt(x * 32 + 16, y * 32 + 16));
}

uint8_t FlatTerrain(int32_t x, int32_t y) {
  if (x < 0 || y < 0) return 0;
  int32_t tx = x / 32, ty = y / 32;
  return tx < kCoastTiles && ty < kCoastTiles ? gCoastGround[ty * kCoastTiles + tx] : 0;
}

// The ship at the beach, bow to the land, open sea astern.
int32_t PlaceShip() {
  ClearObjectTables();
  gLodgmentCount = 1;
  gObjectCount = 1;
  ClearObjectSlot(0);
  gObjects[0].resourceIndex = 0;
  int32_t s = Add(gShipType, 9560.0f, 10000.0f, 1, HandlerIdOf(BACKUP_FIRST));
  gObjects[s].medium = 2;
  return s;
}

void ResetShip(int32_t s) {
  gPlacements[s].x = 9560.0f;
  gPlacements[s].y = 10000.0f;
  gPlacements[s].heading = 0;
  gPlacements[s].desiredHeading = 0;
  gObjects[s].phaseCounter = 0;
  gObjects[s].velocityX = gObjects[s].velocityY = 0.0f;
  gObjects[s].behaviourHandler = HandlerIdOf(BACKUP_FIRST);
}

// BackupFirst's reverse-course choice, as plainly as it can be asked: the same
// candidates and probes over the flat ground copy.
int32_t PlainReverseCourse(int32_t x, int32_t y, int32_t heading) {
  int32_t best = -1, bestScore = 0;
  for (int32_t i = 0; i < 4096; ++i) {
    int32_t c = heading + 2048 + ((i & 1) ? i / 2 : -(i / 2));
    float a = static_cast<float>(((c % 4096) + 4096) % 4096) * (6.2831853f / 4096.0f);
    float ca = std::cos(a), sa = -std::sin(a);
    int32_t score = 0;
    bool water = false;
    for (int32_t k = 1; k <= 32; ++k) {
      float d = static_cast<float>(k * 16);
      uint8_t t = FlatTerrain(x + static_cast<int32_t>(ca * d), y + static_cast<int32_t>(sa * d));
      if (t == 10 || t == 11) {
        water = true;
        ++score;
      } else if (!water && (t == 8 || t == 4)) {
        ++score;
      }
    }
    if (score > bestScore) {
      bestScore = score;
      best = c;
    }
  }
  return best;
}

void BM_BackupFirstFirstTick64x64(benchmark::State& state) {
  LoadCoast();
  int32_t ship = PlaceShip();
  int32_t sink = 0;
  RunBesideBaseline(
      state, [&] { sink += BackupFirst(ship); }, [&] { sink += PlainReverseCourse(9560, 10000, 0); },
      [&] { ResetShip(ship); });
  benchmark::DoNotOptimize(sink);
  state.SetLabel("first tick, 4096 x 32 probes");
}
BENCHMARK(BM_BackupFirstFirstTick64x64)->Unit(benchmark::kMicrosecond);

struct Candidate {
  int32_t x, y;
};

// 200 candidates on rings around a point east of the coast, as the site search
// tries them, and 400 tanks standing about.
std::vector<Candidate> PlaceSiteWorld() {
  ClearObjectTables();
  gLodgmentCount = 1;
  gObjectCount = 1;
  ClearObjectSlot(0);
  gObjects[0].resourceIndex = 0;
  for (int32_t i = 0; i < kSiteObjects; ++i) {
    int32_t t = Add(gTankType, static_cast<float>(9700 + (i * 733) % 10000), static_cast<float>(300 + (i * 911) % 19800),
                    1 + i % 2, HandlerIdOf(WAIT_FOR_ORDERS));
    gObjects[t].length = gObjects[t].width = 8.0f;
    gObjects[t].gridNext = -1;
    ComputeObjectBounds(t);
  }
  RebuildObjectGrid();
  std::vector<Candidate> c;
  for (int32_t i = 0; i < kCandidates; ++i) {
    int32_t radius = 200 + (i / 4) * 90;
    float a = static_cast<float>(512 * (i % 4) + 12 * (i / 4)) * (6.2831853f / 4096.0f);
    c.push_back({14000 + static_cast<int32_t>(std::cos(a) * static_cast<float>(radius)),
                 10000 - static_cast<int32_t>(std::sin(a) * static_cast<float>(radius))});
  }
  return c;
}

bool PlainSite(int32_t x, int32_t y, int32_t size) {
  int32_t extent = static_cast<int32_t>(kCoastCells) * 320;
  if (x - size < 0 || y - size < 0 || x + size >= extent || y + size >= extent) return false;
  int32_t stride = kBuilding / 32 + 1;
  for (int32_t row = 0; row < kBuilding; row += stride)
    for (int32_t column = 0; column < kBuilding; column += stride)
      if (!CarriesBuilding(FlatTerrain(x - kBuilding / 2 + column, y - kBuilding / 2 + row))) return false;
  for (int32_t o = 1; o < gObjectCount; ++o) {
    const float* b = gObjects[o].bounds;
    if (x >= b[0] - size && x <= b[2] + size && y >= b[1] - size && y <= b[3] + size) return false;
  }
  return true;
}

void BM_FootprintSearch200Sites(benchmark::State& state) {
  LoadCoast();
  std::vector<Candidate> candidates = PlaceSiteWorld();
  int32_t clear = 0, plain = 0;
  RunBesideBaseline(
      state,
      [&] {
        for (const Candidate& c : candidates) {
          gPlacementStep = 32;
          clear += IsFootprintClear(-1, c.x, c.y, 60, FOOTPRINT_ORDINARY, gHallType);
        }
      },
      [&] {
        for (const Candidate& c : candidates) plain += PlainSite(c.x, c.y, 60) ? 1 : 0;
      });
  benchmark::DoNotOptimize(clear);
  benchmark::DoNotOptimize(plain);
  state.counters["sites_clear"] = state.iterations() > 0 ? static_cast<double>(clear) / state.iterations() : 0.0;
  state.counters["plain_clear"] = state.iterations() > 0 ? static_cast<double>(plain) / state.iterations() : 0.0;
  state.SetLabel("200 candidates, step 32");
}
BENCHMARK(BM_FootprintSearch200Sites)->Unit(benchmark::kMicrosecond);

}  // namespace
