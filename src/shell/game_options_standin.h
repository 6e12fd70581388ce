// What the game-option stand-in counts, for tests.
#pragma once
#include <cstdint>

extern int32_t gGameOptionSetCalls;
extern int32_t gGameOptionResetCalls;
