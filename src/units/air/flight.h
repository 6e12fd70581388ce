// Flight manoeuvres as the travel behaviours call them, and their handlers
// (units/air/flight_manoeuvres.cpp). The break-away turn is the weapons'
// (units/combat/fire_behaviours.cpp); the landing request is
// units/air/landing_request.cpp's.
#pragma once
#include <cstdint>

// 1 when it started a manoeuvre or an evasion, else 0: a ground unit badly
// hurt or outgunned runs away (single player); a selected plane loops (F2),
// half-loops (F3) or drops a decoy (F4), once per key press; the computer's
// planes under fire sometimes do the same.
int32_t ChooseDogfightManoeuvre(int32_t unit);
// The landing request of an aircraft `distance` from its destination: picks
// the nearest place to land and reserves it, sets the approach points and the
// landing behaviour, and flies the last part of the descent. 0 when the
// chosen base's runway is not free now (the aircraft circles), else 1.
int32_t ReturnToNearestBase(int32_t aircraft, float distance);
// After an attack pass: the veer left or right.
void ChooseBreakAwayTurn(int32_t unit);

// Behaviour handlers.
int32_t Looping(int32_t unit);            // 31: a full vertical loop
int32_t LoopAndFollow(int32_t unit);      // 30: a half loop and half roll, ending on the opposite heading
int32_t RollAndFire(int32_t unit);        // 29/122: a roll, firing on the way in
int32_t PlaneVeerLeft(int32_t unit);      // 53/118
int32_t PlaneVeerRight(int32_t unit);     // 54/119
int32_t RunAway(int32_t unit);            // 52/120: from the pursuer in replacedBy
int32_t MoveAway(int32_t unit);           // 56/121: from the unit's own target
int32_t FlyBullet(int32_t unit);          // 112: the decoy, gone after 48 ticks
int32_t GlideToRestPoint(int32_t unit);   // 126: to the target point, then gone
int32_t CoastAlongHeading(int32_t unit);  // 137: a short coast, then the program goes on
