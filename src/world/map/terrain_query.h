// Every question about the ground at a point: the tile pixel's terrain type,
// overridden by the footprints of bridges and buildings standing there and,
// for the motion step, by other units; both terrain types of a tile; the first
// change of type along a segment; the height of the ground.
//
// Four hidden modes steer GetTerrainTypeAt. Callers set them around a query
// and restore them on every path out (TerrainModeScope does it for a block):
//   gTerrainOffMapMode      0: off the map reads 0 (PASSABLE); 1: reads 1 (NOPASS)
//   gTerrainStructureMode   0 structures override; 1 tiles only; 2 build-site mode
//   gTerrainMover           the object whose motion is tested (units then count), 0 none
//   gTerrainExcludedObject  one object whose footprint is ignored, 0 none
// Outputs: gTerrainHit (1 when a footprint decided the answer) and
// gLastTerrainObject (that object).
//
// State: for the program; the modes are 0 between queries.
#pragma once
#include <cstdint>

#include "map_store.h"

constexpr int32_t STRUCTURE_MODE_NORMAL = 0;
constexpr int32_t STRUCTURE_MODE_TILES_ONLY = 1;
constexpr int32_t STRUCTURE_MODE_BUILD_SITE = 2;

extern int32_t gTerrainOffMapMode;
extern int32_t gTerrainStructureMode;
extern int32_t gTerrainMover;
extern int32_t gTerrainExcludedObject;
extern int32_t gTerrainHit;
extern int32_t gLastTerrainObject;

// Saves the four modes and puts them back when the block is left.
struct TerrainModeScope {
  TerrainModeScope();
  ~TerrainModeScope();
  TerrainModeScope(const TerrainModeScope&) = delete;
  TerrainModeScope& operator=(const TerrainModeScope&) = delete;
  int32_t offMap, structure, mover, excluded;
};

// The TerrainType at a point of the world.
int32_t GetTerrainTypeAt(int32_t x, int32_t y);

// A run of terrain queries at points of one rectangle with the modes left as
// they are (a route test along a short segment): the object-grid cells around
// the rectangle are read once, keeping in walk order only the objects that can
// answer for some point of it (a unit whose bounds meet it, for a mover; an
// object of a structure's type). Each query then gives what GetTerrainTypeAt
// gives, outputs included, as long as nothing moves between them; a point
// outside the rectangle, changed modes or a rectangle with too many cells or
// objects for the batch take GetTerrainTypeAt itself.
constexpr int32_t TERRAIN_BATCH_CELLS = 64;
constexpr int32_t TERRAIN_BATCH_OBJECTS = 512;
struct TerrainBatch {
  bool usable;
  bool structures;
  int32_t mover;
  int32_t x0, y0, x1, y1;
  int32_t column0, row0, columns, rows;
  int32_t offMap, structureMode, moverMode, excluded;
  int32_t cellStart[TERRAIN_BATCH_CELLS + 1];
  int16_t objects[TERRAIN_BATCH_OBJECTS];
};
// The corners may come in either order.
void StartTerrainBatch(TerrainBatch* batch, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
int32_t BatchTerrainTypeAt(const TerrainBatch& batch, int32_t x, int32_t y);
int32_t GetTerrainTypeAtPoint(int32_t x, int32_t y);
// Both types of the tile under the point (9 reading as 10, b = a when b is
// 0); off the map both are the off-map answer.
void GetTileTerrainTypes(int32_t x, int32_t y, int32_t* a, int32_t* b);
// The first type along the segment, sampled every 8 units from the start,
// that differs from the type at the start; else (or for a segment shorter than
// 9 units) the type at the end.
int32_t FindTerrainChangeOnLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// The signed height of the 32-unit cell nearest to the point; 0 outside the
// height grid or without one. Inline: motion asks it at every step.
inline int32_t GetMapHeightAt(int32_t x, int32_t y) {
  if (!gHeightGrid) return 0;
  int64_t cx = x / 32 + (x % 32 > 15 ? 1 : 0);
  int64_t cy = y / 32 + (y % 32 > 15 ? 1 : 0);
  int64_t across = static_cast<int64_t>(gMapWidth) * HEIGHTS_PER_CELL;
  int64_t down = static_cast<int64_t>(gMapHeight) * HEIGHTS_PER_CELL;
  if (cx < 0 || cy < 0 || cx >= across || cy >= down) return 0;
  return gHeightGrid[cy * across + cx];
}
