// What the 2D tile map drawing records for others while it draws. The drawing
// is not built yet: the records stay 0 (world/tile_drawing_standin.cpp).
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
