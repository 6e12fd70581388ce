// What the world's stand-ins (deliveries, unit counts) count and answer, for
// tests; reset by ResetWorldLinks.
// Included only by the stand-ins and tests.
#pragma once
#include <cstdint>

struct WorldLinks {
  int32_t pendingDeliveries;
  int32_t unitCounts;
  // OrderUnitDelivery: the calls and the last call's arguments.
  int32_t deliveryOrders;
  int32_t lastDeliveryProducer, lastDeliveryItem, lastDeliveryCost, lastDeliveryMode;
};
extern WorldLinks gWorldLinks;
void ResetWorldLinks();
