// The .TIL file: the direct load, which keeps every record, and the
// compacting load for files with more records than the tile capacity, which
// keeps only what the map's sectors use.
#include <cstring>

#include "platform/files/files.h"
#include "map_files.h"
#include "map_store.h"
#include "sector_store.h"
#include "tile_records.h"

namespace {

// Record k of a compacting load becomes tile gRecordToTile[k] (0 when
// skipped). Records at or past TILE_USE_SLOTS count as unused, so they map to 0.
uint16_t gRecordToTile[TILE_USE_SLOTS];

uint32_t UseOf(uint32_t k) { return k < static_cast<uint32_t>(TILE_USE_SLOTS) ? gTileUseCounts[k] : 0; }

bool RecordIsUsed(uint32_t k) { return k == 0 || UseOf(k) != 0; }

// A record that is kept lends one use to what it refers to; a referenced
// record that lies before k and had no use must be loaded as well.
void CountReference(uint32_t referent, uint32_t k, int32_t* needed) {
  if (referent == 0 || referent >= static_cast<uint32_t>(TILE_USE_SLOTS)) return;
  if (referent < k && gTileUseCounts[referent] == 0) ++*needed;
  ++gTileUseCounts[referent];
}

int32_t CountNeededTiles(const WholeFile& file, uint32_t records) {
  int32_t needed = 0;
  for (uint32_t k = 0; k < records; ++k) {
    if (!RecordIsUsed(k)) continue;
    ++needed;
    CountReference(TileRecordReplacement(file, k), k, &needed);
    CountReference(TileRecordNextFrame(file, k), k, &needed);
  }
  return needed;
}

void LoadNeededRecords(const WholeFile& file, uint32_t records, int32_t needed) {
  static TileFileRecord record;
  for (uint32_t k = 0; k < records && k < static_cast<uint32_t>(TILE_USE_SLOTS); ++k) {
    if (!RecordIsUsed(k) || gTileCount >= needed) continue;
    DecodeTileRecord(file, k, &record);
    int32_t t = StoreTileRecord(record);
    if (t > 0) gRecordToTile[k] = static_cast<uint16_t>(t);
  }
}

uint16_t Remapped(uint32_t record) { return record < static_cast<uint32_t>(TILE_USE_SLOTS) ? gRecordToTile[record] : 0; }

void RemapTileReferences() {
  for (int32_t t = 0; t < gTileCount; ++t) {
    gTiles[t].replacement = Remapped(gTiles[t].replacement);
    gTiles[t].nextFrame = Remapped(gTiles[t].nextFrame);
  }
  for (int32_t s = 0; s < gSectorCount; ++s) {
    if (!gSectors[s].tiles) continue;
    for (int32_t i = 0; i < SECTOR_TILE_COUNT; ++i) gSectors[s].tiles[i] = Remapped(gSectors[s].tiles[i]);
  }
}

}  // namespace

int32_t TileFileNeedsCompacting(const char* path) {
  uint32_t size = GetDataFileSize(path);
  if (size <= TILE_FILE_HEADER_BYTES) return 0;
  // The record count decides: a file with more records than the capacity
  // would otherwise be loaded straight past the tile tables.
  return (size - TILE_FILE_HEADER_BYTES) / TILE_RECORD_BYTES > static_cast<uint32_t>(gTileCapacity);
}

int32_t LoadTileFile(const char* path) {
  WholeFile file = ReadRequiredMapFile(path);
  int32_t records = CountTileRecords(file, path);
  if (records < 0) {
    FreeWholeFile(&file);
    return 0;
  }
  ResetTileTables(0);
  AllocateTileTables();
  static TileFileRecord record;
  // A full table takes no more records (AddTile refuses at capacity).
  for (int32_t k = 0; k < records; ++k) {
    DecodeTileRecord(file, static_cast<uint32_t>(k), &record);
    if (StoreTileRecord(record) < 0) break;
  }
  DropLinksPastTheTable();
  if (!LoadMasksDirect(path)) ComputeTileMasks();
  FreeWholeFile(&file);
  return 1;
}

int32_t LoadTileFileCompacting(const char* path) {
  WholeFile file = ReadRequiredMapFile(path);
  int32_t records = CountTileRecords(file, path);
  if (records < 0) {
    FreeWholeFile(&file);
    return 0;
  }
  ResetTileTables(0);
  CountUsedTiles();
  uint32_t n = static_cast<uint32_t>(records);
  int32_t needed = CountNeededTiles(file, n);
  AllocateTileTablesSized(needed);
  std::memset(gRecordToTile, 0, sizeof gRecordToTile);
  LoadNeededRecords(file, n, needed);
  uint32_t mapped = n < static_cast<uint32_t>(TILE_USE_SLOTS) ? n : TILE_USE_SLOTS;
  LoadMasksMapped(path, gRecordToTile, mapped);
  RemapTileReferences();
  FreeWholeFile(&file);
  return 1;
}
