// What the terrain neighbours' stand-ins count, for tests.
#pragma once
#include <cstdint>

// Calls of ApplyAreaDamageAtPoint.
extern int32_t gAreaDamageCalls;
