/*
 * Holds the delivery table and empties it by zeroing, as item 0 marks a record free.
 */
#include <cstring>

#include "world/deliveries.h"

DeliveryRecord gDeliveries[DELIVERY_SLOTS];

void ClearDeliveries() { std::memset(gDeliveries, 0, sizeof gDeliveries); }
