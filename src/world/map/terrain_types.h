// The ground of the map as the terrain queries read it: which 4-bit terrain
// type a tile pixel carries, and the pass class each type belongs to. The
// types are the TerrainType values of the resource record.
#pragma once
#include <cstdint>

#include "world/objects/resource_record.h"
#include "map_store.h"
#include "tile_store.h"

// Pass classes of the terrain types.
enum PassClassValue : int32_t {
  PASS_BLOCKED = 0,
  PASS_LAND = 1,
  PASS_WATER = 2,
  PASS_EITHER = 3,  // PASSABLE, also the ground off the map
  PASS_CLIFF = 4,
};
extern const int32_t kPassClass[TERRAIN_TYPES];
inline int32_t PassClass(int32_t type) { return type >= 0 && type < TERRAIN_TYPES ? kPassClass[type] : PASS_BLOCKED; }

// OCEAN_BEACH reads as OCEAN everywhere.
inline int32_t ReadTerrainType(int32_t type) { return type == TERRAIN_OCEAN_BEACH ? TERRAIN_OCEAN : type; }
inline int32_t TerrainTypeA(const TileRecord& t) { return ReadTerrainType(t.terrainWord & 15); }
inline int32_t TerrainTypeB(const TileRecord& t) { return ReadTerrainType((t.terrainWord >> 8) & 15); }

// 0 <= x < gMapWidth x 320 and likewise y.
bool IsPointOnMap(int32_t x, int32_t y);
// The sector-list entry of the tile under a point on the map, or null for a
// cell whose sector has no list.
uint16_t* TileEntryAt(int32_t x, int32_t y);
// The tile under a point on the map; null when its sector has no list or its
// index lies past the tile table.
const TileRecord* TileAt(int32_t x, int32_t y);
// The type of the tile pixel under a point on the map (tile 0's pixels for a
// tile without pixels); 0 where TileAt finds no tile.
int32_t TileTerrainTypeAt(int32_t x, int32_t y);
// The same for a tile already found under the point (a tile from the table).
int32_t TileRecordTypeAt(const TileRecord& tile, int32_t x, int32_t y);
// Both types of a tile (0 for none), b = a when b is 0.
void TileRecordTypes(const TileRecord* tile, int32_t* a, int32_t* b);
// TileAt answers alike for every point of one 32-unit tile square: a
// walk over nearby points may keep the tile of its last square.
inline int32_t TileSquareOf(int32_t v) { return v / static_cast<int32_t>(TILE_UNITS); }
