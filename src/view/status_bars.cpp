/*
 * Draws two-picture gauge bars into the render target: the first columns come from a full picture,
 * the rest from an empty one. LoadStatusImages must fill the shared picture records before a bar
 * can appear. A draw call turns an object's damage or morale into a column count, then
 * DrawStatusBar clips it and CopyColumns copies the rows. Bars over units also mark the z-mask,
 * inside the bracket that DrawUnitStatusBar opens; the panel's bars leave the z-mask alone.
 */
#include "view/status_bars.h"

#include <algorithm>
#include <cstring>

#include "world/objects/resource_record.h"
#include "platform/text/fonts.h"
#include "platform/memory.h"
#include "platform/graphics/render_target.h"
#include "platform/graphics/targa.h"
#include "render/z_mask.h"
#include "view/view_gauges.h"
#include "world/objects/objects.h"
#include "world/objects/resource_store.h"

ImageRecord gStatusImages[STATUS_IMAGES];

namespace {

// The order must match StatusImage, because one index picks both the file and its record.
constexpr const char* kStatusFiles[STATUS_IMAGES] = {
    "data\\tgas\\statim1.tga",  "data\\tgas\\statim2.tga",  "data\\tgas\\statim5.tga",  "data\\tgas\\statim6.tga",
    "data\\tgas\\supgage.tga",  "data\\tgas\\supgager.tga", "data\\tgas\\airgage.tga",  "data\\tgas\\airgager.tga",
    "data\\tgas\\arrown.tga",   "data\\tgas\\arrowne.tga",  "data\\tgas\\arrowe.tga",   "data\\tgas\\arrowse.tga",
    "data\\tgas\\arrows.tga",   "data\\tgas\\arrowsw.tga",  "data\\tgas\\arroww.tga",   "data\\tgas\\arrownw.tga",
};

// On a target 640 pixels wide the last x accepted for a bar is 619.
constexpr int32_t EDGE_MARGIN_X = 20, EDGE_MARGIN_Y = 16;
constexpr int32_t MORALE_ROW = 12;
constexpr int32_t MORALE_STEPS = 8;

// Resetting the record makes a second call harmless and lets Width report 0 for the picture.
void Free(ImageRecord* image) {
  if (image->pixels) FreeMemory(image->pixels);
  *image = ImageRecord{};
}

int32_t Width(const ImageRecord& image) { return image.pixels ? static_cast<int32_t>(image.width) : 0; }

// The interface value into the z-mask under n x rows pixels at (x, y), inside
// an open bracket (the cursor is null otherwise, or without hardware 3D).
void StampInterface(const RenderTarget& t, int32_t x, int32_t y, int32_t n, int32_t rows) {
  if (gZMaskRow == nullptr) return;
  const int32_t w = std::min(t.pitch, std::min(gZMaskPitch, gZMaskWidth));
  const int32_t h = std::min(t.height, gZMaskHeight);
  // The z-mask can be smaller than the target, so the box is cut again here. A count that falls to
  // zero or below writes nothing.
  if (x + n > w) n = w - x;
  if (y + rows > h) rows = h - y;
  for (int32_t r = 0; r < rows; ++r)
    std::fill_n(gZMaskRow + static_cast<size_t>(y + r) * gZMaskPitch + x, n, ZMASK_INTERFACE);
}

// Columns [c0, c1) of the picture's rows to (x, y), rows past the target left out.
void CopyColumns(const RenderTarget& t, const ImageRecord& image, int32_t c0, int32_t c1, int32_t x, int32_t y,
                 bool stamp) {
  if (!image.pixels) return;
  if (c1 > Width(image)) c1 = Width(image);
  // Only the right side is cut; x and y must not be negative, which DrawStatusBar has checked.
  // With a pitch of 640 and x at 620, at most 20 columns are copied.
  if (x + (c1 - c0) > t.pitch) c1 = c0 + (t.pitch - x);
  const int32_t n = c1 - c0;
  if (n <= 0) return;
  int32_t rows = static_cast<int32_t>(image.height);
  if (y + rows > t.height) rows = t.height - y;
  for (int32_t r = 0; r < rows; ++r)
    std::memcpy(t.pixels + static_cast<size_t>(y + r) * t.pitch + x, image.pixels + static_cast<size_t>(r) * image.width + c0,
                static_cast<size_t>(n) * sizeof(uint16_t));
  if (stamp) StampInterface(t, x, y, n, rows);
}

// Dynamic units carry a morale bar; supply carriers, barriers and marked
// buildings only set the panel's font.
bool SetsMoraleFont(const ResourceRecord& r, int32_t obj) {
  switch (r.type) {
    case 1: case 2: case 3: case 4: case 13: case 24: return true;
    case 5: return gPlacements[obj].state == 4;
    default: return false;
  }
}

}  // namespace

