#include <benchmark/benchmark.h>

#include "src/world/objects/resource_record.h"
#include "platform/angles.h"
#include "render/lights.h"
#include "world/behaviour_table.h"
#include "src/world/objects/object_create.h"
#include "src/world/objects/object_remove.h"
#include "src/world/objects/object_slots.h"
#include "src/world/objects/objects.h"

// Battles create and free effects all the time: the first-free search and the
// next dynamic id both walk the table. Measured with 3000 slots in use.
static void BM_CreateAndRemoveUnitIn3000Slots(benchmark::State& state) {
  InitAngleMath();
  ClearObjectTables();
  ClearResourceTable();
  ClearLightTable();
  ClearCreationContext();
  AddResourceRecord("Unused", -1);
  int32_t tank = AddResourceRecord("Tank", -1);
  gResources[tank].type = RESOURCE_LAND;
  gResources[tank].graphicWord = 0x40000000u;
  gReuseFreeSlots = 1;
  gNetGameActive = 0;
  gLodgmentCount = 1;
  gObjectCount = 1;
  while (gObjectCount < 3000) CreateObject(tank, 100, 100, 0, HANDLER_WAIT_FOR_ORDERS, 0, 1);
  for (auto _ : state) {
    int32_t slot = CreateObject(tank, 200, 200, 0, HANDLER_WAIT_FOR_ORDERS, 0, 1);
    benchmark::DoNotOptimize(slot);
    RemoveObject(slot);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CreateAndRemoveUnitIn3000Slots);
