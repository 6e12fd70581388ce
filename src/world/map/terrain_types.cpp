/*
 * Holds the pass class of each terrain type and reads both types of a tile, 0 without one.
 */
#include "terrain_types.h"

#include "map_store.h"
#include "sector_store.h"

const int32_t kPassClass[TERRAIN_TYPES] = {3, 0, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 1, 1, 4};

void TileRecordTypes(const TileRecord* tile, int32_t* a, int32_t* b) {
  *a = tile ? TerrainTypeA(*tile) : 0;
  *b = tile ? TerrainTypeB(*tile) : 0;
  if (*b == 0) *b = *a;
}
