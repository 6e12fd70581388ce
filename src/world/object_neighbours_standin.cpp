// Stand-ins: the order lists, queued commands, deliveries, creation terrain,
// view test and runway table are not built yet.
#include "world/object_neighbours.h"

void CancelProducerDeliveries(uint32_t) {}
int32_t IsObjectInView(int32_t) { return 1; }
void ReleaseRunwaySlots(int32_t, int32_t) {}
