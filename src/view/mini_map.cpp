/*
 * Renders the map into a small picture and holds the arithmetic for the mini-map's zoom slider and
 * window position. MiniMapSizeFor gives the scale and sides that RenderMiniMapImage draws with, by
 * pointing the render target at the picture for a while.
 */
#include "view/mini_map.h"

#include <cstring>

#include "platform/memory.h"
#include "platform/graphics/render_target.h"
#include "view/object_passes.h"
#include "view/tile_map.h"
#include "world/fog.h"
#include "world/map/map_store.h"

ImageRecord gMiniMapImage;
int32_t gMiniMapX = 10, gMiniMapY = -1;
int32_t gMiniMapShown = 1;
int32_t gMiniMapPlace = 0;
int32_t gMiniMapDragging = 0;
int32_t gMiniMapDragX = 0, gMiniMapDragY = 0;
int32_t gZoomValue = ZOOM_SLIDER_END;

MiniMapSize MiniMapSizeFor(uint32_t mapCells, uint32_t mapRows) {
  const uint32_t larger = mapCells > mapRows ? mapCells : mapRows;
  if (mapCells == 0 || mapRows == 0) return {0.0f, 0, 0};
  // The larger side becomes 128 pixels: for 64 by 32 cells the scale is 128 / 20480 = 0.00625,
  // giving 128 by 64 before the limits.
  const float s = 128.0f / (320.0f * static_cast<float>(larger));
  auto side = [s](uint32_t cells) {
    const int32_t v = static_cast<int32_t>(static_cast<float>(cells) * 320.0f * s);
    return v < 1 ? 1 : (v > MINI_MAP_SIZE ? MINI_MAP_SIZE : v);
  };
  return {s, side(mapCells), side(mapRows)};
}

void RenderMiniMapImage(const MiniMapSize& size) {
  FreeMiniMap();
  if (size.w <= 0 || size.h <= 0) return;
  const int32_t fog = gFogMode;
  // Fog tests on gFogMode read 0 while the picture is drawn; the old mode returns at the end.
  gFogMode = 0;
  gMiniMapImage.pixels = static_cast<uint16_t*>(AllocateZeroedMemory(MINI_MAP_BLOCK_BYTES));
  gMiniMapImage.width = static_cast<uint32_t>(size.w);
  gMiniMapImage.height = static_cast<uint32_t>(size.h);
  // The target must be saved before its fields are redirected, or the restore would bring back the
  // picture.
  SaveRenderTarget();
  // Rows of w pixels: the picture is blitted as a w-wide image.
  gRenderTarget.pixels = gMiniMapImage.pixels;
  gRenderTarget.pitch = size.w;
  gRenderTarget.height = size.h;
  SetClipRect(0, 0, size.w, size.h);
  DrawTileMapScaled(0, 0, 0, 0, size.w, size.h, size.scale);
  DrawLodgmentOverlays(0, 0, size.w, size.h, 0, 0, size.scale);
  RestoreRenderTarget();
  const RenderTarget& t = SyncRenderTarget();
  // The clip rectangle still has the picture's size here, so it is widened to the whole target.
  SetClipRect(0, 0, t.pitch, t.height);
  gFogMode = fog;
}

void FreeMiniMap() {
  if (gMiniMapImage.pixels) FreeMemory(gMiniMapImage.pixels);
  gMiniMapImage = ImageRecord{};
}

void ResetMiniMapZoom(float* zoom) {
  *zoom = 1.0f;
  gZoomValue = ZOOM_SLIDER_END;
}

// Rounds down to 1/32: 0.7 becomes 22 / 32 = 0.6875, at which 32 world units are exactly 22
// pixels.
void SnapZoomToStep(float* zoom) { *zoom = static_cast<float>(static_cast<int32_t>(*zoom * 32.0f)) / 32.0f; }

void SetMiniMapPosition(int32_t x, int32_t y) {
  gMiniMapX = x;
  gMiniMapY = y;
}

float ZoomForSlider(int32_t value) {
  if (value < 54) return 1.0f - static_cast<float>(ZOOM_SLIDER_END - value) * 0.0095f;
  return 1.0f;
}

int32_t SliderAfterWheel(int32_t value, int32_t wheel) {
  // A wheel value of 120 moves the slider by 5; -120 at 3 gives -2, held at 0.
  int32_t v = static_cast<int32_t>(static_cast<float>(wheel) / 120.0f * 5.0f + static_cast<float>(value));
  return v < 0 ? 0 : (v > ZOOM_SLIDER_END ? ZOOM_SLIDER_END : v);
}

void ClampMiniMapWindow(int32_t* x, int32_t* y, int32_t w, int32_t h, int32_t width, int32_t height) {
  if (*x > width - w - MINI_MAP_EDGE) *x = width - w - MINI_MAP_EDGE;
  if (*y > height - h - MINI_MAP_EDGE) *y = height - h - MINI_MAP_EDGE;
  // The near edges are tested last, so they win when the window is too large to fit.
  if (*x < MINI_MAP_EDGE) *x = MINI_MAP_EDGE;
  if (*y < MINI_MAP_EDGE) *y = MINI_MAP_EDGE;
}
