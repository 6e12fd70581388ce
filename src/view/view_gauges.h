// The interface's small gauges that the world drawing puts over objects: the
// build clocks and their cover (view/clock_gauges.h), the pulsing marker box
// and the unit status bar (view/status_bars.cpp: the health bar, stamping the
// z-mask while 3D is drawn). The marker box is a stand-in until its owner
// lands (view/view_gauges_standin.cpp; its counters: view/view_gauges_standin.h).
#pragma once
#include <cstdint>

#include "view/clock_gauges.h"

void DrawPulsingMarkerBox(int32_t x, int32_t y, int32_t w, int32_t h, int32_t state);
void DrawUnitStatusBar(int32_t obj, int32_t x, int32_t y);
