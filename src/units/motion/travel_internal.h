// Shared by the travel behaviours (units/travel_*.cpp, attack_move.cpp).
#pragma once
#include <cstdint>

namespace travel {

bool IsPlane(int32_t unit);
bool IsHeli(int32_t unit);
bool IsGroundedUnit(int32_t unit);  // altitude below 1
// Arrival: handler to the program, default behaviour home, the task force
// spread for a leader on the ground; stops when asked.
void Arrive(int32_t unit, bool stop);
// Velocity speed along the heading, velocityZ 0.
void Cruise(int32_t unit);
void StopHorizontal(int32_t unit);
// (altitude / 10) x speed.
float DescentDistance(int32_t unit);
float DistanceTo(int32_t unit, float x, float y);
void AdjustAltitudeWhenOff(int32_t unit);
bool IsSeaUnit(int32_t unit);
// Dogfight choice and automatic engagement of a moving unit.
void EngageOnTheWay(int32_t unit);
// Airborne within the descent distance: the landing request and the patrol
// fallback of the plain travel step.
void ApproachFromTheAir(int32_t unit, float d);

}  // namespace travel
