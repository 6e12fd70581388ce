// The 2D tile map: the terrain of the mission view and of the mini-map,
// drawn tile by tile into the render target before the world objects. Water
// tiles blend over the ocean background drawn under them; masked pixels go
// to the foreground layer for the object drawing to lay over the objects;
// tiles the player has not seen are left for the fog drawing.
//
// State: the records of the last drawing are for one frame; the foreground
// layer is made on the first drawing into the back buffer and freed by
// FreeMapBackBuffer (teardown), or when the drawing goes into another target
// (the mini-map's image).
#pragma once
#include <cstdint>

#include "world/map/tile_drawing.h"  // the records the drawing fills

// Draws the world area whose top-left is (x0, y0) into the screen rectangle
// (sx, sy, w, h) at zoom 1, with a map loaded.
void DrawTileMap(int32_t x0, int32_t y0, int32_t sx, int32_t sy, int32_t w, int32_t h);
// The same at a zoom (screen pixels per world unit). A zoom above
// TILE_SCALE_MAX_ZOOM draws at that zoom; one of 0 or less draws nothing.
void DrawTileMapScaled(int32_t x0, int32_t y0, int32_t sx, int32_t sy, int32_t w, int32_t h, float zoom);
// The side of a tile on screen: trunc(32 x zoom), plus 1 when 32 x zoom is
// not whole, so neighbouring tiles leave no gap.
int32_t TileScreenSize(float zoom);
void FreeMapBackBuffer();

// The view of the last drawing, for the fog drawn over it.
struct TileMapView {
  int32_t drawn;              // 0 until a drawing with a map
  int32_t x0, y0;             // world point at the view's top left
  int32_t sx, sy, w, h;       // the screen rectangle
  float zoom;                 // as drawn (after the clamp)
  int32_t firstX, firstY;     // world corner of the first tile (multiples of 32, not negative)
  int32_t endX, endY;         // end of the drawn world area (exclusive, within the map)
  int32_t tileSize;           // TileScreenSize(zoom)
};
extern TileMapView gTileMapView;
// The screen column and row where a world point of the last drawing lands.
int32_t TileMapScreenX(int32_t worldX);
int32_t TileMapScreenY(int32_t worldY);
