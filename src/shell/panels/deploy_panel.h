// The deploy panel: the production grid of the selected producer (up to ten
// items of its build list, ordered by click or Alt and a letter), the
// deliveries on their way with progress clocks (a right click cancels one),
// the deployment point of a base, the formation menu of a group, and
// otherwise the unit information page.
//
// State: for a mission; ResetDeployPanel (the mission set-up) clears it.
#pragma once
#include <cstdint>

#include "world/deliveries.h"

constexpr int32_t DEPLOY_GRID_ITEMS = 10;
constexpr int32_t DEPLOY_SCROLL_STEP = 5;
constexpr int32_t DEPLOY_QUEUE_LIMIT = 7;
// Alt + these letters order the first 15 items of the list.
extern const char kDeployHotkeys[16];

extern int32_t gDeployScroll;
extern int32_t gDeployLastUnit;
extern int32_t gDeployHoverSlot;
extern int32_t gProducerDeliveries[DELIVERY_SLOTS];
extern int32_t gProducerDeliveryCount;

void ResetDeployPanel();
// Fills gProducerDeliveries with the producer's deliveries on their way in
// record order (a record of another side takes the producer's side when
// that is below 3), then sorts them by remaining time, stable; the count.
int32_t ListProducerDeliveries(int32_t producer);
// Refunds side 1's cost, moves the producer's later deliveries forward by
// min(remaining, delay) and frees the record.
void CancelDelivery(int32_t record);
// Orders build-list entry `entry` from the producer as a click on it would
// (the build-list selection becomes `item`, the offset in the list).
void OrderDeployItem(int32_t unit, int32_t entry, int32_t item);
