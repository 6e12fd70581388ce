// Services of neighbouring world modules that object creation and removal
// call: order lists, queued commands, deliveries, the object and pass
// grids, view tests and the runway table. Stand-ins until their owners land.
#pragma once
#include <cstdint>


// Every pending delivery of the producer loses its item and its marker's
// pending bit.
void CancelProducerDeliveries(uint32_t producerId);
int32_t IsObjectInView(int32_t obj);
// Clears the runway entries naming obj; with renumber, larger entries move down.
void ReleaseRunwaySlots(int32_t obj, int32_t renumber);
