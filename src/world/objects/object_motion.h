// The motion step of every dynamic object that is not carried: after its
// behaviour handlers have set heading and velocity, MoveObject slows turning
// units, scales ground movement by the terrain under the unit and the slope,
// refuses moves into ground its type cannot cross (planning a path or
// searching a sidestep instead), runs over infantry, and keeps the object's
// bounds and light with it. The link sub-objects then follow their parent
// and the passengers their carrier.
//
// Table: gPreviousDrawAltitude holds each slot's drawing altitude of the last
// frame (written by the per-frame pose step, read by the air trails); for the
// program, never cleared.
#pragma once
#include <cstdint>

#include "objects.h"

extern int32_t gPreviousDrawAltitude[OBJECT_SLOTS];

// One motion step; always 1 (an object that blows up on impassable ground
// is killed and answers 1 too).
int32_t MoveObject(int32_t obj);
// Rotors spin, other links take the parent's heading, links run their handler.
void UpdateLinkSubObjects(int32_t obj);
// Every passenger riding in obj takes its place, side and heading.
void CarryPassengers(int32_t obj);
