// The units' walk over the object grid around a point (units/ only).
#pragma once
#include <cmath>
#include <cstdint>

#include "world/map_store.h"
#include "world/object_grid.h"
#include "world/objects.h"
#include "world/world_units.h"

// Calls visit(slot) for every object in the cells whose corners run from
// (x - r, y - r) to (x + r, y + r) in steps of 160, rows outside, skipping
// corners off the map. Stops early when visit answers true; answers whether
// it did.
template <typename Visit>
bool WalkGridAround(int32_t x, int32_t y, int32_t r, Visit visit) {
  if (!gObjectGrid || r < 0) return false;
  const int64_t mapW = static_cast<int64_t>(gMapWidth) * MAP_CELL_UNITS;
  const int64_t mapH = static_cast<int64_t>(gMapHeight) * MAP_CELL_UNITS;
  for (int64_t cy = static_cast<int64_t>(y) - r; cy <= static_cast<int64_t>(y) + r; cy += OBJECT_GRID_CELL_UNITS) {
    if (cy < 0 || cy >= mapH) continue;
    for (int64_t cx = static_cast<int64_t>(x) - r; cx <= static_cast<int64_t>(x) + r; cx += OBJECT_GRID_CELL_UNITS) {
      if (cx < 0 || cx >= mapW) continue;
      int32_t col = static_cast<int32_t>(cx / OBJECT_GRID_CELL_UNITS);
      int32_t row = static_cast<int32_t>(cy / OBJECT_GRID_CELL_UNITS);
      if (col >= gObjectGridWidth || row >= gObjectGridHeight) continue;
      int32_t slot = gObjectGrid[row * gObjectGridWidth + col];
      // A damaged link can only end a list early, never loop.
      for (int32_t steps = 0; slot > 0 && slot < OBJECT_SLOTS && steps < OBJECT_SLOTS; ++steps) {
        int32_t next = gObjects[slot].gridNext;
        if (visit(slot)) return true;
        slot = next;
      }
    }
  }
  return false;
}

// Distance on truncated differences, cut to whole units.
inline int32_t WholeDistance(float ax, float ay, float bx, float by) {
  double dx = static_cast<double>(TruncateWorldUnits(ax - bx));
  double dy = static_cast<double>(TruncateWorldUnits(ay - by));
  double d = std::sqrt(dx * dx + dy * dy);
  return d < 2.0e9 ? static_cast<int32_t>(d) : 2000000000;
}
