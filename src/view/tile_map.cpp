/*
 * Draws the visible part of the tile map into the current render target and records how world
 * positions map to the screen. Both public draws go through DrawTiles, which walks the tiles in
 * view row by row, puts each drawable tile's water mode and mask in the shared gTileBlit, and
 * hands its pixels to a blit. Masked pixels go to a foreground layer that is kept only while the
 * target is the back buffer. TileMapScreenX and TileMapScreenY read the view left by the last
 * draw, so they must follow it.
 */
#include "view/tile_map.h"

#include <algorithm>
#include <cmath>

#include "platform/display.h"
#include "platform/memory.h"
#include "platform/graphics/render_target.h"
#include "render/soft_target.h"
#include "view/tile_blit.h"
#include "world/fog.h"
#include "world/map/map_store.h"
#include "world/map/sector_store.h"
#include "world/map/tile_drawing.h"
#include "world/map/tile_store.h"

int32_t gTileMapScrollX, gTileMapScrollY;
int32_t gTileMapScreenX, gTileMapScreenY;
TileMapView gTileMapView;
uint16_t* gForegroundLayer;
uint8_t* gForegroundRowDirty;
int32_t gForegroundPitch, gForegroundHeight;
RecordedTile gVisibleRiverTile;
RecordedTile gVisibleOceanTile;

