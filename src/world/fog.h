// The fog of war as the world tick, the order paths and the trigger checks
// use it: the switch, the tick's update, the value at a point and reveals.
// Stand-ins until the owner lands (world/fog_standin.cpp); the counters
// they keep for tests are in world/world_links_standin.h.
#pragma once
#include <cstdint>

// The fog grid's share of InitMapGrids and FreeMapGrids.
void PrepareFogGrid();
void FreeFogGrid();
extern int32_t gFogMode;  // nonzero: fog of war is on
void UpdateFog();
// The fog value (0 unrevealed) at a world point.
int32_t GetFogValue(int32_t x, int32_t y);
void RevealFogCircle(int32_t x, int32_t y, int32_t value, int32_t radius);
