// The combat state a mission keeps between frames: the side-elimination
// call counter, the screen flash and the map-click flag (units/statistics.cpp).
#pragma once
#include <cstdint>

void ClearMissionCombatState();