namespace {

constexpr int32_t TERRAIN_OCEAN = 10;
constexpr int32_t TERRAIN_RIVER = 11;
constexpr int32_t JUNGLE_TILESET = 3;
// Ocean pixels at or below these are not drawn, so the ocean background shows.
constexpr uint16_t kOceanThreshold[4] = {0x1084, 0x1084, 0x2108, 0x11CE};
// Below this a tile would be narrower than a pixel across the whole map.
constexpr float MIN_ZOOM = 1.0f / 4096.0f;

// gTileBlit keeps a pointer to this after DrawTiles returns, so it cannot be a local.
ForegroundLayer gForeground;

// The foreground layer is kept for the back buffer only; drawing into another
// target (the mini-map's picture) frees it.
void PrepareForeground(const RenderTarget& t) {
  if (t.pixels != gBackBuffer || !t.pixels) {
    FreeMapBackBuffer();
    return;
  }
  // A layer of the right size is reused with its contents; only a new one starts zeroed.
  if (gForegroundLayer && gForegroundPitch == t.pitch && gForegroundHeight == t.height) return;
  FreeMapBackBuffer();
  uint32_t tag = GetAllocTag();
  SetAllocTag(ALLOC_TAG_PERMANENT);
  const uint32_t pixels = static_cast<uint32_t>(t.pitch) * static_cast<uint32_t>(t.height);
  gForegroundLayer = static_cast<uint16_t*>(AllocateZeroedMemory(pixels * sizeof(uint16_t)));
  gForegroundRowDirty = static_cast<uint8_t*>(AllocateZeroedMemory(static_cast<uint32_t>(t.height)));
  // The earlier tag is put back so that later allocations do not count as permanent.
  SetAllocTag(tag);
  gForegroundPitch = t.pitch;
  gForegroundHeight = t.height;
}

int32_t ScreenOffset(int64_t world, int32_t origin, float zoom) {
  return static_cast<int32_t>(std::floor(static_cast<double>(world - origin) * static_cast<double>(zoom)));
}

// Water mode of a tile and the ambience's record of visible water.
int32_t WaterModeOf(const TileRecord& tile, int32_t wx, int32_t wy) {
  // Type A sits in the low four bits and type B in bits 8 to 11: the word's low 16 bits 0x0A03
  // give a = 3 and b = 10, an ocean tile whose water is type B.
  const int32_t a = tile.terrainWord & 15, b = (tile.terrainWord >> 8) & 15;
  const bool ocean = gMapWaterFlag != 0;
  if (a == TERRAIN_OCEAN || b == TERRAIN_OCEAN) {
    // Recorded even when the water flag is off; each later ocean tile overwrites it. Ocean is
    // tested first, so a tile with both kinds counts as ocean.
    gVisibleOceanTile = RecordedTile{1, wx, wy};
    if (!ocean) return TILE_WATER_NONE;
    return a == TERRAIN_OCEAN ? TILE_WATER_A : TILE_WATER_B;
  }
  if (a == TERRAIN_RIVER || b == TERRAIN_RIVER) {
    gVisibleRiverTile = RecordedTile{1, wx, wy};
    // Jungle rivers are drawn as they are.
    if (!ocean || gTileSet == JUNGLE_TILESET) return TILE_WATER_NONE;
    return a == TERRAIN_RIVER ? TILE_WATER_A : TILE_WATER_B;
  }
  return TILE_WATER_NONE;
}

// The tile of a map cell's sector list to draw at (tx, ty), or null.
const TileRecord* DrawableTile(const uint16_t* list, int32_t tx, int32_t ty, int32_t* index) {
  const int32_t i = list[(ty % SECTOR_TILES_ACROSS) * SECTOR_TILES_ACROSS + tx % SECTOR_TILES_ACROSS];
  if (i == 0 || i >= gTileCount || !gTiles || !gTiles[i].pixels) return nullptr;
  // Unseen tiles are left for the fog.
  if (GetShownFogValue(tx * static_cast<int32_t>(TILE_UNITS), ty * static_cast<int32_t>(TILE_UNITS)) == 0) return nullptr;
  *index = i;
  return &gTiles[i];
}

void DrawTiles(int32_t x0, int32_t y0, int32_t sx, int32_t sy, int32_t w, int32_t h, float zoom) {
  if (gMapWidth == 0 || gMapHeight == 0 || !gMapCells || w <= 0 || h <= 0) return;
  const RenderTarget& t = SyncRenderTarget();
  SetSoftwareRenderTarget(t.pixels, t.pitch, t.height);
  gVisibleRiverTile.recorded = gVisibleOceanTile.recorded = 0;
  const uint16_t threshold = kOceanThreshold[gTileSet >= 0 && gTileSet < 4 ? gTileSet : 0];
  const int64_t mapW = static_cast<int64_t>(gMapWidth) * MAP_CELL_UNITS;
  const int64_t mapH = static_cast<int64_t>(gMapHeight) * MAP_CELL_UNITS;
  // Rounding down to a multiple of 32 includes a tile cut by the left or top edge: x0 = 70 starts
  // at 64, and at zoom 1 the clip rectangle removes the 6 hidden columns.
  const int64_t firstX = x0 < 0 ? 0 : (x0 & ~31), firstY = y0 < 0 ? 0 : (y0 & ~31);
  const int64_t endX = std::min<int64_t>(mapW, x0 + static_cast<int64_t>(std::ceil(w / static_cast<double>(zoom))));
  const int64_t endY = std::min<int64_t>(mapH, y0 + static_cast<int64_t>(std::ceil(h / static_cast<double>(zoom))));
  // This can free or replace the layer, so its pointers are copied into gForeground only
  // afterwards.
  PrepareForeground(t);
  gForeground = ForegroundLayer{gForegroundLayer, gForegroundRowDirty, gForegroundPitch, gForegroundHeight};
  SetClipRect(sx, sy, w, h);
  const int32_t size = TileScreenSize(zoom);
  gTileMapScrollX = x0;
  gTileMapScrollY = y0;
  gTileMapScreenX = sx;
  gTileMapScreenY = sy;
  // The end is held at or above the start, so a view beyond the map becomes an empty range.
  gTileMapView = TileMapView{1, x0, y0, sx, sy, w, h, zoom, static_cast<int32_t>(firstX), static_cast<int32_t>(firstY),
                             static_cast<int32_t>(std::max(firstX, endX)), static_cast<int32_t>(std::max(firstY, endY)),
                             size};
  const bool unit = zoom == 1.0f;
  if (!unit) {
    // Zoom 2 gives a step of 32768, so screen column 5 reads source column 2. At MIN_ZOOM the step
    // is 2^28, which still fits in 32 bits.
    const int32_t step = static_cast<int32_t>(65536.0f / zoom);
    BuildTileScaleTable(size, size, step, step);
  }
  gTileBlit.oceanThreshold = threshold;
  gTileBlit.foreground = gForegroundLayer ? &gForeground : nullptr;
  for (int64_t wy = firstY; wy < endY; wy += TILE_UNITS) {
    const int32_t ty = static_cast<int32_t>(wy >> 5);
    const int32_t py = sy + ScreenOffset(wy, y0, zoom);
    const uint32_t* cellRow = gMapCells + static_cast<int64_t>(ty / SECTOR_TILES_ACROSS) * gMapWidth;
    for (int64_t wx = firstX; wx < endX; wx += TILE_UNITS) {
      const int32_t tx = static_cast<int32_t>(wx >> 5);
      // Sector 0, one past the table and one without a list are skipped whole.
      const uint32_t sector = cellRow[tx / SECTOR_TILES_ACROSS];
      const uint16_t* list = sector == 0 ? nullptr : GetSectorTiles(sector);
      if (!list) {
        // Moves to the sector's last tile; the loop's own step then enters the next sector, even
        // when the walk began in mid-sector.
        wx += static_cast<int64_t>(SECTOR_TILES_ACROSS - 1 - tx % SECTOR_TILES_ACROSS) * TILE_UNITS;
        continue;
      }
      int32_t index = 0;
      const TileRecord* tile = DrawableTile(list, tx, ty, &index);
      if (!tile) continue;
      gTileBlit.waterMode = WaterModeOf(*tile, static_cast<int32_t>(wx), static_cast<int32_t>(wy));
      gTileBlit.mask = (tile->terrainWord & TERRAIN_HAS_MASK) && gTileMasks ? &gTileMasks[index] : nullptr;
      const int32_t px = sx + ScreenOffset(wx, x0, zoom);
      if (unit) BlitTile(tile->pixels, px, py);
      else BlitTileScaled(tile->pixels, px, py, size, size);
    }
  }
  // Without this the next user of the blits would inherit the last tile's mask and water mode.
  gTileBlit.mask = nullptr;
  gTileBlit.waterMode = TILE_WATER_NONE;
}

}  // namespace

