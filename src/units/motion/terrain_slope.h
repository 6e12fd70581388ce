// The ground under and ahead of a moving unit: tilting a ground unit to the
// slope under it (and speeding it downhill, slowing it uphill), and sweeping
// the ground in front of its hull for terrain its type cannot cross.
#pragma once
#include <cstdint>

#include "world/motion_neighbours.h"  // declared there, answered here
#include "world/unit_motion.h"  // declared there, answered here

// Slopes steeper than this (height units over 48 world units) are steps: the
// unit stays level and keeps its speed.
constexpr int32_t SLOPE_STEP = 48;

// The terrain class the hull would meet going from (x, y) along heading: the
// first with a terrain factor of 0 or less for the unit's type, else the last
// class the sweep saw (a class, not a pass flag).
int32_t ProbeHullTerrain(int32_t unit, int32_t heading, int32_t x, int32_t y);
