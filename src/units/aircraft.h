// Aircraft rules the unit services and the landing request ask. Stand-ins
// until the take-off and landing code lands (units/aircraft_standin.cpp).
#pragma once
#include <cstdint>

// The aircraft holds a runway slot of the base (a carrier's catapult).
bool HoldsRunwaySlot(int32_t aircraft, int32_t base);
// 1 when the aircraft may use the base's runway (a carrier's catapult, a pad)
// now, else 0; the first ask reserves it.
int32_t ReserveRunwaySlot(int32_t aircraft, int32_t base);
