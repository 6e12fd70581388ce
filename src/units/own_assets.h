// The counters of the units and kills of both sides (units/statistics.h),
// cleared at mission start.
#pragma once
#include <cstdint>

void ClearOwnAssetCounters();
