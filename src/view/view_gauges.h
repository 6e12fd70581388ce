// The interface's small gauges that the world drawing puts over objects: the
// build clocks and their cover, the pulsing marker box and the unit status bar.
// The interface draws them (it lives above the drawing); declared here for the
// drawing. Stand-ins until the interface's owner lands
// (view/view_gauges_standin.cpp; its counters: view/view_gauges_standin.h).
#pragma once
#include <cstdint>

// Clock frame 0..15 at (x, y), the progress clock over a pending site.
void DrawClockFrame(int32_t frame, int32_t x, int32_t y, float zoom);
// The build clock over a building under construction.
void DrawClockFrameAlt(int32_t frame, int32_t x, int32_t y, float zoom);
// The clock's cover over a loaded carrier.
void DrawClockCover(int32_t frame, int32_t x, int32_t y, float zoom);
void DrawPulsingMarkerBox(int32_t x, int32_t y, int32_t w, int32_t h, int32_t state);
void DrawUnitStatusBar(int32_t obj, int32_t x, int32_t y);
