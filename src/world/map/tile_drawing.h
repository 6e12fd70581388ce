// What the 2D tile map drawing records for others while it draws: the water
// the ambience plays sounds at, the view that the object, marker and glow
// drawing of the same frame place things with, and the foreground layer.
// Declared here for the world and the object drawing; the drawing
// (view/tile_map.cpp) owns and fills them.
//
// State: rewritten by every tile map drawing of a frame; the foreground layer
// is made on the first drawing into the back buffer and freed by
// FreeMapBackBuffer (view/tile_map.h).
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
// sized (same pitch), bit 15 set on each pixel written, 0 = no pixel, null
// while there is no layer; one flag byte per row that holds such pixels. The
// world-object drawing copies and clears them row by row.
extern uint16_t* gForegroundLayer;
extern uint8_t* gForegroundRowDirty;
extern int32_t gForegroundPitch, gForegroundHeight;
