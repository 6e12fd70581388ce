// Stand-in: the pulsing marker box is not built; its calls are counted.
#include "view/view_gauges.h"
#include "view/view_gauges_standin.h"

ViewGaugeCalls gViewGaugeCalls;

namespace {
void Note(int32_t* counter, int32_t x, int32_t y) {
  ++*counter;
  gViewGaugeCalls.lastX = x;
  gViewGaugeCalls.lastY = y;
}
}  // namespace

void DrawPulsingMarkerBox(int32_t x, int32_t y, int32_t, int32_t, int32_t) { Note(&gViewGaugeCalls.markerBoxes, x, y); }
