/*
 * Turns .TIL records into tiles and fills the tile masks, for both tile loads. CountTileRecords
 * comes first, as the record readers expect k below its result. DecodeTileRecord fills a buffer
 * that StoreTileRecord appends to the tile table, with links kept as record numbers until the
 * caller cuts or remaps them. Masks follow once the tiles exist, read from the mask file or
 * computed from pixels and terrain flags.
 */
#include "tile_records.h"

#include <cstring>

#include "platform/files/byte_cursor.h"
#include "platform/memory.h"
#include "map_files.h"
#include "map_store.h"

int32_t CountTileRecords(const WholeFile& file, const char* path) {
  ByteCursor b(file.bytes, file.size);
  uint32_t w = b.U32();
  uint32_t h = b.U32();
  // A file too short for its two size words is refused here as well.
  if (b.Failed() || w != TILE_SIDE || h != TILE_SIDE) {
    SetMapLoadError("%s: tiles of %u x %u pixels; only 32 x 32 are read.", path, w, h);
    return -1;
  }
  // Whole records only: a cut-off last record is dropped.
  return static_cast<int32_t>(b.Remaining() / TILE_RECORD_BYTES);
}

void DecodeTileRecord(const WholeFile& file, uint32_t k, TileFileRecord* out) {
  ByteCursor b(file.bytes, file.size);
  b.Skip(TILE_FILE_HEADER_BYTES + k * TILE_RECORD_BYTES);
  for (uint16_t& word : out->words) word = b.U16();
  b.U16s(out->pixels, TILE_PIXELS);
}

namespace {

uint16_t RecordWord(const WholeFile& file, uint32_t k, uint32_t word) {
  ByteCursor b(file.bytes, file.size);
  b.Skip(TILE_FILE_HEADER_BYTES + k * TILE_RECORD_BYTES + word * 2);
  return b.U16();
}

// Type A goes when no pixel selects it, type B likewise.
uint16_t CleanTerrainWord(uint16_t word, const uint16_t* pixels) {
  // With word 0x0A03 and no pixel carrying PIXEL_TERRAIN_B, only the second mask applies and
  // 0x0003 is left: type A stays, type B becomes 0.
  bool anyA = false, anyB = false;
  for (int32_t p = 0; p < TILE_PIXELS; ++p) (pixels[p] & PIXEL_TERRAIN_B ? anyB : anyA) = true;
  if (!anyA) word &= 0x8F00;
  if (!anyB) word &= 0x80FF;
  return word;
}

}  // namespace

uint16_t TileRecordNextFrame(const WholeFile& file, uint32_t k) { return RecordWord(file, k, 1) & 0x7FFF; }
uint16_t TileRecordReplacement(const WholeFile& file, uint32_t k) { return RecordWord(file, k, 4); }

int32_t StoreTileRecord(const TileFileRecord& record) {
  int32_t t;
  if (record.words[1] & TILE_RECORD_WITHOUT_PIXELS) {
    t = AddTileWithoutPixels();
  } else if (gTileCount == 0) {
    t = AddTileToWrite();  // the placeholder record: its own pixels are not used
    if (t >= 0) std::memset(gTiles[t].pixels, 0, TILE_PIXEL_BYTES);
  } else {
    // Appends without looking for an equal tile, so in a direct load record k becomes tile k and
    // links by record number stay right.
    t = AddTileToWrite();
    if (t >= 0) std::memcpy(gTiles[t].pixels, record.pixels, TILE_PIXEL_BYTES);
  }
  if (t < 0) return -1;
  TileRecord& tile = gTiles[t];
  tile.nextFrame = record.words[1] & 0x7FFF;
  tile.reserved = record.words[2];
  tile.kindWord = record.words[3];
  tile.replacement = record.words[4];
  tile.chainId = record.words[5];
  // A tile stored without pixels is judged by the record's own; tile 0 by its zeroed ones, which
  // leave it no type B.
  tile.terrainWord = CleanTerrainWord(record.words[0], tile.pixels ? tile.pixels : record.pixels);
  return t;
}

// Runs after the last record is stored, since a link may name a later one. With 300 tiles, link
// 299 stays and 300 becomes 0.
void DropLinksPastTheTable() {
  for (int32_t t = 0; t < gTileCount; ++t) {
    if (gTiles[t].nextFrame >= gTileCount) gTiles[t].nextFrame = 0;
    if (gTiles[t].replacement >= gTileCount) gTiles[t].replacement = 0;
  }
}

namespace {

void DecodeMask(ByteCursor* b, TileMask* mask) {
  for (uint32_t& row : mask->rows) row = b->U32();
}

}  // namespace

int32_t LoadMasksDirect(const char* tilePath) {
  std::string name = MaskFileName(tilePath);
  WholeFile file = ReadOptionalMapFile(name.c_str());
  if (!file.bytes) return 0;
  ByteCursor b(file.bytes, file.size);
  uint32_t masks = file.size / TILE_MASK_BYTES;
  if (masks > static_cast<uint32_t>(gTileCapacity)) masks = gTileCapacity;
  for (uint32_t t = 0; t < masks; ++t) DecodeMask(&b, &gTileMasks[t]);
  // The file may hold more masks than there are tiles; the count lets the kept tables clear those
  // slots too when they are given back.
  NoteTileMasksWritten(static_cast<int32_t>(masks));
  FreeWholeFile(&file);
  return 1;
}

void LoadMasksMapped(const char* tilePath, const uint16_t* recordToTile, uint32_t mappedRecords) {
  std::string name = MaskFileName(tilePath);
  WholeFile file = ReadOptionalMapFile(name.c_str());
  if (!file.bytes) return;
  uint32_t masks = file.size / TILE_MASK_BYTES;
  if (masks > mappedRecords) masks = mappedRecords;
  for (uint32_t k = 0; k < masks; ++k) {
    uint32_t t = recordToTile[k];
    // Tile 0 doubles as the mark for a skipped record, so it takes no mask from the file.
    if (t == 0 || t >= static_cast<uint32_t>(gTileCount)) continue;
    ByteCursor b(file.bytes, file.size);
    b.Skip(k * TILE_MASK_BYTES);
    DecodeMask(&b, &gTileMasks[t]);
  }
  FreeWholeFile(&file);
}

namespace {

bool ComputeMask(const TileRecord& tile, TileMask* mask) {
  bool any = false;
  for (int32_t y = 0; y < TILE_SIDE; ++y) {
    uint32_t row = 0;
    for (int32_t x = 0; x < TILE_SIDE; ++x) {
      bool b = tile.pixels[y * TILE_SIDE + x] & PIXEL_TERRAIN_B;
      // The leftmost pixel is bit 31: x = 3 sets 0x10000000.
      if (b ? (tile.terrainWord & TERRAIN_B_MASKED) : (tile.terrainWord & TERRAIN_A_MASKED)) row |= 0x80000000u >> x;
    }
    mask->rows[y] = row;
    any = any || row;
  }
  return any;
}

}  // namespace

void ComputeTileMasks() {
  for (int32_t t = 0; t < gTileCount; ++t) {
    if (gTiles[t].pixels && ComputeMask(gTiles[t], &gTileMasks[t])) gTiles[t].terrainWord |= TERRAIN_HAS_MASK;
    // Cut only after ComputeMask has read the masked flags, which this drops.
    gTiles[t].terrainWord &= 0x8F0F;
  }
}
