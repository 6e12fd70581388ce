// Which tiles the map's cells use: the compacting tile load keeps only these.
#include <cstring>

#include "map_store.h"
#include "sector_store.h"
#include "tile_store.h"

uint32_t gTileUseCounts[TILE_USE_SLOTS];

namespace {

void CountSectorUses(const uint16_t* tiles) {
  for (int32_t i = 0; i < SECTOR_TILE_COUNT; ++i) {
    uint32_t t = tiles[i];
    if (t >= static_cast<uint32_t>(TILE_USE_SLOTS)) continue;
    ++gTileUseCounts[t];
    if (t >= static_cast<uint32_t>(gTileCount)) continue;
    uint32_t r = gTiles[t].replacement;
    if (r < static_cast<uint32_t>(TILE_USE_SLOTS)) ++gTileUseCounts[r];
  }
}

}  // namespace

int32_t CountUsedTiles() {
  std::memset(gTileUseCounts, 0, sizeof gTileUseCounts);
  uint32_t cells = gMapCells ? gMapWidth * gMapHeight : 0;
  for (uint32_t c = 0; c < cells; ++c) {
    // A cell naming a sector past the table, or one without a list, uses nothing.
    const uint16_t* tiles = GetSectorTiles(gMapCells[c]);
    if (tiles) CountSectorUses(tiles);
  }
  gTileUseCounts[0] = gTileUseCounts[0] ? gTileUseCounts[0] : 1;
  int32_t used = 0;
  for (int32_t t = 0; t < gTileCount && t < TILE_USE_SLOTS; ++t)
    if (gTileUseCounts[t]) ++used;
  return used;
}
