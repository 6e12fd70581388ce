// Deliveries of produced units and packages: ordered at a producer, counted
// down by the tick, made at their arrival point. The table is the world's
// (world/delivery_table.cpp); the services are the units' (units/build/deliveries.cpp).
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
// inside the producer, 4 at the rally offset on water); the side pays the
// cost. 1 when ordered; 0 for a full table or a full carrier (modes 2 and 3
// refuse when its carrier deliveries plus passengers reach 7 or 8).
int32_t OrderUnitDelivery(int32_t producer, int32_t item, int32_t cost, int32_t mode);
// The ticks a delivery of that cost takes on its own: cost / 6 within 40..360.
int32_t DeliveryDelay(int32_t cost);
// The largest remaining time among the producer's pending deliveries, 0 none.
int32_t GetLastDeliveryTime(uint32_t producerId);
// Takes amount from the remaining time of the producer's pending deliveries
// whose remaining time is at least from.
void ShiftDeliveryTimes(uint32_t producerId, int32_t from, int32_t amount);

// Pending deliveries of side 1 (each one a unit of power consumption).
int32_t CountPendingSide1Deliveries();
// Per tick; counts down only while gFrameTickCalls is even. A delivery whose
// producer is gone, or whose item names nothing, is lost and its record
// freed; one that finds the object table full waits for the next count.
void ServiceDeliveries();

// Every pending delivery of the producer is freed and its marker loses the
// pending bit (object removal); nothing is refunded.
void CancelProducerDeliveries(uint32_t producerId);
// The records' producer and carrier ids equal to oldId take newId (both nonzero).
void ReplaceDeliveryIds(uint32_t oldId, uint32_t newId);
