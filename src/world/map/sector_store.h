// Sectors: the 10 x 10 tile lists that map cells name.
//
// Tables: empty at start-up; refilled by LoadSectorFile; cleared at mission
// teardown by ResetSectorTable (0). gSectorTilePool is saved whole by save
// games, so it stays one flat array.
#pragma once
#include <cstdint>

constexpr int32_t SECTOR_CAPACITY = 2048;
constexpr int32_t SECTOR_TILES_ACROSS = 10;
constexpr int32_t SECTOR_TILE_COUNT = 100;  // tile (tx, ty) at ty x 10 + tx

struct SectorRecord {
  // The sector's list in gSectorTilePool (list k belongs to slot k), or null
  // for a sector without a tile list.
  uint16_t* tiles;
  // Copied from the sector file's header (the second with bit 15 cleared) and
  // kept; nothing interprets them.
  uint16_t attributes[5];
  uint16_t unused;
};

extern SectorRecord gSectors[SECTOR_CAPACITY];
extern int32_t gSectorCount;
extern uint16_t gSectorTilePool[SECTOR_CAPACITY * SECTOR_TILE_COUNT];
static_assert(sizeof gSectorTilePool == 409600);
// 1 when the tile animation must visit the sector.
extern uint8_t gAnimatedSectors[SECTOR_CAPACITY];

// With a list of 100 indices: an existing sector with the same list, else
// the first sector without a list, else a new one, filled from the list.
// With null: a new sector with a zeroed list. Returns the sector index, or -1
// when the table is full.
int32_t AddSector(const uint16_t* tiles);
// A new sector without a tile list; -1 when the table is full.
int32_t AddSectorWithoutList();
// Empties the table; with keep set adds one sector whose 100 indices are 0.
void ResetSectorTable(int32_t keep);
// The sector's tile list, or null for an index past the table or a sector
// without a list. Every use of a cell's sector index goes through this.
const uint16_t* GetSectorTiles(uint32_t sector);
void MarkAnimatedSectors();
