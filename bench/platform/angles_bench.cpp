#include <benchmark/benchmark.h>

#include "platform/angles.h"

// Called per unit per tick by motion and firing.
static void BM_AngleFromDelta(benchmark::State& state) {
  int32_t dx = 137, dy = -911;
  for (auto _ : state) {
    benchmark::DoNotOptimize(AngleFromDelta(dx, dy));
    dx = (dx * 7 + 3) % 2001 - 1000;
    dy = (dy * 13 + 5) % 2001 - 1000;
  }
}
BENCHMARK(BM_AngleFromDelta);

// Called per model per frame: must be a table copy, no sine or cosine.
static void BM_GetRotationMatrix(benchmark::State& state) {
  InitAngleMath();
  Matrix3 m;
  int32_t a = 0;
  for (auto _ : state) {
    GetRotationMatrix(&m, AXIS_Z, a);
    benchmark::DoNotOptimize(m);
    a = (a + 37) & ANGLE_MASK;
  }
}
BENCHMARK(BM_GetRotationMatrix);

#include "src/world/objects/objects.h"

// Order lists look up objects by id once per entry per tick: a linear scan
// over a full table of dynamic objects.
static void BM_FindDynamicObjectById(benchmark::State& state) {
  ClearObjectTables();
  gLodgmentCount = 200;
  gObjectCount = 2000;
  for (int32_t slot = gLodgmentCount; slot < gObjectCount; ++slot) {
    gObjects[slot].resourceIndex = 1;
    gObjects[slot].uniqueId = NextDynamicObjectId(0);
  }
  uint32_t id = DYNAMIC_ID_BASE + 1;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FindDynamicObjectById(id));
    id = DYNAMIC_ID_BASE + 1 + (id * 7u) % 1800u;
  }
  ClearObjectTables();
}
BENCHMARK(BM_FindDynamicObjectById);
