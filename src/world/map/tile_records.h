// Tile records as the .TIL file holds them, shared by the direct and the
// compacting tile loads.
#pragma once
#include <cstdint>

#include "map_file_io.h"
#include "tile_store.h"

constexpr uint16_t TILE_RECORD_WITHOUT_PIXELS = 0x8000;  // in header word 1

struct TileFileRecord {
  uint16_t words[6];  // terrainWord, nextFrame (bit 15: no pixels), reserved, kindWord, replacement, chainId
  uint16_t pixels[TILE_PIXELS];
};

// Checks the 32 x 32 header; returns the number of whole records, or -1 (with
// the map load error set) for a file that is not of 32 x 32 tiles.
int32_t CountTileRecords(const WholeFile& file, const char* path);
void DecodeTileRecord(const WholeFile& file, uint32_t k, TileFileRecord* out);
// Header words 1 and 4 of record k: its next frame (bit 15 cleared) and replacement.
uint16_t TileRecordNextFrame(const WholeFile& file, uint32_t k);
uint16_t TileRecordReplacement(const WholeFile& file, uint32_t k);
// Adds the record as the next tile (without pixels; as an all-zero tile 0 into
// an empty table; else with its pixels as they are, bit 15 included), stores
// its header words and cleans its terrain word. Returns the tile index, or -1
// when the table is full.
int32_t StoreTileRecord(const TileFileRecord& record);
// A nextFrame or replacement that names no loaded tile becomes 0 (none).
void DropLinksPastTheTable();

// The .MSK file beside a tile file.
// Direct load: 1 when present, the masks read in record order.
int32_t LoadMasksDirect(const char* tilePath);
// Compacting load: record k's mask goes to tile recordToTile[k] (0 = skipped).
void LoadMasksMapped(const char* tilePath, const uint16_t* recordToTile, uint32_t mappedRecords);
// Without a mask file: masks from the pixels and the mask flags, then every
// terrain word cut to its types and the has-mask bit.
void ComputeTileMasks();
