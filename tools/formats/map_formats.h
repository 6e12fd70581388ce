// Writers of the map file formats: each encodes exactly what the map readers
// decode, field by field, little-endian.
#pragma once
#include <cstdint>
#include <vector>

#include "world/objects/object_record.h"
#include "world/map/overlay_store.h"
#include "world/map/tile_store.h"

using Bytes = std::vector<uint8_t>;

struct SectorFileRecord {
  uint16_t header[6] = {};  // h1 bit 15: no tile list
  uint16_t tiles[100] = {};
};

struct TileFileEntry {
  uint16_t words[6] = {};  // terrainWord, nextFrame (bit 15: no pixels), reserved, kindWord, replacement, chainId
  uint16_t pixels[1024] = {};
};

struct OverlayFileEntry {
  OverlayRecord record{};        // record.pixels nonzero: the pixels follow
  std::vector<uint16_t> pixels;  // width x height when record.pixels is nonzero
};

Bytes EncodeMapFile(uint32_t width, uint32_t height, const std::vector<uint32_t>& cells,
                    const std::vector<PlacementRecord>& lodgments);
Bytes EncodeSectorFile(const std::vector<SectorFileRecord>& sectors, uint32_t across = 10, uint32_t down = 10);
Bytes EncodeTileFile(const std::vector<TileFileEntry>& tiles, uint32_t width = 32, uint32_t height = 32);
Bytes EncodeMaskFile(const std::vector<TileMask>& masks);
Bytes EncodeOverlayFile(const std::vector<OverlayFileEntry>& overlays);
Bytes EncodeLodgmentFile(const std::vector<PlacementRecord>& lodgments);

// The mask the tile reader computes when there is no mask file: a pixel is
// masked when the type it selects carries the mask flag.
TileMask ComputeTileFileMask(const TileFileEntry& tile);
