// What the phase-plan stand-in counts, for tests.
#pragma once
#include <cstdint>

// Calls of CheckPhaseObjective.
extern int32_t gPhasePlanChecks;
