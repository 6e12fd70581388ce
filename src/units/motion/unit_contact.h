// Units running into each other: the contact search the motion step uses,
// the push that separates overlapping ground units, the single-player
// obstacle avoidance that sets a detour waypoint, the arrival test of
// travelling units, and the per-frame pose step of every object.
//
// The world calls these through its consumer headers (world/unit_motion.h,
// world/motion_neighbours.h); the bodies are here.
#pragma once
#include <cstdint>

#include "world/unit_motion.h"  // declared there, answered here
#include "world/motion_neighbours.h"  // declared there, answered here

// The unit this one is about to run into: contactObject (index + 1), left as
// it was when nothing is found; 0 for infantry.
int32_t FindUnitContact(int32_t unit);
// Single player: swerves a moving ground unit around the object ahead of it
// (a detour waypoint), or holds it while a higher slot passes; 1 when a
// detour was set or the unit must wait.
int32_t AvoidObstacleStep(int32_t unit);
// 1 when a travelling unit's move counts as done because its goal is taken.
int32_t IsArrivalBlocked(int32_t unit);
// Once per frame: every object's display pose moves toward its simulated pose.
void StepAllObjectMotion();
