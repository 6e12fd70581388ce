// The ground under and ahead of a moving unit: tilting a ground unit to the
// slope under it (and speeding it downhill, slowing it uphill), and sweeping
// the ground in front of its hull for terrain its type cannot cross.
#pragma once
#include <cstdint>

// Slopes steeper than this (height units over 48 world units) are steps: the
// unit stays level and keeps its speed.
constexpr int32_t SLOPE_STEP = 48;

// Pitches and banks a ground unit to the heights 48 units ahead and aside,
// and scales (vx, vy) by (127 + drop) / 127 on a slope.
void FollowTerrainSlope(int32_t unit, float* vx, float* vy);
// The terrain class the hull would meet going from (x, y) along heading: the
// first with a terrain factor of 0 or less for the unit's type, else the last
// class the sweep saw (a class, not a pass flag).
int32_t ProbeHullTerrain(int32_t unit, int32_t heading, int32_t x, int32_t y);
// The same sweep reaching and spreading 1.2 times as far.
int32_t ProbeTerrainAhead(int32_t unit, int32_t heading, int32_t x, int32_t y);
