// The units' walk over the object grid around a point (units/ only).
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "world/map/map_store.h"
#include "world/objects/object_grid.h"
#include "world/objects/objects.h"
#include "world/objects/world_units.h"

// Calls visit(slot) for every object in the cells met by the square from
// (x - r, y - r) to (x + r, y + r) inside the map, rows outside. Stops early
// when visit answers true; answers whether it did.
//
// Every cell the square meets is visited, the far corners' too: a walk in
// steps of 160 from the near corner alone misses an object just across a
// cell line when r is small. Corners off the map are left out (an object
// off the grid is kept in cell 0, which must not turn up near the map edge).
template <typename Visit>
bool WalkGridAround(int32_t x, int32_t y, int32_t r, Visit visit) {
  if (!gObjectGrid || r < 0) return false;
  const int64_t mapW = static_cast<int64_t>(gMapWidth) * MAP_CELL_UNITS;
  const int64_t mapH = static_cast<int64_t>(gMapHeight) * MAP_CELL_UNITS;
  int64_t x0 = std::max<int64_t>(0, static_cast<int64_t>(x) - r), x1 = std::min<int64_t>(mapW - 1, static_cast<int64_t>(x) + r);
  int64_t y0 = std::max<int64_t>(0, static_cast<int64_t>(y) - r), y1 = std::min<int64_t>(mapH - 1, static_cast<int64_t>(y) + r);
  if (x0 > x1 || y0 > y1) return false;
  int32_t c0 = static_cast<int32_t>(x0 / OBJECT_GRID_CELL_UNITS), c1 = static_cast<int32_t>(x1 / OBJECT_GRID_CELL_UNITS);
  int32_t r0 = static_cast<int32_t>(y0 / OBJECT_GRID_CELL_UNITS), r1 = static_cast<int32_t>(y1 / OBJECT_GRID_CELL_UNITS);
  c1 = std::min(c1, gObjectGridWidth - 1);
  r1 = std::min(r1, gObjectGridHeight - 1);
  for (int32_t row = r0; row <= r1; ++row) {
    for (int32_t col = c0; col <= c1; ++col) {
      int32_t slot = gObjectGrid[row * gObjectGridWidth + col];
      // A damaged link can only end a list early, never loop.
      for (int32_t steps = 0; slot > 0 && slot < OBJECT_SLOTS && steps < OBJECT_SLOTS; ++steps) {
        int32_t next = ObjectGridNext(slot);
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
