// Aircraft rules the unit services and the landing request ask, answered
// from the runway table (units/air/runway_slots.cpp), and the take-off, waiting
// and landing behaviours (units/air/aircraft_runways.cpp).
#pragma once
#include <cstdint>

// The aircraft holds a runway slot of the base (a carrier's catapult).
bool HoldsRunwaySlot(int32_t aircraft, int32_t base);
// 1 when the aircraft may use the base's runway (a carrier's catapult, a pad)
// now, else 0; the first ask reserves it.
int32_t ReserveRunwaySlot(int32_t aircraft, int32_t base);

// Behaviour handlers; each answers 1 (LandAtBase: KillObject's answer when
// the aircraft came down in water).
int32_t PlaneWaiting(int32_t unit);  // 1 "Plane Waiting"
int32_t HeliWaiting(int32_t unit);   // 2 "Heli Waiting"
int32_t PlaneTakeOff(int32_t unit);  // 8 "Plane Take Off"
int32_t HeliTakeOff(int32_t unit);   // 9 "Heli Take Off"
int32_t LandAtBase(int32_t unit);    // 57/88 "Land at base"
