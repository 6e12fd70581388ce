// The behaviours of transports and their passengers (units/transports.cpp);
// leaving a ground transport and the place beside it a unit comes home to
// (units/unloading.cpp). The passenger list itself is units/passengers.cpp's.
#pragma once
#include <cstdint>

#include "world/transports.h"  // UnloadPassenger, LeaveAssignedTransport, LeaveCarrier: answered here

// The nearest open ocean a unit can leave a sea base for, searched along 32
// rays from (x, y): 1 with the point 48 units out from the water's edge in
// out, 0 (out unchanged) when no ray meets open ocean.
int32_t FindShoreExitPoint(int32_t x, int32_t y, int32_t* outX, int32_t* outY);

// Behaviour handlers; each answers 1 (a paratrooper lost in water: KillObject's answer).
int32_t TravelToPickup(int32_t unit);     // 42/90 "travel to pickup"
int32_t WaitToPickup(int32_t unit);       // 27/91 "Wait To Pickup"
int32_t PickupTarget(int32_t unit);       // 41/84 "pickup target"
int32_t TravelTrans(int32_t unit);        // 26/87 "Travel Trans"
int32_t MoveWithParent(int32_t unit);     // 36/94 "move prnt"
int32_t MoveFromParent(int32_t unit);     // 46 "move frm prnt"
int32_t AirDropPassengers(int32_t unit);  // 62, the parachute drop
int32_t ResetToParent(int32_t unit);      // 34/95 "Reset to prnt"
int32_t BoardHomeBase(int32_t unit);      // 61
