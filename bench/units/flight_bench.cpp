// The flight work of one tick with 100 aircraft in the air in a 3000-object
// world: each aircraft looks for another at its altitude within reach to veer
// away from, and climbs or sinks toward its cruise altitude. Beside it, the
// plain scan any such search must do: every aircraft against every object,
// a squared-distance test each.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_pair.h"
#include "net/net_services.h"
#include "platform/angles.h"
#include "src/units/air/aircraft.h"
#include "src/units/air/runway_slots.h"
#include "units/unit_behaviours.h"
#include "world/behaviour_table.h"
#include "src/world/objects/objects.h"
#include "src/world/objects/resource_record.h"
#include "world/unit_motion.h"
#include "world/world_tick.h"

namespace {

constexpr int32_t kObjects = 3000;
constexpr int32_t kAircraft = 100;

int32_t gAircraftSlots[kAircraft];

void MakeWorld() {
  InitAngleMath();
  RegisterUnitBehaviours();
  gNetMode = 0;
  ClearObjectTables();
  ClearResourceTable();
  AddResourceRecord("Unused", -1);
  int32_t tank = AddResourceRecord("Tank", -1);
  gResources[tank].type = RESOURCE_LAND;
  int32_t fighter = AddResourceRecord("Fighter", -1);
  gResources[fighter].type = RESOURCE_AIR;
  gObjectCount = 1;
  gLodgmentCount = 1;
  gObjects[0].resourceIndex = 0;
  int32_t a = 0;
  for (int32_t i = 1; i < kObjects; ++i) {
    ClearObjectSlot(i);
    PlacementRecord& p = gPlacements[i];
    ObjectRecord& o = gObjects[i];
    p.x = static_cast<float>(100 + (i * 37) % 12000);
    p.y = static_cast<float>(100 + (i * 91) % 12000);
    p.side = static_cast<uint8_t>(1 + i % 2);
    o.resourceIndex = tank;
    o.uniqueId = 0x40000000u + static_cast<uint32_t>(i);
    o.behaviourHandler = HANDLER_WAIT_FOR_ORDERS;
    // Aircraft spread through the table, all at one altitude (the hard case:
    // every pair passes the altitude test), none within reach of another.
    if (i % (kObjects / kAircraft) == 0 && a < kAircraft) {
      o.resourceIndex = fighter;
      o.homeBehaviour = 1;
      o.cruiseAltitude = 300;
      p.altitude = 300;
      p.x = static_cast<float>(200 + 200 * (a % 50));
      p.y = static_cast<float>(200 + 4000 * (a / 50));
      gAircraftSlots[a++] = i;
    }
    gObjectCount = i + 1;
  }
}

void BM_FlightTick100Aircraft(benchmark::State& state) {
  MakeWorld();
  int64_t sink = 0;
  RunBesideBaseline(
      state,
      [&] {
        for (int32_t s : gAircraftSlots) {
          sink += AvoidMidAirCollision(s);
          sink += AdjustFlightAltitude(s);
        }
      },
      [&] {
        for (int32_t s : gAircraftSlots) {
          const PlacementRecord& me = gPlacements[s];
          for (int32_t o = 1; o < gObjectCount; ++o) {
            float dx = gPlacements[o].x - me.x, dy = gPlacements[o].y - me.y;
            sink += dx * dx + dy * dy < 48.0f * 48.0f;
          }
        }
      });
  int32_t veering = 0;
  for (int32_t s : gAircraftSlots) veering += RunsBehaviour(s, PLANE_VEER_LEFT) || RunsBehaviour(s, PLANE_VEER_RIGHT);
  state.counters["veering"] = veering;
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_FlightTick100Aircraft)->Unit(benchmark::kMicrosecond);

// The runway work of one tick with the same 100 aircraft in the air, coming
// in to land: each flies its approach leg ("Land at base") and asks for a
// runway of one of ten bases, whose reservations fill the table's first
// entries. Beside it, one plain pass over the 512-entry table per aircraft.
void BM_LandingTick100Aircraft(benchmark::State& state) {
  MakeWorld();
  ClearRunwaySlots();
  gTickCount = 1000;
  for (int32_t k = 0; k < kAircraft; ++k) {
    int32_t s = gAircraftSlots[k];
    ObjectRecord& o = gObjects[s];
    o.speed = o.maxSpeed = 9.0f;
    o.behaviourHandler = HandlerIdOf(LAND_AT_BASE);
    o.phaseCounter2 = -2;
    o.destinationX = static_cast<int32_t>(gPlacements[s].x) + 6000;
    o.destinationY = static_cast<int32_t>(gPlacements[s].y);
  }
  int64_t sink = 0;
  RunBesideBaseline(
      state,
      [&] {
        for (int32_t k = 0; k < kAircraft; ++k) {
          const int32_t s = gAircraftSlots[k];
          sink += LandAtBase(s);
          sink += ReserveRunwaySlot(s, 1 + k % 10);
        }
      },
      [&] {
        for (int32_t k = 0; k < kAircraft; ++k) {
          const int32_t s = gAircraftSlots[k];
          for (int32_t i = 0; i < RUNWAY_SLOT_COUNT; ++i) sink += gRunwaySlots.aircraft[i] == s;
        }
      },
      [&] {
        for (int32_t s : gAircraftSlots) {
          gPlacements[s].heading = 0;
          gPlacements[s].desiredHeading = 0;
        }
      });
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_LandingTick100Aircraft)->Unit(benchmark::kMicrosecond);

}  // namespace
