// The processor benchmark run once at start-up; its score sets detail levels.
#pragma once
#include <cstdint>

// The score; set by MeasureCpuSpeed.
extern float gCpuScore;

// One second of a memory-clearing loop; returns the score truncated. With
// DOVRAK_CPU_SCORE set the score is that value and nothing is measured.
int32_t MeasureCpuSpeed();
// The score of a pass count: passes / 10375 in double precision.
float CpuScoreFromPasses(uint32_t passes);
