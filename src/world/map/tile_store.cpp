#include "tile_store.h"

#include <cstring>

#include "platform/memory.h"

int32_t gTileSet;
TileRecord* gTiles;
int32_t gTileCount;
int32_t gTileCapacity = TILE_CAPACITY;
uint16_t* gTilePixels;
uint32_t* gTileChecksums;
TileMask* gTileMasks;

namespace {

// The full-size tables, made once for the program outside the tracked blocks
// (so no memory sweep can take them from under the pointers) and handed out
// to every direct tile load. Giving them back clears only the slots that were
// used since they were handed out, which is what a fresh zeroed table would
// hold: every write lands below the table's high-water mark, masks below
// their own.
struct KeptTables {
  TileRecord* tiles = nullptr;
  uint16_t* pixels = nullptr;
  uint32_t* checksums = nullptr;
  TileMask* masks = nullptr;
  bool handedOut = false;
  int32_t used = 0;
  int32_t masksUsed = 0;
};
KeptTables gKept;

bool HoldsKeptTables() { return gKept.handedOut && gTiles == gKept.tiles; }

// Most of the 8000 slots stay unused on a small map; zeroed allocation only
// costs the pages that get written.
void* AllocateZeroed(uint32_t bytes) { return AllocateZeroedMemory(bytes); }

uint16_t* PoolPixels(int32_t slot) { return gTilePixels + static_cast<size_t>(slot) * TILE_PIXELS; }

int32_t FindSameTile(const uint16_t* pixels, uint32_t checksum) {
  for (int32_t i = 0; i < gTileCount; ++i) {
    if (!gTiles[i].pixels || gTileChecksums[i] != checksum) continue;
    bool same = true;
    for (int32_t p = 0; p < TILE_PIXELS && same; ++p) same = ((gTiles[i].pixels[p] ^ pixels[p]) & 0x7FFF) == 0;
    if (same) return i;
  }
  return -1;
}

int32_t FirstTileWithoutPixels() {
  for (int32_t i = 0; i < gTileCount; ++i)
    if (!gTiles[i].pixels) return i;
  return -1;
}

// A new cleared slot at the end; -1 at capacity (a full table refuses rather
// than writing past its four arrays).
int32_t AppendTile() {
  if (!gTiles) AllocateTileTables();
  if (gTileCount >= gTileCapacity) return -1;
  int32_t slot = gTileCount++;
  if (HoldsKeptTables() && gTileCount > gKept.used) gKept.used = gTileCount;
  gTiles[slot] = TileRecord{};
  gTileChecksums[slot] = 0;
  return slot;
}

}  // namespace

namespace {

template <typename T>
T* HeapTable(uint32_t bytes) {
  return static_cast<T*>(HeapAllocateZeroed(static_cast<int32_t>(bytes)));
}

void TakeBackKeptTables();

void HandOutKeptTables() {
  constexpr uint32_t n = TILE_CAPACITY;
  if (gKept.handedOut) TakeBackKeptTables();
  if (!gKept.tiles) {
    gKept.tiles = HeapTable<TileRecord>(n * sizeof(TileRecord));
    gKept.pixels = HeapTable<uint16_t>(n * TILE_PIXEL_BYTES);
    gKept.checksums = HeapTable<uint32_t>(n * 4);
    gKept.masks = HeapTable<TileMask>(n * sizeof(TileMask));
  }
  gKept.handedOut = true;
  gTiles = gKept.tiles;
  gTilePixels = gKept.pixels;
  gTileChecksums = gKept.checksums;
  gTileMasks = gKept.masks;
}

void TakeBackKeptTables() {
  int32_t count = gTileCount < 0 ? 0 : gTileCount > TILE_CAPACITY ? TILE_CAPACITY : gTileCount;
  if (gTiles != gKept.tiles) count = 0;  // someone else's tables in the pointers: the kept ones saw no more
  size_t used = static_cast<size_t>(gKept.used < count ? count : gKept.used);
  size_t masks = static_cast<size_t>(gKept.masksUsed) > used ? static_cast<size_t>(gKept.masksUsed) : used;
  std::memset(gKept.tiles, 0, used * sizeof(TileRecord));
  std::memset(gKept.pixels, 0, used * TILE_PIXEL_BYTES);
  std::memset(gKept.checksums, 0, used * 4);
  std::memset(gKept.masks, 0, masks * sizeof(TileMask));
  gKept.handedOut = false;
  gKept.used = 0;
  gKept.masksUsed = 0;
  if (gTiles != gKept.tiles) return;
  gTiles = nullptr;
  gTilePixels = nullptr;
  gTileChecksums = nullptr;
  gTileMasks = nullptr;
}

}  // namespace

void AllocateTileTablesSized(int32_t capacity) {
  FreeTileTables();
  if (capacity < 1) capacity = 1;
  gTileCapacity = capacity;
  if (capacity == TILE_CAPACITY) {
    HandOutKeptTables();
    return;
  }
  uint32_t n = static_cast<uint32_t>(capacity);
  gTiles = static_cast<TileRecord*>(AllocateZeroed(n * sizeof(TileRecord)));
  gTilePixels = static_cast<uint16_t*>(AllocateZeroed(n * TILE_PIXEL_BYTES));
  gTileChecksums = static_cast<uint32_t*>(AllocateZeroed(n * 4));
  gTileMasks = static_cast<TileMask*>(AllocateZeroed(n * sizeof(TileMask)));
}

void AllocateTileTables() { AllocateTileTablesSized(TILE_CAPACITY); }

void NoteTileMasksWritten(int32_t count) {
  if (HoldsKeptTables() && count > gKept.masksUsed) gKept.masksUsed = count;
}

void FreeTileTables() {
  if (HoldsKeptTables()) {
    TakeBackKeptTables();
    return;
  }
  FreeMemory(gTiles);
  FreeMemory(gTilePixels);
  FreeMemory(gTileChecksums);
  FreeMemory(gTileMasks);
}

void ResetTileTables(int32_t keep) {
  FreeTileTables();
  gTileCount = 0;
  if (!keep) return;
  AllocateTileTablesSized(gTileCapacity);
  static const uint16_t kZero[TILE_PIXELS] = {};
  AddTile(kZero);
}

uint32_t TileChecksum(const uint16_t* pixels) {
  uint32_t sum = 0;
  for (int32_t p = 0; p < TILE_PIXELS; ++p) sum += pixels[p] & 0x7FFF;
  return sum;
}

int32_t AddTile(const uint16_t* pixels) {
  if (!gTiles) AllocateTileTables();
  uint32_t checksum = 0;
  int32_t slot = -1;
  if (pixels) {
    checksum = TileChecksum(pixels);
    int32_t same = FindSameTile(pixels, checksum);
    if (same >= 0) return same;
    slot = FirstTileWithoutPixels();
    if (slot >= 0) gTiles[slot] = TileRecord{};
  }
  if (slot < 0) slot = AppendTile();
  if (slot < 0) return -1;
  uint16_t* block = PoolPixels(slot);
  gTiles[slot].pixels = block;
  if (pixels) {
    for (int32_t p = 0; p < TILE_PIXELS; ++p) block[p] = pixels[p] & 0x7FFF;
  } else {
    FillWords(block, 0x7C1F, TILE_PIXELS);
  }
  gTileChecksums[slot] = checksum;
  return slot;
}

int32_t AddTileToWrite() {
  if (!gTiles) AllocateTileTables();
  int32_t slot = AppendTile();
  if (slot < 0) return -1;
  gTiles[slot].pixels = PoolPixels(slot);
  return slot;
}

int32_t AddTileWithoutPixels() { return AppendTile(); }

