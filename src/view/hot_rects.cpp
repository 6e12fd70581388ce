/*
 * Keeps the interface rectangles in a fixed array, where a search in order of registration finds
 * the one under the pointer.
 */
#include "view/hot_rects.h"

#include "platform/input.h"

HotRect gHotRects[HOT_RECT_SLOTS];
int32_t gHotRectCount = 0;

void AddUiHotRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  // A negative count would write before the array.
  if (gHotRectCount < 0) gHotRectCount = 0;
  if (gHotRectCount >= HOT_RECT_SLOTS) return;
  gHotRects[gHotRectCount++] = HotRect{x0, y0, x1, y1};
}

int32_t FindUiHotRectUnderMouse() {
  const int32_t n = gHotRectCount < HOT_RECT_SLOTS ? gHotRectCount : HOT_RECT_SLOTS;
  for (int32_t i = 0; i < n; ++i) {
    const HotRect& r = gHotRects[i];
    if (IsMouseInRect(r.x0, r.y0, r.x1, r.y1)) return i + 1;
  }
  return 0;
}
