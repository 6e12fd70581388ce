// This player's object and mobile-unit counts, refreshed by the selection
// code for the network caps of production (shell/mission/mouse_selection.cpp).
#pragma once
#include <cstdint>

extern int32_t gLocalObjectCount;
extern int32_t gLocalUnitCount;
// In a network game: the used slots among the 200 reserved for this player
// (and those that are no building, supply point, barrier or base); answers
// the first. Single player leaves both as they are.
int32_t CountLocalPlayerUnits();
