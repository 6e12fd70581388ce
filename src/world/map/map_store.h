// The map store: the size of the current map, its cells, its height grid and
// the building names of its project. Sectors, tiles and overlays have their own
// headers (sector_store.h, tile_store.h, overlay_store.h).
//
// Tables: empty at start-up; filled by LoadMapProject at mission start;
// released at mission teardown by SetMapSize (0, 0).
#pragma once
#include <cstdint>

#include "world/objects/object_checks.h"  // BUILDING_NAME_SLOTS

constexpr uint32_t MAP_CELL_UNITS = 320;  // world units across a map cell (one sector)
constexpr uint32_t TILE_UNITS = 32;       // world units across a tile
constexpr uint32_t HEIGHTS_PER_CELL = 10; // height bytes across one map cell
// The largest map side the readers accept; it keeps W x H x 100 within 32 bits.
constexpr uint32_t MAP_MAX_SIDE = 1024;

constexpr int BUILDING_NAME_SIZE = 34;  // 33 characters and the terminating zero

// Map size in map cells.
extern uint32_t gMapWidth;
extern uint32_t gMapHeight;
// gMapWidth x gMapHeight sector indices, row by row; 0 is the empty sector.
extern uint32_t* gMapCells;
// (gMapWidth x 10) x (gMapHeight x 10) signed heights, one per 32-unit cell,
// row stride gMapWidth x 10.
extern int8_t* gHeightGrid;
// Reset to "Building %d" by every project load.
extern char gBuildingNames[BUILDING_NAME_SLOTS][BUILDING_NAME_SIZE];
// The mission's night and weather as the mission header (NIGHTMISSION) and
// the trigger file (WEATHER) set them; map loading and the tick read them.
extern int32_t gNightMission;
extern int32_t gWeather[3];
// The settings' water detail switch (1 at the higher detail levels).
extern int32_t gMapWaterFlag;

// Re-creates gMapCells and gHeightGrid zeroed for w x h cells; a zero side
// with a nonzero other side becomes 1; (0, 0) frees both.
void SetMapSize(uint32_t w, uint32_t h);
void ResetBuildingNames();

// The text of the last refused map file (names the file, the record and the
// bad value); the readers fill it when they return 0.
const char* GetMapLoadError();
void SetMapLoadError(const char* format, ...) __attribute__((format(printf, 1, 2)));
