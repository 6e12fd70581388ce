// Deliveries of produced units and supply to their markers.
// Stand-ins until the owner lands (world/deliveries_standin.cpp); the counters
// they keep for tests are in world/world_links_standin.h.
#pragma once
#include <cstdint>

// Pending deliveries of side 1. Placeholder: gWorldLinks.pendingDeliveries.
int32_t CountPendingSide1Deliveries();
void ServiceDeliveries();

// Every pending delivery of the producer loses its item and its marker's
// pending bit (object removal). Placeholder: nothing.
void CancelProducerDeliveries(uint32_t producerId);
