// What the motion step asks of the unit layer: steering and speed, the slope
// under a unit, the contact search and the detour waypoint, radar scans,
// falling munitions, kills and animation rows. Declared here for the world;
// the bodies are the units' (units/steering.cpp, units/terrain_slope.cpp,
// units/unit_contact.cpp, units/obstacle_avoidance.cpp, units/radar_scan.cpp,
// units/unit_classes.cpp, units/unit_effects.h).
#pragma once
#include <cstdint>

void SlowDownOnArrival(int32_t unit, float d);
void AccelerateToMaxSpeed(int32_t unit, float* vx, float* vy);
void FollowTerrainSlope(int32_t unit, float* vx, float* vy);
int32_t CheckUnitCollision(int32_t unit);
void SetDetourWaypoint(int32_t unit, int32_t x, int32_t y);
int32_t RadarScan(int32_t obj);
void FlagFallingMunitionsNear(int32_t source, int32_t centre);
int32_t IsInfantry(int32_t obj);
// A unit run over or destroyed is counted for its side's statistics.
void CountUnitDestroyed(int32_t obj);
// The impact effect of an object that blows up on the ground.
void SpawnGroundHitEffect(int32_t obj);
// The animation rows of a unit standing still and of a moving one.
void StepIdleAnimationRows(int32_t obj);
void StepMovingAnimationRows(int32_t obj);
// The event code of a unit that moved, for the mission triggers.
int32_t CheckMissionTriggers(int32_t object, int32_t event);
