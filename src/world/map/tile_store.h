// Tiles: 32 x 32 pixels of X1R5G5B5 each, with their terrain words, pixel
// checksums and masks.
//
// Tables: empty at start-up (capacity TILE_CAPACITY); re-created by every tile
// load; freed at mission teardown by ResetTileTables (0). The capacity a
// compacting load leaves stays in force until the next direct load.
#pragma once
#include <cstdint>

constexpr int32_t TILE_CAPACITY = 8000;
constexpr int32_t TILE_SIDE = 32;
constexpr int32_t TILE_PIXELS = 1024;
constexpr uint32_t TILE_PIXEL_BYTES = 2048;
// Tile indices that the use counts cover; a larger index is never loaded.
constexpr int32_t TILE_USE_SLOTS = 16000;

// Terrain word bits.
constexpr uint16_t TERRAIN_A_MASKED = 0x0010;
constexpr uint16_t TERRAIN_B_MASKED = 0x1000;
constexpr uint16_t TERRAIN_HAS_MASK = 0x8000;
// Pixel bit 15 selects terrain type B for the pixel.
constexpr uint16_t PIXEL_TERRAIN_B = 0x8000;
// Tile kinds (high byte of kindWord).
constexpr uint16_t TILE_KIND_PLAIN = 0;
constexpr uint16_t TILE_KIND_ANIMATED = 1;
constexpr uint16_t TILE_KIND_DAMAGEABLE = 3;

struct TileRecord {
  uint16_t* pixels;  // the slot's block of gTilePixels; null for a tile without pixels
  uint16_t terrainWord;
  uint16_t nextFrame;  // 0 = not animated
  uint16_t reserved;
  uint16_t kindWord;
  uint16_t replacement;  // 0 = none
  uint16_t chainId;      // 0 = none
};

struct TileMask {
  uint32_t rows[TILE_SIDE];  // bit 31 = leftmost pixel
};

// The tile set the mission header names (TILESET): which terrain art and
// water the map uses. For a mission; the mission header sets it.
extern int32_t gTileSet;
extern TileRecord* gTiles;
extern int32_t gTileCount;
extern int32_t gTileCapacity;
extern uint16_t* gTilePixels;     // TILE_PIXELS per slot
extern uint32_t* gTileChecksums;  // sum of the low 15 bits of the pixels; 0 for tiles made without pixels
extern TileMask* gTileMasks;
// Uses per tile index, filled by CountUsedTiles.
extern uint32_t gTileUseCounts[TILE_USE_SLOTS];

// Tables for TILE_CAPACITY tiles (which becomes the capacity), all zeroed.
void AllocateTileTables();
void AllocateTileTablesSized(int32_t capacity);
// Frees the four tables; the capacity is kept.
void FreeTileTables();
// A loader wrote the masks of tiles 0..count-1 (masks may run past the tiles).
void NoteTileMasksWritten(int32_t count);
// Empties the tables; with keep set re-creates them and adds one all-zero tile.
void ResetTileTables(int32_t keep);

// With pixels: an identical loaded tile (same checksum, same low 15 bits) is
// returned, else the first tile without pixels or a new slot receives the
// pixels with bit 15 cleared. With null: a new tile filled with 0x7C1F.
// Returns the tile index, or -1 when the table is full.
int32_t AddTile(const uint16_t* pixels);
// AddTile(nullptr) whose pixels the caller writes at once: the slot and its
// pixel block without the fill (checksum 0, as AddTile(nullptr) leaves it).
int32_t AddTileToWrite();
// A new tile without pixels; -1 when the table is full.
int32_t AddTileWithoutPixels();

uint32_t TileChecksum(const uint16_t* pixels);
// Counts into gTileUseCounts the entries of the map cells' sector lists that
// name each index below TILE_USE_SLOTS, and for an entry that names a loaded
// tile one use of its replacement; index 0 always counts. Returns the number
// of loaded tiles in use.
int32_t CountUsedTiles();
