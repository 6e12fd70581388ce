/*
 * Drains the input file's queued order events and turns each into a move or an attack through
 * IssueOrder, tracing the outcome. A target below 0 means a move to x, y; anything else is an
 * attack on that object.
 */
#include "shell/input_orders.h"

#include <cstdint>

#include "os/os_events.h"
#include "platform/trace.h"
#include "world/issue_order.h"
#include "world/objects.h"
#include "world/order_codes.h"
#include "world/world_units.h"

void IssueInputFileOrders() {
  int32_t slot = 0, x = 0, y = 0, target = -1;
  while (OsTakeOrderEvent(&slot, &x, &y, &target)) {
    // Slots from the file are checked before they name an object.
    bool live = slot < ObjectLoopEnd() && IsLiveObject(slot);
    if (target < 0) {
      if (!live) {
        TraceEvent("order %d %d %d -> no object", slot, x, y);
        continue;
      }
      TraceEvent("order %d %d %d -> %d", slot, x, y, IssueOrder(slot, x, y, 0, ORDER_MOVE));
      continue;
    }
    // Both slots must name live objects, because the target's placement is read next; a dead one
    // drops only this event.
    if (!live || target >= ObjectLoopEnd() || !IsLiveObject(target)) {
      TraceEvent("attack %d %d -> no object", slot, target);
      continue;
    }
    // The attack order aims at where the target stands.
    const int32_t result = IssueOrder(slot, TruncateWorldUnits(gPlacements[target].x),
                                      TruncateWorldUnits(gPlacements[target].y), target, ORDER_ATTACK);
    TraceEvent("attack %d %d -> %d", slot, target, result);
  }
}
