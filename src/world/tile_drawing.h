// What the 2D tile map drawing records for the world while it draws: the
// ambience plays water sounds at them. Declared here for the world; the
// drawing (view/tile_map.cpp) owns and fills them each frame.
#pragma once
#include <cstdint>

// A visible river and ocean tile as the tile map drawing records them for
// the ambience, world units; recorded 0 when the last drawing saw none.
struct RecordedTile {
  int32_t recorded;
  int32_t x;
  int32_t y;
};
extern RecordedTile gVisibleRiverTile;
extern RecordedTile gVisibleOceanTile;
