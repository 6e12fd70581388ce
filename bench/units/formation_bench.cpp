// The per-tick formation layout: 20 formations of 10 tanks in a 3000-object
// world, every formation laid out again (the tick's removal pass sets every
// rank back to 0), beside a plain pass over the same objects that reads each
// one's formation fields and position, the least any layout must do.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench_pair.h"
#include "net/net_services.h"
#include "platform/angles.h"
#include "src/units/groups/formations.h"
#include "units/unit_behaviours.h"
#include "world/behaviour_table.h"
#include "src/world/objects/objects.h"
#include "src/world/objects/resource_record.h"

namespace {

constexpr int32_t kObjects = 3000;
constexpr int32_t kFormations = 20;
constexpr int32_t kMembers = 10;

void MakeWorld() {
  InitAngleMath();
  RegisterUnitBehaviours();
  gNetMode = 0;
  ClearObjectTables();
  ClearResourceTable();
  AddResourceRecord("Unused", -1);
  int32_t tank = AddResourceRecord("Tank", -1);
  gResources[tank].type = RESOURCE_LAND;
  gObjectCount = 1;
  gLodgmentCount = 1;
  gObjects[0].resourceIndex = 0;
  for (int32_t i = 1; i < kObjects; ++i) {
    ClearObjectSlot(i);
    PlacementRecord& p = gPlacements[i];
    ObjectRecord& o = gObjects[i];
    p.graphicWord = 0x40000000u;
    p.x = static_cast<float>(100 + (i * 37) % 12000);
    p.y = static_cast<float>(100 + (i * 91) % 12000);
    p.side = static_cast<uint8_t>(1 + i % 2);
    o.resourceIndex = tank;
    o.length = 16.0f;
    o.target = -1;
    o.behaviourHandler = HANDLER_WAIT_FOR_ORDERS;
    gObjectCount = i + 1;
  }
  // The formations' members are spread through the table, as units made
  // at different times are.
  for (int32_t f = 0; f < kFormations; ++f) {
    for (int32_t m = 0; m < kMembers; ++m) {
      int32_t s = 1 + (f + m * kFormations) * 13 % (kObjects - 1);
      ObjectRecord& o = gObjects[s];
      gPlacements[s].side = SIDE_LOCAL;
      o.formationKind = FORMATION_GROUP + f % 6;
      o.formationId = 1000 + f;
    }
  }
}

void BM_LayOutFormations(benchmark::State& state) {
  MakeWorld();
  int64_t sink = 0;
  RunBesideBaseline(
      state, [] { LayOutFormations(); },
      [&] {
        for (int32_t s = FirstDynamicSlot(); s < ObjectLoopEnd(); ++s) {
          const ObjectRecord& o = gObjects[s];
          if (o.formationKind != 0 && o.formationRank == 0) sink += o.formationId + static_cast<int64_t>(gPlacements[s].x);
        }
      },
      [] {
        for (int32_t s = 1; s < gObjectCount; ++s) gObjects[s].formationRank = 0;
      });
  int32_t led = 0;
  for (int32_t s = 1; s < gObjectCount; ++s) led += gObjects[s].formationRank == 1;
  state.counters["leaders"] = led;
  benchmark::DoNotOptimize(sink);
}
BENCHMARK(BM_LayOutFormations)->Unit(benchmark::kMicrosecond);

}  // namespace
