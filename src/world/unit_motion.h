// Unit motion as the tick and the order paths call it: the motion step
// (world/objects/object_motion.cpp), avoidance and the push apart (units/motion/unit_contact.h),
// steering toward a heading, flight altitude and the terrain ahead.
// Mid-air avoidance and the flight altitude are the flight manoeuvres'
// (units/air/flight_manoeuvres.cpp).
#pragma once
#include <cstdint>

#include "world/objects/object_motion.h"

// The link sub-objects follow the object and its passengers ride with it.
void UpdateLinkedObjects(int32_t obj);
// An aircraft about to collide with another at its altitude starts a veer
// away from it; 1 when it did.
int32_t AvoidMidAirCollision(int32_t obj);
void AvoidObstacle(int32_t obj);
// A ground unit standing within 3 x its width of another unit steps 8 units away.
void PushApartUnits(int32_t obj);
// Ground-unit mode of the terrain queries (off-map ground reads as NOPASS),
// on around the motion step of the objects MovesInGroundMode names.
void SetGroundUnitTerrainMode(int32_t on);
// True for an object whose motion step reads off-map ground as NOPASS: a
// counted land unit that is neither an aircraft nor a supply carrier, and a
// ship that stands on the map.
bool MovesInGroundMode(int32_t obj);
// The terrain class the unit's hull would meet from (x, y) along heading,
// reaching 1.2 times as far as the hull (units/motion/terrain_slope.cpp).
int32_t ProbeTerrainAhead(int32_t obj, int32_t heading, int32_t x, int32_t y);
// True when the straight line from the object to (x, y) meets no water, cliff
// or blocked ground (units/unit_services.cpp).
bool IsStraightLineClear(int32_t obj, int32_t x, int32_t y);
// The desired heading toward the point (units/motion/heading_control.cpp).
void SetDesiredHeadingToward(int32_t obj, int32_t x, int32_t y);
// One tick of turning toward the desired heading (units/motion/heading_control.cpp).
void TurnTowardDesiredHeading(int32_t obj);
// The type's move sound when the unit stands still on the ground; 1 when
// played (units/unit_states.cpp).
int32_t PlayMoveSound(int32_t obj);
// A flying object climbs (2 a call) or sinks (4) toward its cruise altitude;
// 0 for objects that do not fly here (on the ground, taking off, manoeuvring).
int32_t AdjustFlightAltitude(int32_t obj);
