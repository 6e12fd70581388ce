// This player's object and mobile-unit counts, refreshed by the selection
// code for the network caps of production. Stand-in until the selection by
// mouse lands (shell/unit_counts_standin.cpp).
#pragma once
#include <cstdint>

extern int32_t gLocalObjectCount;
extern int32_t gLocalUnitCount;
void CountLocalPlayerUnits();
