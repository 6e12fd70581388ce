// Float world coordinates become integers by truncation toward zero. Values
// come from files and peers, so a position too large for 32 bits (or not a
// number) must not reach the conversion: it reads as a point far outside
// every map and grid.
#pragma once
#include <cstdint>

constexpr int32_t WORLD_UNITS_FAR_OUTSIDE = INT32_MIN;

inline int32_t TruncateWorldUnits(float v) {
  if (!(v > -2147483520.0f && v < 2147483520.0f)) return WORLD_UNITS_FAR_OUTSIDE;
  return static_cast<int32_t>(v);
}