void LoadStatusImages() {
  for (int32_t i = 0; i < STATUS_IMAGES; ++i) {
    // Freeing first lets a repeated load replace the pictures without leaking the old pixels.
    Free(&gStatusImages[i]);
    if (TargaFileExists(kStatusFiles[i])) LoadTarga(kStatusFiles[i], &gStatusImages[i]);
  }
}

void FreeStatusImages() {
  for (ImageRecord& image : gStatusImages) Free(&image);
}

// The points lost are stages x perStage + extra, and what remains is scaled to W. With maximum
// 100, 2 stages of 20, 10 extra and W 50, 50 points are lost and the result is 25. An undamaged
// object gives 50, which is cut to 49, so one column of the empty picture still shows.
int32_t HealthBarFill(int32_t maximum, int32_t stages, int32_t perStage, int32_t extra, int32_t W) {
  if (W <= 0) return 0;
  const uint32_t lost = static_cast<uint32_t>(stages) * static_cast<uint32_t>(perStage) + static_cast<uint32_t>(extra);
  const uint32_t w = static_cast<uint32_t>(W);
  uint32_t f;
  if (maximum > 0) {
    const uint32_t m = static_cast<uint32_t>(maximum);
    f = (m - lost) * w / m;
  } else {
    f = (0u - lost) * w;
  }
  // Unsigned on purpose: a negative remainder wraps high and also gives W - 1.
  return f > w - 1 ? W - 1 : static_cast<int32_t>(f);
}

// Morale 4 with W 50 gives 25; morale 8 gives 50 and is cut to 49.
int32_t MoraleBarFill(int32_t morale, int32_t W) {
  if (W <= 0) return 0;
  int32_t f = morale * W / MORALE_STEPS;
  if (f > W - 1) f = W - 1;
  // A morale below 0 from a save would read the empty picture left of its
  // first column; it shows an empty bar instead.
  return f < 0 ? 0 : f;
}

void DrawStatusBar(ImageRecord* full, ImageRecord* empty, int32_t x, int32_t y, int32_t f, bool stamp) {
  const RenderTarget& t = SyncRenderTarget();
  if (t.pixels == nullptr || x < 0 || x >= t.pitch - EDGE_MARGIN_X || y < 0 || y >= t.height - EDGE_MARGIN_Y) return;
  const int32_t W = Width(*full);
  if (W == 0) return;
  if (f < 0) f = 0;
  if (f > W) f = W;
  bool withEmpty = true;
  if (x + f > t.pitch) {
    f = t.pitch - x;
    withEmpty = false;
  }
  CopyColumns(t, *full, 0, f, x, y, stamp);
  // The empty part starts at column f of its own picture, so both pictures must share one layout.
  // A null `empty` leaves these columns untouched.
  if (withEmpty && empty) CopyColumns(t, *empty, f, W, x + f, y, stamp);
}

void DrawUnitStatusBar(int32_t obj, int32_t x, int32_t y) {
  if (obj < 0 || obj >= OBJECT_SLOTS) return;
  const ObjectRecord& o = gObjects[obj];
  ImageRecord* full = &gStatusImages[STATUS_HEALTH_FULL];
  const int32_t f = HealthBarFill(o.totalHitPoints, o.damageStage, o.pointsPerStage, o.damagePoints, Width(*full));
  BeginZMaskDrawing();
  DrawStatusBar(full, &gStatusImages[STATUS_HEALTH_EMPTY], x, y, f, true);
  EndZMaskDrawing();
}

void DrawPanelStatusBars(int32_t obj, int32_t x, int32_t y) {
  if (obj < 0 || obj >= OBJECT_SLOTS) return;
  const ObjectRecord& o = gObjects[obj];
  ImageRecord* full = &gStatusImages[STATUS_HEALTH_FULL];
  const int32_t W = Width(*full);
  DrawStatusBar(full, &gStatusImages[STATUS_HEALTH_EMPTY], x, y,
                HealthBarFill(o.totalHitPoints, o.damageStage, o.pointsPerStage, o.damagePoints, W), false);
  // Objects below gLodgmentCount end here with the health bar alone, as do those whose resource
  // index would read outside gResources.
  if (obj < gLodgmentCount || o.resourceIndex < 0 || o.resourceIndex >= RESOURCE_SLOTS) return;
  const ResourceRecord& r = gResources[o.resourceIndex];
  if (!SetsMoraleFont(r, obj)) return;
  // These font settings outlast the call, and types 13, 24 and 5 get them without a morale bar.
  SetFont(0, 240, 240, 240);
  SetTextShading(1);
  SetTextShadow(1, 1, 1);
  if (r.type == 13 || r.type == 24 || r.type == 5) return;
  // The morale bar keeps the health bar's size.
  ImageRecord moraleFull = gStatusImages[STATUS_MORALE_FULL];
  if (!moraleFull.pixels) return;
  if (static_cast<int32_t>(moraleFull.width) > W) moraleFull.width = static_cast<uint32_t>(W);
  DrawStatusBar(&moraleFull, &gStatusImages[STATUS_MORALE_EMPTY], x, y + MORALE_ROW, MoraleBarFill(o.morale, W), false);
}
