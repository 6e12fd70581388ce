/*
 * Sorts objects by position into linked lists, with heads in gObjectGrid and links in
 * gObjectGridNext. A rebuild empties the heads and pushes the objects again in ascending slot
 * order, which is what makes the lists descend. Until InitMapGrids has allocated the grid,
 * insertion and rebuilding do nothing and lookups report empty cells.
 */
#include "object_grid.h"

#include <algorithm>

#include "platform/memory.h"
#include "world/behaviour_table.h"
#include "world/fog.h"
#include "world/map/map_store.h"
#include "objects.h"
#include "world_units.h"

int16_t* gObjectGrid;
int32_t gObjectGridWidth;
int32_t gObjectGridHeight;
int16_t gObjectGridNext[OBJECT_SLOTS];

namespace {

// Both bounds are tested on column and row separately; a column past the right edge would
// otherwise land in the next row.
int32_t GridCellOfPoint(int32_t column, int32_t row) {
  if (column < 0 || row < 0 || column >= gObjectGridWidth || row >= gObjectGridHeight) return -1;
  return row * gObjectGridWidth + column;
}

bool BelongsInGrid(int32_t slot) {
  const ObjectRecord& o = gObjects[slot];
  if (o.resourceIndex == -1) return false;
  if (o.behaviourHandler == HANDLER_RUN_PARTICLE_SCRIPT) return false;
  return o.carrier == 0 || o.onDeck != 0;
}

}  // namespace

void FreeMapGrids() {
  if (gObjectGrid) FreeMemory(gObjectGrid);
  gObjectGrid = nullptr;
  gObjectGridWidth = gObjectGridHeight = 0;
  FreeFogGrid();
}

int32_t InitMapGrids() {
  FreeMapGrids();
  PrepareFogGrid();
  // A map 100 wide gives 202 columns. The multiplication follows the cast, so the extra map cell
  // counts as two grid cells.
  gObjectGridWidth = static_cast<int32_t>(gMapWidth + 1) * 2;
  gObjectGridHeight = static_cast<int32_t>(gMapHeight + 1) * 2;
  int32_t cells = gObjectGridWidth * gObjectGridHeight;
  // Owner tag 0: the grid lives until teardown frees it, whatever the
  // game-data sweep does first.
  uint32_t tag = GetAllocTag();
  SetAllocTag(ALLOC_TAG_PERMANENT);
  gObjectGrid = static_cast<int16_t*>(AllocateMemory(static_cast<uint32_t>(cells) * sizeof(int16_t)));
  SetAllocTag(tag);
  for (int32_t i = 0; i < cells; ++i) gObjectGrid[i] = -1;
  return 1;
}

void InsertObjectInGrid(int32_t obj) {
  if (!gObjectGrid || !IsValidSlot(obj)) return;
  const PlacementRecord& p = gPlacements[obj];
  int32_t column = TruncateWorldUnits(p.x * OBJECT_GRID_SCALE);
  int32_t row = TruncateWorldUnits(p.y * OBJECT_GRID_SCALE);
  int32_t cell = GridCellOfPoint(column, row);
  if (cell < 0) cell = 0;
  // The old head must be saved as this object's link before the next line overwrites it. Inserting
  // an object that is already listed would break its old list.
  SetObjectGridNext(obj, gObjectGrid[cell]);
  gObjectGrid[cell] = static_cast<int16_t>(obj);
}

void RebuildObjectGrid() {
  if (!gObjectGrid) return;
  int32_t cells = gObjectGridWidth * gObjectGridHeight;
  for (int32_t i = 0; i < cells; ++i) gObjectGrid[i] = -1;
  int32_t end = ObjectLoopEnd();
  for (int32_t slot = 0; slot < end; ++slot)
    if (BelongsInGrid(slot)) InsertObjectInGrid(slot);
}

bool IsObjectGridEmptyNear(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (!gObjectGrid) return true;
  // A walk reads the cells of x - 161 .. x + 160 (both first offsets in use);
  // the division truncates toward 0 as the walk's does.
  constexpr int32_t kBefore = OBJECT_GRID_CELL_UNITS + 1, kAfter = OBJECT_GRID_CELL_UNITS;
  // With x0 = x1 = 480 the columns are 319 / 160 = 1 to 640 / 160 = 4. The one extra unit before
  // the point is what brings in column 1.
  int32_t c0 = std::max(0, (x0 - kBefore) / OBJECT_GRID_CELL_UNITS);
  int32_t c1 = std::min(gObjectGridWidth - 1, (x1 + kAfter) / OBJECT_GRID_CELL_UNITS);
  int32_t r0 = std::max(0, (y0 - kBefore) / OBJECT_GRID_CELL_UNITS);
  int32_t r1 = std::min(gObjectGridHeight - 1, (y1 + kAfter) / OBJECT_GRID_CELL_UNITS);
  for (int32_t r = r0; r <= r1; ++r)
    for (int32_t c = c0; c <= c1; ++c) {
      int32_t head = gObjectGrid[r * gObjectGridWidth + c];
      // A head of 0 counts as empty, because walks stop there.
      if (head > 0 && head < OBJECT_SLOTS) return false;
    }
  return true;
}

// Division truncates toward 0, so points up to 159 units left of or above the map still fall in
// column or row 0. A returned 0 may mean cell 0 or outside; a null head is allowed.
int32_t GetObjectGridCell(int32_t x, int32_t y, int32_t* head) {
  int32_t cell = gObjectGrid ? GridCellOfPoint(x / OBJECT_GRID_CELL_UNITS, y / OBJECT_GRID_CELL_UNITS) : -1;
  if (cell < 0) {
    if (head) *head = 0;
    return 0;
  }
  if (head) *head = gObjectGrid[cell];
  return cell;
}

