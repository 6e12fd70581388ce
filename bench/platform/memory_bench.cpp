#include <benchmark/benchmark.h>

#include "platform/memory.h"

// Allocation and freeing are linear scans: measure them with a realistic
// number of live blocks in front of the free slot.
static void BM_AllocateFreeWith2000Live(benchmark::State& state) {
  ClearMemoryTables();
  static void* live[2000];
  for (auto& p : live) p = AllocateMemory(64);
  for (auto _ : state) {
    void* p = AllocateMemory(256);
    benchmark::DoNotOptimize(p);
    FreeMemory(p);
  }
  for (auto& p : live) FreeMemory(p);
}
BENCHMARK(BM_AllocateFreeWith2000Live);
