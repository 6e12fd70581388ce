// The interface's small gauges that the world drawing puts over objects: the
// build clocks and their cover (view/clock_gauges.h), the pulsing marker box
// and the unit status bar (view/status_bars.cpp: the health bar, stamping the
// z-mask while 3D is drawn). The marker box: view/marker_box.cpp.
//
// State: the marker box's phase and call count run for the program.
#pragma once
#include <cstdint>

#include "view/clock_gauges.h"

extern int32_t gMarkerPhase;   // 0..15
extern uint32_t gMarkerCalls;
// A w x h box centred on (x, y), tinted green for side 2 and red otherwise,
// with an inner box that grows over 8 steps and shrinks over 8 (the phase
// moves on every second call). Returns 1.
int32_t DrawPulsingMarkerBox(int32_t x, int32_t y, int32_t w, int32_t h, int32_t side);
void DrawUnitStatusBar(int32_t obj, int32_t x, int32_t y);
