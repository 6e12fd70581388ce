// The unit statistics as the debriefing reads them: the ten counters of
// gAssetCounts (units/statistics.h, which owns and counts them), named by
// the sheet's rows. Counters 0..4 are the units of each class (Air, Land,
// Sea, Spec., Built), 5..9 the kills scored against each class, which the
// sheet shows as the losses of the side that lost them.
#pragma once
#include <cstdint>

#include "units/statistics.h"

constexpr int32_t ASSET_CLASS_COUNT = ASSET_CLASSES;
constexpr int32_t ASSET_CLASS_AIR = 0;
constexpr int32_t ASSET_CLASS_LAND = 1;
constexpr int32_t ASSET_CLASS_SEA = 2;
constexpr int32_t ASSET_PAIR_COUNT = ASSET_PAIRS;
constexpr int32_t ASSET_COUNTER_COUNT = 2 * ASSET_CLASSES;
constexpr int32_t ASSET_LOST_FIRST = ASSET_KILLS;
