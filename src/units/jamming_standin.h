// What the jamming stand-in counts, for tests.
#pragma once
#include <cstdint>

// Calls of JamEnemyUnits.
extern int32_t gJamCalls;
