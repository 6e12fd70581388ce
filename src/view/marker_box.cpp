/*
 * Tints a box and, over it, a centred one that grows and shrinks with gMarkerPhase. The phase is
 * shared by all callers and advances on every second call, so a full pulse takes 32 calls.
 */
#include "view/view_gauges.h"

#include "platform/graphics/blitters.h"

int32_t gMarkerPhase = 0;
uint32_t gMarkerCalls = 0;

namespace {

void TintCentred(int32_t x, int32_t y, int32_t w, int32_t h, int32_t dr, int32_t dg, int32_t db) {
  if (w < 2 || h < 2) return;
  AdjustRectRGBClipped(x - w / 2, y - h / 2, w, h, dr, dg, db);
}

}  // namespace

int32_t DrawPulsingMarkerBox(int32_t x, int32_t y, int32_t w, int32_t h, int32_t side) {
  int32_t dr = 3, dg = -6, db = -6;
  if (side == 2) dr = -4, dg = -2, db = -4;
  if (gMarkerPhase < 0 || gMarkerPhase > 15) gMarkerPhase = 0;
  const int32_t p = gMarkerPhase;
  if (p < 8) {
    AdjustRectRGBClipped(x - w / 2, y - h / 2, w, h, dr, dg, db);
    TintCentred(x, y, w / 8 * p, h / 8 * p, dr, dg, db);
  } else {
    // Phase 8 gives eight eighths and phase 15 one, so the inner box shrinks again.
    TintCentred(x, y, w / 8 * (16 - p), h / 8 * (16 - p), dr, dg, db);
    AdjustRectRGBClipped(x - w / 2, y - h / 2, w, h, dr, dg, db);
  }
  if (++gMarkerCalls % 2 == 0) gMarkerPhase = (gMarkerPhase + 1) & 15;
  return 1;
}
