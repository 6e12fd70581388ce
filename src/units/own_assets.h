// The counters of the player's own units and buildings. Stand-in until
// its owner lands (units/own_assets_standin.cpp): clearing does nothing.
#pragma once
#include <cstdint>

void ClearOwnAssetCounters();
