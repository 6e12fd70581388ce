// Straight-line terrain tests: can a unit move straight from one point to
// another over the ground, judged without the pass grid? Each samples the
// terrain along the segment and answers 1 for blocked, 0 for open; points are
// truncated to whole world units.
#pragma once
#include <cstdint>

// By pass class: a water start needs water all the way and at the end, a land
// start is stopped by water, cliff or blocked ground. Sampled every 2 units up
// to 128 units, every 8 units (both tile types) beyond.
int32_t IsDirectLineBlocked(float x0, float y0, float x1, float y1);
// By the object's own terrain factors (0.05 or less blocks): three probes and
// a walk in steps of its footprint length; a unit standing on bad ground may
// drive out over more of it until it first reaches better ground.
int32_t IsRouteBlockedForUnit(int32_t obj, float x0, float y0, float x1, float y1);
// Every world unit from start to end inclusive by the object's terrain factors;
// never blocked above altitude 10. The second argument is not used.
int32_t IsLineBlockedForUnit(int32_t obj, int32_t extra, float x0, float y0, float x1, float y1);
// Segments of 32 units or more: any point 1 .. length - 1 units along on
// PASSABLE, NOPASS, OCEAN, RIVER or STREAM blocks.
int32_t IsLineBlockedByWaterOrNoPass(float x0, float y0, float x1, float y1);
