#include "terrain_types.h"

#include "map_store.h"
#include "sector_store.h"

const int32_t kPassClass[TERRAIN_TYPES] = {3, 0, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 1, 1, 4};

bool IsPointOnMap(int32_t x, int32_t y) {
  return x >= 0 && y >= 0 && static_cast<int64_t>(x) < static_cast<int64_t>(gMapWidth) * MAP_CELL_UNITS &&
         static_cast<int64_t>(y) < static_cast<int64_t>(gMapHeight) * MAP_CELL_UNITS && gMapCells != nullptr;
}

uint16_t* TileEntryAt(int32_t x, int32_t y) {
  uint32_t cell = (static_cast<uint32_t>(y) / MAP_CELL_UNITS) * gMapWidth + static_cast<uint32_t>(x) / MAP_CELL_UNITS;
  uint32_t sector = gMapCells[cell];
  if (sector >= static_cast<uint32_t>(gSectorCount)) return nullptr;
  uint16_t* tiles = gSectors[sector].tiles;
  if (!tiles) return nullptr;
  uint32_t tx = (static_cast<uint32_t>(x) / TILE_UNITS) % SECTOR_TILES_ACROSS;
  uint32_t ty = (static_cast<uint32_t>(y) / TILE_UNITS) % SECTOR_TILES_ACROSS;
  return tiles + ty * SECTOR_TILES_ACROSS + tx;
}

const TileRecord* TileAt(int32_t x, int32_t y) {
  const uint16_t* entry = TileEntryAt(x, y);
  if (!entry || !gTiles || *entry >= gTileCount) return nullptr;
  return &gTiles[*entry];
}

int32_t TileTerrainTypeAt(int32_t x, int32_t y) {
  const TileRecord* tile = TileAt(x, y);
  return tile ? TileRecordTypeAt(*tile, x, y) : 0;
}

int32_t TileRecordTypeAt(const TileRecord& tile, int32_t x, int32_t y) {
  const uint16_t* pixels = tile.pixels ? tile.pixels : gTiles[0].pixels;
  uint16_t pixel = pixels ? pixels[(y % TILE_SIDE) * TILE_SIDE + x % TILE_SIDE] : 0;
  return (pixel & PIXEL_TERRAIN_B) ? TerrainTypeB(tile) : TerrainTypeA(tile);
}

void TileRecordTypes(const TileRecord* tile, int32_t* a, int32_t* b) {
  *a = tile ? TerrainTypeA(*tile) : 0;
  *b = tile ? TerrainTypeB(*tile) : 0;
  if (*b == 0) *b = *a;
}
