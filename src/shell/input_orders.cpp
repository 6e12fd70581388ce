#include "shell/input_orders.h"

#include <cstdint>

#include "os/os_events.h"
#include "platform/trace.h"
#include "world/issue_order.h"
#include "world/objects.h"
#include "world/order_codes.h"

void IssueInputFileOrders() {
  int32_t slot = 0, x = 0, y = 0;
  while (OsTakeOrderEvent(&slot, &x, &y)) {
    // A slot from the file is checked before it names an object.
    if (slot >= ObjectLoopEnd() || !IsLiveObject(slot)) {
      TraceEvent("order %d %d %d -> no object", slot, x, y);
      continue;
    }
    const int32_t result = IssueOrder(slot, x, y, 0, ORDER_MOVE);
    TraceEvent("order %d %d %d -> %d", slot, x, y, result);
  }
}
