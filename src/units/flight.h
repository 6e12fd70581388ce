// Flight manoeuvres as the travel behaviours call them. Stand-ins until their
// owner lands (units/flight_standin.cpp): no manoeuvre starts. The break-away
// turn is the weapons' (units/fire_behaviours.cpp); the landing request is
// units/landing_request.cpp's.
#pragma once
#include <cstdint>

// 1 when it started a manoeuvre or an evasion, else 0.
int32_t ChooseDogfightManoeuvre(int32_t unit);
// The landing request of an aircraft `distance` from its destination: picks
// the nearest place to land and reserves it, sets the approach points and the
// landing behaviour, and flies the last part of the descent. 0 when the
// chosen base's runway is not free now (the aircraft circles), else 1.
int32_t ReturnToNearestBase(int32_t aircraft, float distance);
// After an attack pass: the veer left or right.
void ChooseBreakAwayTurn(int32_t unit);
