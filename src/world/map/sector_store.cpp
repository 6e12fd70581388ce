/*
 * Keeps a table of sectors whose tile lists sit at fixed places in one pool, so that equal lists
 * can share one sector index. Loading resets the table, appends the sectors and then marks the
 * animated ones. The marks are a snapshot that AddSector does not refresh, so MarkAnimatedSectors
 * must run again after lists or tile records change.
 */
#include "sector_store.h"

#include <cstring>

#include "tile_store.h"

SectorRecord gSectors[SECTOR_CAPACITY];
int32_t gSectorCount;
uint16_t gSectorTilePool[SECTOR_CAPACITY * SECTOR_TILE_COUNT];
uint8_t gAnimatedSectors[SECTOR_CAPACITY];

namespace {

// Slot 3 owns pool entries 300..399.
uint16_t* PoolList(int32_t slot) { return gSectorTilePool + slot * SECTOR_TILE_COUNT; }

int32_t FindSectorWithList(const uint16_t* tiles) {
  for (int32_t i = 0; i < gSectorCount; ++i)
    if (gSectors[i].tiles && std::memcmp(gSectors[i].tiles, tiles, SECTOR_TILE_COUNT * 2) == 0) return i;
  return -1;
}

int32_t FirstSectorWithoutList() {
  for (int32_t i = 0; i < gSectorCount; ++i)
    if (!gSectors[i].tiles) return i;
  return -1;
}

// A new slot at the end, cleared; -1 when the table is full.
int32_t AppendSector() {
  if (gSectorCount >= SECTOR_CAPACITY) return -1;
  int32_t slot = gSectorCount++;
  gSectors[slot] = SectorRecord{};
  return slot;
}

}  // namespace

int32_t AddSector(const uint16_t* tiles) {
  int32_t slot = -1;
  // A null list skips both searches, so LoadSectorFile gets a new slot for each record and file
  // order becomes index order.
  if (tiles) {
    int32_t same = FindSectorWithList(tiles);
    if (same >= 0) return same;
    slot = FirstSectorWithoutList();
    // The reused slot keeps its index, so whatever already names that sector now gets this list;
    // its old attributes are cleared.
    if (slot >= 0) gSectors[slot] = SectorRecord{};
  }
  if (slot < 0) slot = AppendSector();
  if (slot < 0) return -1;
  gSectors[slot].tiles = PoolList(slot);
  if (tiles)
    std::memcpy(gSectors[slot].tiles, tiles, SECTOR_TILE_COUNT * 2);
  else
    std::memset(gSectors[slot].tiles, 0, SECTOR_TILE_COUNT * 2);
  return slot;
}

int32_t AddSectorWithoutList() { return AppendSector(); }

void ResetSectorTable(int32_t keep) {
  std::memset(gSectors, 0, sizeof gSectors);
  gSectorCount = 0;
  if (keep) AddSector(nullptr);
}

const uint16_t* GetSectorTiles(uint32_t sector) {
  if (sector >= static_cast<uint32_t>(gSectorCount)) return nullptr;
  return gSectors[sector].tiles;
}

namespace {

bool TileAnimates(uint32_t entry) {
  // Only the low 14 bits index gTiles: an entry of 0xC005 tests tile 5.
  uint32_t t = entry & 0x3FFF;
  if (t == 0 || t >= static_cast<uint32_t>(gTileCount)) return false;
  const TileRecord& tile = gTiles[t];
  return tile.nextFrame != 0 || ((tile.kindWord >> 8) == TILE_KIND_DAMAGEABLE && tile.replacement != 0);
}

}  // namespace

void MarkAnimatedSectors() {
  std::memset(gAnimatedSectors, 0, sizeof gAnimatedSectors);
  for (int32_t s = 0; s < gSectorCount; ++s) {
    const uint16_t* tiles = gSectors[s].tiles;
    if (!tiles) continue;
    for (int32_t i = 0; i < SECTOR_TILE_COUNT; ++i)
      if (TileAnimates(tiles[i])) {
        gAnimatedSectors[s] = 1;
        break;
      }
  }
}
