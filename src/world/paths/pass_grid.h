// The pass grid: the movement map of path planning. One byte per 32-unit
// cell, (gMapWidth x 10) x (gMapHeight x 10) cells row by row; bit k set means
// a ground or sea unit in the cell may move one cell in direction k:
//   0 +x   1 +x-y   2 -y   3 -x-y   4 -x   5 -x+y   6 +y   7 +x+y
// 0 is blocked, 0xFF open every way. Beside it three bit grids of one bit per
// cell (rows of width / 8 + 1 bytes): the search's visited marks, the deferred
// request's visited marks and the waypoint-cell marks.
//
// Tables: created at mission start (after the map, before the objects) by
// CreatePassGrid, refreshed once the lodgments stand, updated by rectangle in
// play, freed by FreePassGrid at teardown and before every re-creation. All
// blocks carry owner tag 0, so the game-data sweep leaves them alone.
#pragma once
#include <cstdint>

constexpr int32_t PASS_CELL_UNITS = 32;
constexpr uint8_t PASS_OPEN = 0xFF;

extern uint8_t* gPassGrid;
extern int32_t gPassGridWidth;
extern int32_t gPassGridHeight;
extern int32_t gPassBitRowBytes;
extern uint8_t* gPathVisitedBits;
extern uint8_t* gRequestVisitedBits;
extern uint8_t* gWaypointCellBits;
// The cell where the last refused walk stopped.
extern int32_t gLastWalkCellX;
extern int32_t gLastWalkCellY;

// Cell steps of the eight directions.
extern const int32_t kDirectionDx[8];
extern const int32_t kDirectionDy[8];

inline bool IsPassCellInGrid(int32_t cx, int32_t cy) {
  return cx >= 0 && cy >= 0 && cx < gPassGridWidth && cy < gPassGridHeight;
}
inline uint8_t PassCellAt(int32_t cx, int32_t cy) { return gPassGrid[cy * gPassGridWidth + cx]; }
inline bool TestCellBit(const uint8_t* bits, int32_t cx, int32_t cy) {
  return (bits[cy * gPassBitRowBytes + cx / 8] >> (cx % 8)) & 1;
}
inline void SetCellBit(uint8_t* bits, int32_t cx, int32_t cy) {
  bits[cy * gPassBitRowBytes + cx / 8] |= static_cast<uint8_t>(1 << (cx % 8));
}
inline void ClearCellBit(uint8_t* bits, int32_t cx, int32_t cy) {
  bits[cy * gPassBitRowBytes + cx / 8] &= static_cast<uint8_t>(~(1 << (cx % 8)));
}
void ClearCellBits(uint8_t* bits);

// FreePassGrid; for a map with cells allocates the grid and the bit grids,
// computes every cell, then builds and links the waypoints.
void CreatePassGrid();
// Creates the grid when there is none; otherwise recomputes every cell and
// clears the path requests and their visited marks (the waypoints stay).
void RefreshPassGrid();
// Recomputes the cells from the cell of (x0, y0) up to, not including, the
// column of x1 and the row of y1 (each clamped into the map), then clears the
// path cache.
void UpdatePassGridRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Clears the path cache and the requests and frees the grid and bit grids.
void FreePassGrid();
// ComputePassCell for x0, x0 + 32, ... below x1 and likewise y.
void ComputePassCells(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Recomputes the cell holding the point (a cell centre); cells outside the
// grid are left alone.
void ComputePassCell(int32_t x, int32_t y);
// Around a computation of many cells while no object moves or changes: the
// cells no structure footprint reaches are found once and read from their
// tiles alone (the same answers, sooner).
void BeginWholePassGrid();
void EndWholePassGrid();

// The type of the tile pixel with structure footprints over it: a bridge reads
// as road, any other covering structure as NOPASS; 0 off the map.
int32_t GetPassTerrainTypeAt(int32_t x, int32_t y);
// The pass classes of both terrain types of the tile under the point, with
// bridges and buildings over them; off the map both are PASS_EITHER.
void GetPassClassesAt(int32_t x, int32_t y, int32_t* a, int32_t* b);
// The same from the tile alone, for points no structure can cover.
void GetTilePassClassesAt(int32_t x, int32_t y, int32_t* a, int32_t* b);

// 0 when a walk over the grid from the start cell reaches the goal cell,
// else the steps taken + 1 (gLastWalkCell then holds where it stopped); 0
// without a grid.
int32_t WalkPassGridLine(int32_t cx0, int32_t cy0, int32_t cx1, int32_t cy1);
// The same walk toward one goal cell asked from many starts (the path search
// asks it of every cell its rays pass). A walk steps diagonally until one
// coordinate matches, then straight, so walks from different starts soon run
// into one another: each cell's answer is kept until EndGoalWalks, and a walk
// that reaches a cell already answered takes its answer. Answers and
// gLastWalkCell are exactly those of WalkPassGridLine to the same goal. The
// pass grid must not change between Begin and End.
void BeginGoalWalks(int32_t gx, int32_t gy);
bool GoalWalkIsClear(int32_t cx, int32_t cy);
void EndGoalWalks();
// Direction 0..7 by the signs of the delta alone; (0, 0) gives 0.
int32_t DirectionFromDelta(int32_t dx, int32_t dy);
// 1 when the point's cell is 0 or lies outside the grid; 0 without a grid.
int32_t IsPassCellBlocked(int32_t x, int32_t y);
