// Stand-ins until the owner of world/transports.h lands: plain answers.
#include "world/transports.h"
#include "world/objects.h"

void UnloadPassenger(int32_t obj) { gObjects[obj].carrier = 0; }

void LeaveAssignedTransport(int32_t obj) { gObjects[obj].assignedTransport = 0; }

void LeaveCarrier(int32_t obj) { gObjects[obj].carrier = 0; }

void RemovePassenger(int32_t) {}
