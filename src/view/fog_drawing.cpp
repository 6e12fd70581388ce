/*
 * Draws the fog of war either over the mission view or over the mini-map, as DrawFogOfWar is told
 * by its mode. The view is done in cells, with the tile map's record of what it drew: unseen cells
 * are filled first, then clouds are laid along the edge. The mini-map is done in pixels, each
 * looked up straight in the fog grid and recoloured through a grey table.
 */
#include "view/fog_drawing.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/blitters.h"
#include "platform/graphics/colour_tables.h"
#include "platform/device3d.h"
#include "platform/profile_timers.h"
#include "platform/graphics/render_target.h"
#include "view/tile_map.h"
#include "world/fog.h"
#include "world/map/map_store.h"

namespace {

constexpr uint16_t UNSEEN_COLOUR = 1;  // near black, not 0: the cloud darkening skips 0

// Where the cloud of an edge cell goes, in cells from the cell's corner:
// edges that open downward or to the right move it into the unseen side.
void CloudOffset(int32_t mask, float* dx, float* dy) {
  *dx = *dy = 0.0f;
  if (mask == 0x3A) *dy = 1.0f;
  else if (mask == 0x9A || mask == 0x98) *dx = 1.0f, *dy = 0.5f;
  else if (mask == 0x1A) *dx = 1.0f, *dy = 1.0f;
}

// The centre bit alone is not enough: the two excluded mask values get no cloud even if they
// contain it.
bool IsEdgeCell(int32_t mask) { return mask != FOG_EDGE_ALL && mask != FOG_EDGE_MASK_BITS && (mask & FOG_EDGE_CENTRE); }

// Set when this frame's drawing has already tried to load the missing
// hardware art, so missing files are looked for once a frame, not per cell.
bool gTriedArtThisFrame;

// (px, py) is the centre of the cloud. The parity of column + row alternates two angles, or two
// pictures in software, like a chessboard, so neighbouring clouds differ: cell (3, 4) is odd and
// takes angleA or workB.
void DrawCloud(int32_t column, int32_t row, int32_t px, int32_t py, float zoom) {
  const bool even = ((column + row) & 1) == 0;
  if (gHardware3D != 0) {
    if (!gFogArt.texture && !gTriedArtThisFrame) {
      gTriedArtThisFrame = true;
      LoadFogArt();
    }
    if (!gFogArt.texture) return;
    const float w = static_cast<float>(gFogArt.textureWidth) * zoom, h = static_cast<float>(gFogArt.textureHeight) * zoom;
    QueueRotatedScreenQuad(gFogArt.texture, static_cast<float>(px) - w * 0.5f, static_cast<float>(py) - h * 0.5f, w, h,
                           even ? gFogArt.angleB : gFogArt.angleA);
    return;
  }
  ImageRecord* art = even ? &gFogArt.workA : &gFogArt.workB;
  if (!art->pixels) return;
  // Software drawing uses the picture's own size; zoom is not applied here.
  BlitImageDarken(art, px - static_cast<int32_t>(art->width / 2), py - static_cast<int32_t>(art->height / 2));
}

void DrawOverView() {
  const TileMapView& v = gTileMapView;
  if (!v.drawn) return;
  // Cleared for each drawing of the view, so art that failed to load is tried again next time.
  gTriedArtThisFrame = false;
  SetClipRect(v.sx, v.sy, v.w, v.h);
  const int32_t cell = static_cast<int32_t>(32.0f * v.zoom);
  for (int32_t wy = v.firstY; wy < v.endY; wy += FOG_CELL_UNITS) {
    const int32_t top = TileMapScreenY(wy), bottom = TileMapScreenY(wy + FOG_CELL_UNITS);
    for (int32_t wx = v.firstX; wx < v.endX; wx += FOG_CELL_UNITS) {
      if (GetShownFogValue(wx, wy) != 0) continue;
      // Each cell reaches to where the next begins, so fractional zooms leave no seam.
      const int32_t left = TileMapScreenX(wx), right = TileMapScreenX(wx + FOG_CELL_UNITS);
      // The fill is cut to the clip rectangle here, and a cell wholly outside it ends with l >= r
      // or t >= b and is skipped.
      const int32_t l = std::max(left, gClipRect.left), t = std::max(top, gClipRect.top);
      const int32_t r = std::min(right, gClipRect.right), b = std::min(bottom, gClipRect.bottom);
      if (l < r && t < b) FillRectColour(l, t, r - l, b - t, UNSEEN_COLOUR);
    }
  }
  // Clouds need a second pass: they spread beyond their own cell, and a neighbour filled later
  // would paint over them.
  for (int32_t wy = v.firstY; wy < v.endY; wy += FOG_CELL_UNITS)
    for (int32_t wx = v.firstX; wx < v.endX; wx += FOG_CELL_UNITS) {
      const int32_t mask = GetFogEdgeMask(wx, wy);
      if (!IsEdgeCell(mask)) continue;
      float dx, dy;
      CloudOffset(mask, &dx, &dy);
      // At zoom 0.75 a cell is 24 pixels, so mask 0x9A moves the cloud 24 right and 12 down.
      const int32_t px = TileMapScreenX(wx) + static_cast<int32_t>(dx * static_cast<float>(cell));
      const int32_t py = TileMapScreenY(wy) + static_cast<int32_t>(dy * static_cast<float>(cell));
      DrawCloud(wx / FOG_CELL_UNITS, wy / FOG_CELL_UNITS, px, py, v.zoom);
    }
}

// Every unseen pixel of the rectangle turns grey.
void DrawOverMiniMap(int32_t x, int32_t y, int32_t w, int32_t h, int32_t worldX, int32_t worldY, float zoom) {
  // Written as a negated test so that a NaN zoom is refused as well as 0 and negative ones, before
  // the division below.
  if (!(zoom > 0.0f) || !gGreyTable) return;
  const RenderTarget& t = SyncRenderTarget();
  if (!t.pixels) return;
  const int32_t x0 = std::max(0, x), y0 = std::max(0, y);
  // The pitch counts pixels, not bytes, so it serves as the right-hand limit as well as the row
  // step.
  const int32_t x1 = std::min(t.pitch, x + std::max(0, w)), y1 = std::min(t.height, y + std::max(0, h));
  const float unitsPerPixel = 1.0f / zoom;
  for (int32_t py = y0; py < y1; ++py) {
    const int32_t wy = worldY + static_cast<int32_t>(static_cast<float>(py - y) * unitsPerPixel);
    uint16_t* row = t.pixels + static_cast<int64_t>(py) * t.pitch;
    for (int32_t px = x0; px < x1; ++px) {
      // At zoom 0.125 a pixel covers 8 world units: 20 pixels right of x, with worldX 0, is unit
      // 160, which is column 5.
      const int32_t wx = worldX + static_cast<int32_t>(static_cast<float>(px - x) * unitsPerPixel);
      if (wx < 0 || wy < 0) continue;
      const int64_t column = wx >> 5, line = wy >> 5;
      if (column >= gFogGridWidth || line >= gFogGridHeight) continue;
      // The grid has two entries per cell and the first is tested, 0 being unseen. Masking off the
      // top bit keeps the table index within 0 to 32767.
      if (gFogGrid[2 * (line * gFogGridWidth + column)] == 0) row[px] = gGreyTable[row[px] & 0x7FFF];
    }
  }
}

}  // namespace

void DrawFogOfWar(int32_t x, int32_t y, int32_t w, int32_t h, int32_t worldX, int32_t worldY, float zoom,
                  int32_t mode) {
  if (gMapWidth == 0 || gMapHeight == 0 || (gFogMode & FOG_DISPLAY) == 0) return;
  // The early return stands before the timer starts, so each start is matched by the stop below.
  StartTimer(12, "Fow Display");
  if (mode == FOG_DRAW_VIEW) DrawOverView();
  else if (mode == FOG_DRAW_MINI_MAP && gFogGrid && (gFogMode & FOG_ON)) DrawOverMiniMap(x, y, w, h, worldX, worldY, zoom);
  StopTimer(12);
}
