// Stand-ins until the owner of world/deliveries.h lands: plain answers.
#include "world/deliveries.h"
#include "world/world_links_standin.h"
#include "world/world_trace.h"

// Answers the count set in gWorldLinks, not one taken from gDeliveries, so orders made through
// OrderUnitDelivery below do not raise it.
int32_t CountPendingSide1Deliveries() { return gWorldLinks.pendingDeliveries; }

void ServiceDeliveries() { TraceWorldStep("ServiceDeliveries"); }

void CancelProducerDeliveries(uint32_t) {}

// Keeps only the latest order's arguments beside a running count; it always answers 1, fills no
// record and charges no cost.
int32_t OrderUnitDelivery(int32_t producer, int32_t item, int32_t cost, int32_t mode) {
  ++gWorldLinks.deliveryOrders;
  gWorldLinks.lastDeliveryProducer = producer;
  gWorldLinks.lastDeliveryItem = item;
  gWorldLinks.lastDeliveryCost = cost;
  gWorldLinks.lastDeliveryMode = mode;
  return 1;
}
