// Stand-ins until the owner of world/deliveries.h lands: plain answers.
#include "world/deliveries.h"
#include "world/world_links_standin.h"
#include "world/world_trace.h"

int32_t CountPendingSide1Deliveries() { return gWorldLinks.pendingDeliveries; }

void ServiceDeliveries() { TraceWorldStep("ServiceDeliveries"); }

void CancelProducerDeliveries(uint32_t) {}
