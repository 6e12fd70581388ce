// Spatial services of the units: what stands near a point (walking the
// 160-unit cells of the object grid), the footprint rectangle of an object,
// the ground height under it, armed charges around a dropped munition, and
// the place where an aircraft may land.
//
// The grid walk visits every cell the square from (x - r, y - r) to
// (x + r, y + r) meets inside the map (units/motion/grid_walk.h); lodgments
// drawn with a glow overlay are ignored by every query here. Distances are
// int(sqrt(dx^2 + dy^2)) on truncated differences.
//
// State: gBlockingObject is the hit of the last IsPointBlocked (program).
#pragma once
#include <cstdint>

#include "world/unit_queries.h"  // declared there, answered here

extern int32_t gBlockingObject;
// The landing-on-carrier game option (0 off): aircraft with an assigned
// carrier land on it. The options screen has no switch for it yet.
extern int32_t gLandOnCarriers;

// The first object within radius (r widened by 160 for the walk) that stands
// still on the ground or on a deck; 0 for none (and for slot 0).
int32_t FindStationaryObjectNear(int32_t x, int32_t y, int32_t radius, int32_t except);
// A dropped munition arms every dropped munition within 80 around it.
void ChainNearbyMunitions(int32_t munition, int32_t except);
// The footprint rectangle (min x, min y, max x, max y) into out; also eases
// groundHeight for 3D ground models.
void ComputeObjectBoundsInto(int32_t obj, float out[4]);
// A copy of the stored bounds.
void GetUnitBounds(int32_t obj, float out[4]);
// Refreshes groundHeight (0 for aircraft and 2D objects, else the map height
// at the truncated position) and answers it.
int32_t UpdateGroundHeight(int32_t obj);
// Where an aircraft may land near (x, y): 0 nowhere, 1 right there, or the
// index of an object to land on (callers test "> 1").
int32_t FindLandingPlace(int32_t aircraft, int32_t x, int32_t y, int32_t radius);
