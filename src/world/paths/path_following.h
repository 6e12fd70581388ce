// Path following and move start: a unit whose straight line is blocked plans
// a path and runs FollowPathBehaviour (handler 65), which steers it from
// waypoint to waypoint, waits for a deferred search when the path is not
// ready, re-plans when the way ahead closes, and hands back to the
// interrupted handler (savedHandler) once the goal is in sight.
#pragma once
#include <cstdint>

#include "world/unit_motion.h"

// 1 when a path was planned and FollowPathBehaviour installed (the handler
// before it kept in savedHandler); 0 when the unit may move straight (or
// cannot plan: in the air, an aircraft, side 3).
int32_t StartPathMove(int32_t obj, int32_t x, int32_t y);
// The common entry of the behaviours and the motion step: the result of the
// path search (first waypoint cell + 1) with the first waypoint in wx, wy,
// and pathState, pathWait set; 0 when no path is needed or possible. medium 2
// plans for a sea unit.
int32_t PlanPathForObject(int32_t obj, float x0, float y0, float x1, float y1, float* wx, float* wy, int32_t medium);
// 1 when the goal (possibly moved to ground the unit can stand on) can be
// used, 0 when not.
int32_t AdjustDestination(int32_t obj, int32_t x0, int32_t y0, int32_t* x1, int32_t* y1);
// 1 with a new first waypoint further along the object's cached path (the
// next cell when forced), else 0.
int32_t AdvanceObjectPath(int32_t obj, int32_t force);
// Behaviour handler 65.
int32_t FollowPathBehaviour(int32_t obj);
// PATHOK's second chance once the straight line is blocked: a path for the
// object to (x, y) can be planned.
bool VadaCanPlanPath(int32_t object, int32_t x, int32_t y);

// What path following asks of the units (units/motion/heading_control.cpp,
// units/combat/unit_turret.cpp, and the open-water search of the transports).
// The heading error, with the same normalisation and unwrapping.
int32_t GetHeadingError(int32_t obj);
// Turns the turret link (a type whose ROTATELINK is 256) toward the unit's
// desired heading (placeOnly 0) or its target point, 64 a call (128 against a
// target above altitude 10); 1 while turning.
int32_t RotateTurretToTarget(int32_t obj, int32_t placeOnly);
// The nearest open water from (x, y) into out: 1, or 0 (out unchanged). 32
// rays every 128 angle units, 24-unit steps out to 4096, each ray only nearer
// than the best hit so far; a hit is an ocean tile in both halves, a free pass
// cell and no object within 64. A ray ends at NOPASS ground unless
// gOpenWaterPassThrough is set (units/build/shore_searches.cpp).
int32_t FindNearestOpenWater(int32_t x, int32_t y, int32_t* outX, int32_t* outY);
// Set only by the script build-site search around its own open-water search.
extern int32_t gOpenWaterPassThrough;
