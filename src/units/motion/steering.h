// Steering and speed: comparing angles, turning harder as a goal comes close,
// the velocity from the heading, slowing before a goal and accelerating from
// standstill. Angles have 4096 units per turn; speeds are units per tick.
#pragma once
#include <cstdint>

#include "world/motion_neighbours.h"  // declared there, answered here

// An angle brought into range: 4096 or more keeps its remainder, a negative
// v becomes 4096 - ((-v) mod 4096), so -4096 becomes 4096, not 0.
int32_t AngleIntoRange(int32_t angle);
// The signed shortest difference b - a, -2048..2048.
int32_t AngleDifference4096(int32_t a, int32_t b);
// Shifts *angle by 4096 to within 2048 of target (both brought into range
// first), stores it and answers target - *angle.
int32_t AlignAngleToTarget(int32_t* angle, int32_t target);
// Takes this tick's turn steps toward the desired heading for a unit d whole
// units from the point it steers to, and answers how many it took: on the
// ground within 2 x speed until aligned, else more steps the closer it is.
// A unit whose turn rate is 0 (it would never align) stops at once.
int32_t TurnStepsForDistance(int32_t unit, int32_t d);
// Velocity := speed along the placement heading.
void SetVelocityFromHeading(int32_t unit);