// Rounds up so that neighbouring tiles leave no gap: zoom 0.7 gives 22.4 and so 23, while the
// tiles start 22 or 23 pixels apart. Zoom 1.5 gives exactly 48.
int32_t TileScreenSize(float zoom) {
  const float side = 32.0f * zoom;
  const int32_t whole = static_cast<int32_t>(side);
  return static_cast<float>(whole) == side ? whole : whole + 1;
}

void DrawTileMap(int32_t x0, int32_t y0, int32_t sx, int32_t sy, int32_t w, int32_t h) {
  DrawTiles(x0, y0, sx, sy, w, h, 1.0f);
}

void DrawTileMapScaled(int32_t x0, int32_t y0, int32_t sx, int32_t sy, int32_t w, int32_t h, float zoom) {
  // 65536 / zoom divides by zero at 0, and tiles above the largest zoom would
  // outgrow the scale table.
  if (!(zoom > 0.0f)) return;
  DrawTiles(x0, y0, sx, sy, w, h, std::clamp(zoom, MIN_ZOOM, TILE_SCALE_MAX_ZOOM));
}

// Uses the zoom after clamping; a later draw into another target changes the result too.
int32_t TileMapScreenX(int32_t worldX) { return gTileMapView.sx + ScreenOffset(worldX, gTileMapView.x0, gTileMapView.zoom); }
int32_t TileMapScreenY(int32_t worldY) { return gTileMapView.sy + ScreenOffset(worldY, gTileMapView.y0, gTileMapView.zoom); }

void FreeMapBackBuffer() {
  if (gForegroundLayer) FreeMemory(gForegroundLayer);
  if (gForegroundRowDirty) FreeMemory(gForegroundRowDirty);
  // Null pointers and zero sizes make PrepareForeground allocate afresh and a repeated call
  // harmless.
  gForegroundLayer = nullptr;
  gForegroundRowDirty = nullptr;
  gForegroundPitch = gForegroundHeight = 0;
}
