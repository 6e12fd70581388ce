/*
 * Times one world tick with building and supply work against a tick of the same world with those
 * objects idle. MakeWorld fills the global tables once and keeps the slots of sites and trucks;
 * SetHandlers then switches just those objects between work and idling before each tick. Both
 * sides advance the same world, so state carries over from round to round, and the site counters
 * are wound back between rounds to keep construction from finishing.
 */
#include <benchmark/benchmark.h>

#include "bench_pair.h"
#include "platform/angles.h"
#include "units/construction.h"
#include "units/unit_behaviours.h"
#include "world/behaviour_table.h"
#include "world/map_store.h"
#include "world/objects.h"
#include "world/order_codes.h"
#include "world/order_lists.h"
#include "world/queued_commands.h"
#include "world/resource_record.h"
#include "world/world_switches.h"
#include "world/world_tick.h"

namespace {

constexpr int32_t kSites = 50;
constexpr int32_t kTrucks = 100;
constexpr int32_t kBases = 10;

// Appends an object at the end of the tables and returns its slot, which also gives its unique id
// as an offset from DYNAMIC_ID_BASE. The type's graphicWord and speed are copied here, so the
// resource record must be filled in first.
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
  // Slot 0 is set up by hand and stays outside the benchmark's objects; Add hands out slots from 1
  // on.
  gObjectCount = 1;
  gLodgmentCount = 1;
  gPlacements[0].graphicWord = 1;
  gObjects[0].resourceIndex = 0;
  int32_t bases[kBases];
  for (int32_t b = 0; b < kBases; ++b)
    bases[b] = Add(base, static_cast<float>(600 + (b % 5) * 1100), static_cast<float>(800 + (b / 5) * 3000), 1,
                   HandlerIdOf(WAIT_FOR_ORDERS));
  // Trucks go round the bases in turn, ten to each. Truck 37 serves base 7, which stands at (2800,
  // 3800), and starts at (3120, 4200). The starting counters run from 0 to 59, so the trucks don't
  // all act in step.
  for (int32_t t = 0; t < kTrucks; ++t) {
    int32_t served = bases[t % kBases];
    int32_t u = Add(truck, gPlacements[served].x + static_cast<float>(200 + (t / kBases) * 40),
                    gPlacements[served].y + 400.0f, 1, HandlerIdOf(LAND_SUPPLY));
    // The link to the base is its unique id, not its slot.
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
    // Unlike the truck's link, this one is the builder's slot, so the builder is added before its
    // site.
    gObjects[o].launcher = b;
    gObjects[o].phaseCounter = 60;
    w.sites[s] = o;
  }
  gWorldRunning = 1;
  return w;
}

// Sites always get the handler asked for, but a working truck is put back on supply only if it was
// idle; any other handler it has is kept. The idle call overwrites every truck's handler, so each
// later round starts its trucks on LAND_SUPPLY again.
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
  // The handler switch is timed on both sides along with the tick. The last function runs untimed
  // and puts a site back to 60 once its counter is within 2 of CONSTRUCTION_LAST_WAIT.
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

}  // namespace
