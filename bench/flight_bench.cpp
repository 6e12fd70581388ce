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
#include "units/unit_behaviours.h"
#include "world/behaviour_table.h"
#include "world/objects.h"
#include "world/resource_record.h"
#include "world/unit_motion.h"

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

}  // namespace
