/*
 * Owns the pass grid and its three bit grids: allocates them to fit the map, fills them cell by
 * cell through ComputePassCell and frees them. Creation, refresh and rectangle updates share that
 * one cell computation, and each drops the path requests that rested on older cells. The sizes set
 * at creation index every block, so they change only together with the blocks.
 */
#include "pass_grid.h"

#include <algorithm>
#include <cstring>

#include "platform/memory.h"
#include "world/map/map_store.h"
#include "path_cache.h"
#include "path_search.h"

uint8_t* gPassGrid;
int32_t gPassGridWidth;
int32_t gPassGridHeight;
int32_t gPassBitRowBytes;
uint8_t* gPathVisitedBits;
uint8_t* gRequestVisitedBits;
uint8_t* gWaypointCellBits;
int32_t gLastWalkCellX;
int32_t gLastWalkCellY;

// The order runs round the compass, so k + 4 (mod 8) is the opposite way and k ± 1 the adjoining
// ones; HasWalkBits and DirectionFromDelta depend on it.
const int32_t kDirectionDx[8] = {1, 1, 0, -1, -1, -1, 0, 1};
const int32_t kDirectionDy[8] = {0, -1, -1, -1, 0, 1, 1, 1};

namespace {

uint32_t BitGridBytes() { return static_cast<uint32_t>(gPassBitRowBytes) * static_cast<uint32_t>(gPassGridHeight); }

// The caller's allocation tag is put back afterwards. Zeroed bytes mean blocked cells and unset
// marks.
uint8_t* AllocatePermanent(uint32_t bytes) {
  uint32_t tag = GetAllocTag();
  SetAllocTag(ALLOC_TAG_PERMANENT);
  auto* block = static_cast<uint8_t*>(AllocateMemory(bytes));
  SetAllocTag(tag);
  std::memset(block, 0, bytes);
  return block;
}

void ComputeWholeGrid() {
  BeginWholePassGrid();
  // Starting half a cell in visits the centres 16, 48, 80 and so on, the only points whose terrain
  // type the whole-grid build keeps for reuse.
  ComputePassCells(PASS_CELL_UNITS / 2, PASS_CELL_UNITS / 2, gPassGridWidth * PASS_CELL_UNITS,
                   gPassGridHeight * PASS_CELL_UNITS);
  EndWholePassGrid();
}

}  // namespace

void ClearCellBits(uint8_t* bits) {
  if (bits) std::memset(bits, 0, BitGridBytes());
}

void FreePassGrid() {
  ClearPathCache();
  ResetPathRequests();
  if (gPassGrid) FreeMemory(gPassGrid);
  if (gPathVisitedBits) FreeMemory(gPathVisitedBits);
  if (gRequestVisitedBits) FreeMemory(gRequestVisitedBits);
  if (gWaypointCellBits) FreeMemory(gWaypointCellBits);
  gPassGrid = gPathVisitedBits = gRequestVisitedBits = gWaypointCellBits = nullptr;
  gPassGridWidth = gPassGridHeight = gPassBitRowBytes = 0;
}

void CreatePassGrid() {
  FreePassGrid();
  // An empty map leaves the grid null, which the walks answer as clear.
  if (gMapWidth == 0 || gMapHeight == 0) return;
  gPassGridWidth = static_cast<int32_t>(gMapWidth * HEIGHTS_PER_CELL);
  gPassGridHeight = static_cast<int32_t>(gMapHeight * HEIGHTS_PER_CELL);
  // A width of 100 cells gives 13 bytes; a multiple of 8 gets one spare byte.
  gPassBitRowBytes = gPassGridWidth / 8 + 1;
  gPassGrid = AllocatePermanent(static_cast<uint32_t>(gPassGridWidth) * static_cast<uint32_t>(gPassGridHeight));
  gPathVisitedBits = AllocatePermanent(BitGridBytes());
  gRequestVisitedBits = AllocatePermanent(BitGridBytes());
  gWaypointCellBits = AllocatePermanent(BitGridBytes());
  ComputeWholeGrid();
  BuildWaypoints();
  LinkWaypoints();
}

void RefreshPassGrid() {
  if (!gPassGrid) {
    CreatePassGrid();
    return;
  }
  ComputeWholeGrid();
  ResetPathRequests();
  ClearCellBits(gRequestVisitedBits);
}

void UpdatePassGridRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (!gPassGrid || gMapWidth == 0 || gMapHeight == 0) return;
  int32_t maxX = static_cast<int32_t>(gMapWidth * MAP_CELL_UNITS) - 1;
  int32_t maxY = static_cast<int32_t>(gMapHeight * MAP_CELL_UNITS) - 1;
  x0 = std::clamp(x0, 0, maxX);
  x1 = std::clamp(x1, 0, maxX);
  y0 = std::clamp(y0, 0, maxY);
  y1 = std::clamp(y1, 0, maxY);
  // With x0 = 40 and x1 = 100 columns 1 and 2 are recomputed, not 3.
  for (int32_t cy = y0 / PASS_CELL_UNITS; cy < y1 / PASS_CELL_UNITS; ++cy)
    for (int32_t cx = x0 / PASS_CELL_UNITS; cx < x1 / PASS_CELL_UNITS; ++cx)
      ComputePassCell(cx * PASS_CELL_UNITS + PASS_CELL_UNITS / 2, cy * PASS_CELL_UNITS + PASS_CELL_UNITS / 2);
  // Stored paths may cross cells that have just closed; this also zeroes the objects' pathState,
  // so none keeps following a freed slot.
  ClearPathCache();
}

void ComputePassCells(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  for (int32_t y = y0; y < y1; y += PASS_CELL_UNITS)
    for (int32_t x = x0; x < x1; x += PASS_CELL_UNITS) ComputePassCell(x, y);
}
