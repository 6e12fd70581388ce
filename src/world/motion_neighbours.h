// What the motion step asks of the unit layer: steering and speed, the slope
// under a unit, the contact search and the detour waypoint, radar scans,
// falling munitions, kills and animation rows. Declared here for the world;
// the bodies are the units' (units/motion/steering.cpp, units/motion/terrain_slope.cpp,
// units/motion/unit_contact.cpp, units/motion/obstacle_avoidance.cpp, units/air/radar_scan.cpp,
// units/unit_classes.cpp, units/combat/unit_effects.h).
#pragma once
#include <cstdint>

#include "world/mission_services.h"
#include "world/unit_queries.h"

// Slows a unit d (float) from its goal.
void SlowDownOnArrival(int32_t unit, float d);
// Speeds a unit toward its maximum speed, given the velocity the motion step
// is about to apply (scaled down when starting from standstill).
void AccelerateToMaxSpeed(int32_t unit, float* vx, float* vy);
// Pitches and banks a ground unit to the heights 48 units ahead and aside,
// and scales (vx, vy) by (127 + drop) / 127 on a slope.
void FollowTerrainSlope(int32_t unit, float* vx, float* vy);
// FindUnitContact for a moving ground unit that may collide, else 0.
int32_t CheckUnitCollision(int32_t unit);
// Puts the unit under FollowPathBehaviour toward (x, y) as a one-point path.
void SetDetourWaypoint(int32_t unit, int32_t x, int32_t y);
// Marks what the object sees: spotted flag and timer on each object of
// another side within its range (a square), the nearest airborne contact of a
// long-range detector, and a spotter's called-in strike. Answers 0.
int32_t RadarScan(int32_t obj);
// Every thrown munition (ARMOR class 44 running DropMunition) in the object
// grid cells met by the square 80 units around centre, other than source and
// centre, is flagged to go off with the explosion (OBJ_FLAG_FALLING_MUNITION).
void FlagFallingMunitionsNear(int32_t source, int32_t centre);
// A unit of the resource destroyed while on the side: a kill for the other
// side in the unit statistics (sides other than 1 and 2 are not counted).
void CountUnitDestroyed(int32_t resource, int32_t side);
// A falling object reaching the ground: its crater or splash, its sound and
// the "MultiPuff" where it struck.
void SpawnGroundHitEffect(int32_t obj);
// The animation rows of a unit standing still and of a moving one.
void StepIdleAnimationRows(int32_t obj);
void StepMovingAnimationRows(int32_t obj);
