// Deliveries of produced units and supply to their markers.
// Stand-ins until the owner lands (world/deliveries_standin.cpp); the counters
// they keep for tests are in world/world_links_standin.h.
#pragma once
#include <cstdint>

// Pending deliveries of side 1. Placeholder: gWorldLinks.pendingDeliveries.
int32_t CountPendingSide1Deliveries();
void ServiceDeliveries();
