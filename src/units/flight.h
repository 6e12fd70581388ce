// Flight manoeuvres as the travel behaviours call them. Stand-ins until their
// owner lands (units/flight_standin.cpp): no manoeuvre starts and every landing
// request is granted. The break-away turn is the weapons' (units/fire_behaviours.cpp).
#pragma once
#include <cstdint>

// 1 when it started a manoeuvre or an evasion, else 0.
int32_t ChooseDogfightManoeuvre(int32_t unit);
// Asks to land at the nearest base; 0 when its runway is not free now.
int32_t ReturnToNearestBase(int32_t aircraft, float distance);
// After an attack pass: the veer left or right.
void ChooseBreakAwayTurn(int32_t unit);
