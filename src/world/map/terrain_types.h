// The ground of the map as the terrain queries read it: which 4-bit terrain
// type a tile pixel carries, and the pass class each type belongs to. The
// types are the TerrainType values of the resource record.
#pragma once
#include <cstdint>

#include "world/objects/resource_record.h"
#include "map_store.h"
#include "sector_store.h"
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

// Inline, as the pass grid and the terrain queries ask these for many
// points of every cell.
// 0 <= x < gMapWidth x 320 and likewise y.
inline bool IsPointOnMap(int32_t x, int32_t y) {
  return x >= 0 && y >= 0 && static_cast<int64_t>(x) < static_cast<int64_t>(gMapWidth) * MAP_CELL_UNITS &&
         static_cast<int64_t>(y) < static_cast<int64_t>(gMapHeight) * MAP_CELL_UNITS && gMapCells != nullptr;
}
// The sector-list entry of the tile under a point on the map, or null for a
// cell whose sector has no list.
inline uint16_t* TileEntryAt(int32_t x, int32_t y) {
  uint32_t cell = (static_cast<uint32_t>(y) / MAP_CELL_UNITS) * gMapWidth + static_cast<uint32_t>(x) / MAP_CELL_UNITS;
  uint32_t sector = gMapCells[cell];
  if (sector >= static_cast<uint32_t>(gSectorCount)) return nullptr;
  uint16_t* tiles = gSectors[sector].tiles;
  if (!tiles) return nullptr;
  uint32_t tx = (static_cast<uint32_t>(x) / TILE_UNITS) % SECTOR_TILES_ACROSS;
  uint32_t ty = (static_cast<uint32_t>(y) / TILE_UNITS) % SECTOR_TILES_ACROSS;
  return tiles + ty * SECTOR_TILES_ACROSS + tx;
}
// The tile under a point on the map; null when its sector has no list or its
// index lies past the tile table.
inline const TileRecord* TileAt(int32_t x, int32_t y) {
  const uint16_t* entry = TileEntryAt(x, y);
  if (!entry || !gTiles || *entry >= gTileCount) return nullptr;
  return &gTiles[*entry];
}
// The same for a tile already found under the point (a tile from the table).
inline int32_t TileRecordTypeAt(const TileRecord& tile, int32_t x, int32_t y) {
  const uint16_t* pixels = tile.pixels ? tile.pixels : gTiles[0].pixels;
  uint16_t pixel = pixels ? pixels[(y % TILE_SIDE) * TILE_SIDE + x % TILE_SIDE] : 0;
  return (pixel & PIXEL_TERRAIN_B) ? TerrainTypeB(tile) : TerrainTypeA(tile);
}
// The type of the tile pixel under a point on the map (tile 0's pixels for a
// tile without pixels); 0 where TileAt finds no tile.
inline int32_t TileTerrainTypeAt(int32_t x, int32_t y) {
  const TileRecord* tile = TileAt(x, y);
  return tile ? TileRecordTypeAt(*tile, x, y) : 0;
}
// Both types of a tile (0 for none), b = a when b is 0.
void TileRecordTypes(const TileRecord* tile, int32_t* a, int32_t* b);
// TileAt answers alike for every point of one 32-unit tile square: a
// walk over nearby points may keep the tile of its last square.
inline int32_t TileSquareOf(int32_t v) { return v / static_cast<int32_t>(TILE_UNITS); }
