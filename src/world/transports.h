// Passengers and transports: leaving a carrier or an assigned transport.
// The units answer (units/transports.cpp, units/unloading.cpp).
#pragma once
#include <cstdint>

void UnloadPassenger(int32_t obj);
void LeaveAssignedTransport(int32_t obj);
void LeaveCarrier(int32_t obj);

// Takes the passenger out of its carrier's list (units/passengers.cpp).
void RemovePassenger(int32_t obj);
