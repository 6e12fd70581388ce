// What the 2D tile map drawing records for others while it draws. The drawing
// is not built yet: the records stay 0 (world/tile_drawing_standin.cpp).
//
// State: rewritten by every tile map drawing of a frame; the object, marker
// and glow drawing of the same frame place things with the view records.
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

// The world point at the top left of the terrain view and the screen point
// where the view begins, as the last tile map drawing used them.
extern int32_t gTileMapScrollX, gTileMapScrollY;
extern int32_t gTileMapScreenX, gTileMapScreenY;

// Terrain pixels that must cover objects standing behind them: render-target
// sized (same pitch), 0 = no pixel, null while there is no layer; one flag
// byte per row that holds such pixels. The world-object drawing copies and
// clears them row by row.
extern uint16_t* gForegroundLayer;
extern uint8_t* gForegroundRowDirty;
