// The screen rectangles of the interface widgets drawn in a frame. A widget
// that is drawn registers its rectangle here, so that the map handlers of the
// next frame leave the mouse alone while it is over one.
//
// State: gHotRects / gHotRectCount. The mission frame adds the top menu's
// rectangles to what the previous frame's drawing left, lets the input
// handlers test that list, then clears the count (gHotRectCount = 0) before the
// interface is drawn again; the mission set-up clears it too.
#pragma once
#include <cstdint>

constexpr int32_t HOT_RECT_SLOTS = 16;

// Inclusive corners, as IsMouseInRect takes them.
struct HotRect {
  int32_t x0, y0, x1, y1;
};

extern HotRect gHotRects[HOT_RECT_SLOTS];
extern int32_t gHotRectCount;

// Appends the rectangle (x0, y0)-(x1, y1), corners inclusive. With 16 already
// registered it is dropped without a word: the map then reacts under that widget.
void AddUiHotRect(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// The 1-based index of the first registered rectangle the pointer lies in
// (the first registered wins where they overlap); 0 when none.
int32_t FindUiHotRectUnderMouse();
