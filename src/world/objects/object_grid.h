// The object grid: every live object bucketed by position into square cells
// of 160 world units, so proximity questions (terrain footprints, collisions,
// area damage, target searches) read a few cell lists instead of the whole
// object table. The grid covers one map cell more than the map to the right
// and below: (gMapWidth + 1) x 2 by (gMapHeight + 1) x 2 cells.
//
// Each cell holds the slot at the head of its list (-1 empty); the list goes
// on through ObjectRecord.gridNext (-1 ends it). Lists run from the highest
// slot to the lowest, and walkers stop at an index of 0 or below, so slot 0
// is never visited and a head of 0 visits nothing.
//
// Table: allocated by InitMapGrids at mission start (after the map is loaded)
// and freed by FreeMapGrids at teardown; rebuilt from scratch every world tick
// and after a structure is created. Between rebuilds a moved object keeps its
// old cell and a removed one stays linked, so readers check resourceIndex.
#pragma once
#include <cstdint>

#include "objects.h"

constexpr int32_t OBJECT_GRID_CELL_UNITS = 160;
constexpr float OBJECT_GRID_SCALE = 0.00625f;  // 1 / 160, as the cell of a float position is taken

extern int16_t* gObjectGrid;
extern int32_t gObjectGridWidth;
extern int32_t gObjectGridHeight;

// The lists' links, slot by slot, as ObjectRecord.gridNext holds them: the
// walks read them here, two bytes a slot, rather than one line of each big
// record in a chain of misses. Every write of a record's gridNext goes
// through SetObjectGridNext (or, for whole records, SyncObjectGridNext), so
// the two never differ. Cleared with the slot (ClearObjectSlot: 0).
extern int16_t gObjectGridNext[OBJECT_SLOTS];
inline void SetObjectGridNext(int32_t slot, int32_t next) {
  gObjects[slot].gridNext = static_cast<int16_t>(next);
  gObjectGridNext[slot] = static_cast<int16_t>(next);
}
// After a record was written whole (a save game's): its link into the table.
inline void SyncObjectGridNext(int32_t slot) { gObjectGridNext[slot] = gObjects[slot].gridNext; }
// The next slot on a list from a valid slot.
inline int32_t ObjectGridNext(int32_t slot) { return gObjectGridNext[slot]; }

// Frees both map grids, prepares the fog grid and allocates the object grid
// for the current map size with every head -1. Always returns 1.
int32_t InitMapGrids();
// Frees the object grid and the fog grid.
void FreeMapGrids();
// Every head -1, then, in ascending slot order, every live object that is
// not a particle system and rides in no carrier (or is parked on its deck).
// Does nothing while there is no grid.
void RebuildObjectGrid();
// Pushes the object at the front of its cell's list; an object outside the
// grid goes onto the list of cell 0.
void InsertObjectInGrid(int32_t obj);
// True when no nearby walk (see structure_footprint.h) from any integer
// point of the rectangle x0..x1, y0..y1 can meet an object: every grid cell
// within one cell of it has an empty list. Queries over such a rectangle
// may read the tiles alone.
bool IsObjectGridEmptyNear(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// The cell index (row x width + column) of an integer point, and its head
// (when head is not null); outside the grid 0 and a head of 0.
int32_t GetObjectGridCell(int32_t x, int32_t y, int32_t* head);
// The head of the cell at a column and row; -1 outside the grid. Inline:
// every terrain query asks it for nine cells.
inline int32_t GetObjectGridHeadOfCell(int32_t column, int32_t row) {
  if (!gObjectGrid || column < 0 || row < 0 || column >= gObjectGridWidth || row >= gObjectGridHeight) return -1;
  return gObjectGrid[row * gObjectGridWidth + column];
}
