// Passengers and transports: leaving a carrier or an assigned transport.
// Stand-ins until the owner lands (world/transports_standin.cpp); the counters
// they keep for tests are in world/world_links_standin.h.
#pragma once
#include <cstdint>

void UnloadPassenger(int32_t obj);
void LeaveAssignedTransport(int32_t obj);
void LeaveCarrier(int32_t obj);

void RemovePassenger(int32_t obj);
