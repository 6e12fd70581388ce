// Copying one 32 x 32 tile into the render target, at zoom 1 or scaled,
// under the water mode and mask of the tile being drawn; the tile map
// drawing (view/tile_map.h) sets that state before each tile.
#pragma once
#include <cstdint>

#include "world/map/tile_store.h"

// How the water of a tile shows the ocean background drawn under the map.
enum TileWaterMode : int32_t {
  TILE_WATER_NONE = 0,  // a plain tile
  TILE_WATER_A = 1,     // type A is water: pixels with bit 15 clear are the water
  TILE_WATER_B = 2,     // type B is water: pixels with bit 15 set are the water
};

// Where masked pixels go: a render-target-sized layer of pixels that must
// cover the objects drawn after the map (bit 15 set on every pixel written,
// 0 = none), with one flag byte per row that holds any.
struct ForegroundLayer {
  uint16_t* pixels;
  uint8_t* rowDirty;
  int32_t pitch;
  int32_t height;
};

// The state of the tile being drawn.
struct TileBlitState {
  int32_t waterMode;       // TileWaterMode
  const TileMask* mask;    // null: no pixel is masked
  uint16_t oceanThreshold; // water at or below it is left out, so the ocean shows
  const ForegroundLayer* foreground;  // null: masked pixels are drawn as the rest
};
extern TileBlitState gTileBlit;

// The largest zoom the scaled drawing takes, and the side of its table.
constexpr float TILE_SCALE_MAX_ZOOM = 4.0f;
constexpr int32_t TILE_SCALE_SIDE = 128;  // 32 x TILE_SCALE_MAX_ZOOM
// Source pixel index (row x 32 + column) of each screen pixel of a scaled
// tile: entry [row][col] = (col x stepX >> 16) + (row x stepY >> 16) x 32.
extern int32_t gTileScaleTable[TILE_SCALE_SIDE][TILE_SCALE_SIDE];
// Fills the first h rows and w columns (each cut to the table) from 16.16 steps.
void BuildTileScaleTable(int32_t w, int32_t h, int32_t stepX, int32_t stepY);

// The tile's top-left pixel goes to (sx, sy); what falls outside the clip
// rectangle is left out, the mask read from the first visible row and pixel.
void BlitTile(const uint16_t* pixels, int32_t sx, int32_t sy);
// A w x h box (at most the table's side) whose pixels take their source
// from gTileScaleTable.
void BlitTileScaled(const uint16_t* pixels, int32_t sx, int32_t sy, int32_t w, int32_t h);
