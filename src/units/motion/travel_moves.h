// The behaviours that carry a unit to a point or to a target: the plain
// travel step, the two "to base" steps, "Go To Location", "stage to loc" and
// the attack move "Move To Target". They ask for a searched path only when
// the straight line is blocked (world/paths/path_following.h), steer with the
// heading control and leave the motion itself to the motion step.
#pragma once
#include <cstdint>

int32_t TravelToDestination(int32_t unit);  // handler 89
int32_t ToBase2(int32_t unit);              // 33 "to base 2", the move step of the move order
int32_t ToBase(int32_t unit);               // 32 "to base"
int32_t GoToLocation(int32_t unit);         // 13 "Go To Location"
int32_t StageToLocation(int32_t unit);      // 47 "stage to loc"
int32_t MoveToTarget(int32_t unit);         // 10 "Move To Target"

// The stand-off point range units short of (tx, ty) on the line from the
// unit at (ux, uy), in whole units with each division truncating toward zero;
// false (point untouched) when the distance d is not positive.
bool StandOffPoint(int32_t ux, int32_t uy, int32_t tx, int32_t ty, int32_t range, int32_t* sx, int32_t* sy);
