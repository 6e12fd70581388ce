// Aircraft rules the unit services ask. Stand-ins until the take-off and
// landing code lands (units/aircraft_standin.cpp).
#pragma once
#include <cstdint>

// The aircraft holds a runway slot of the base (a carrier's catapult).
bool HoldsRunwaySlot(int32_t aircraft, int32_t base);
