// Deliveries of produced units and supply to their markers.
// Stand-ins until the owner lands (world/deliveries_standin.cpp); the counters
// they keep for tests are in world/world_links_standin.h.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t DELIVERY_SLOTS = 1024;
constexpr int32_t DELIVERY_PACKAGE_FLAG = 0x8000;

// One unit or package on its way from a producer; saved whole, so laid out
// byte for byte. A record whose item is 0 is free.
struct DeliveryRecord {
  int32_t item;          // +0 resource index, or package index | 0x8000; 0 free
  uint32_t producerId;   // +4 UniqueId of the producer
  int32_t side;          // +8 the producer's side
  int32_t arrivalX;      // +12
  int32_t arrivalY;      // +16
  uint32_t producerKey;  // +20 the producer's UniqueId again: the field lookups compare
  int32_t cost;          // +24 supply paid
  int32_t delay;         // +28 ticks this delivery takes on its own
  int32_t remaining;     // +32 ticks until arrival
  int32_t startAfter;    // +36
  int32_t total;         // +40
  int32_t reserved44[3];
  uint32_t carrierId;    // +56 UniqueId of the carrier the unit arrives inside (modes 2, 3), else 0
  int32_t mode;          // +60 arrival mode
  int32_t carrierSlot;   // +64 -1 none
  int32_t marker;        // +68 production marker of the interface, 0 none
};
static_assert(sizeof(DeliveryRecord) == 72);
static_assert(offsetof(DeliveryRecord, producerKey) == 20);
static_assert(offsetof(DeliveryRecord, carrierId) == 56);
static_assert(offsetof(DeliveryRecord, marker) == 68);

// Cleared by ClearDeliveries at mission start (world/delivery_table.cpp).
extern DeliveryRecord gDeliveries[DELIVERY_SLOTS];
void ClearDeliveries();

// Orders the item (a resource, or a package | 0x8000) from the producer for
// cost, arriving by mode (0 from the map edge, 1 at the rally offset, 2 and 3
// inside the producer, 4 at the rally offset on water); 1 when ordered.
// Placeholder: records the call in gWorldLinks and answers 1.
int32_t OrderUnitDelivery(int32_t producer, int32_t item, int32_t cost, int32_t mode);

// Pending deliveries of side 1. Placeholder: gWorldLinks.pendingDeliveries.
int32_t CountPendingSide1Deliveries();
void ServiceDeliveries();

// Every pending delivery of the producer loses its item and its marker's
// pending bit (object removal). Placeholder: nothing.
void CancelProducerDeliveries(uint32_t producerId);
