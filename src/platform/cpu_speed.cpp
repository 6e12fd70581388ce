/*
 * Scores the processor by counting clears of a 100-byte block, unless a non-negative environment
 * value pins the score.
 */
#include "platform/cpu_speed.h"

#include "os/os_clock.h"
#include "os/os_env.h"
#include "platform/memory.h"

float gCpuScore;

float CpuScoreFromPasses(uint32_t passes) { return static_cast<float>(passes * 9.63855421686747e-05); }

int32_t MeasureCpuSpeed() {
  int64_t pinned = OsGetEnvInt("DOVRAK_CPU_SCORE", -1);
  if (pinned >= 0) {
    gCpuScore = static_cast<float>(pinned);
    return static_cast<int32_t>(gCpuScore);
  }
  // Volatile keeps the compiler from removing the stores being timed.
  volatile uint32_t* block = static_cast<volatile uint32_t*>(AllocateMemory(100));
  uint32_t start = OsGetTickCount();
  uint32_t passes = 0;
  // Unsigned subtraction stays right when the tick count wraps.
  while (OsGetTickCount() - start < 1000) {
    for (int32_t i = 0; i < 25; ++i) block[i] = 0;
    ++passes;
  }
  void* p = const_cast<uint32_t*>(block);
  FreeMemoryRaw(&p);
  gCpuScore = CpuScoreFromPasses(passes);
  return static_cast<int32_t>(gCpuScore);
}
