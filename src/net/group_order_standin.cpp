// Stand-in until the network messages land: the message is only counted.
#include "net/group_order.h"
#include "net/group_order_standin.h"

GroupOrderStandIn gGroupOrderStandIn;

void SendGroupOrderMessage() {
  ++gGroupOrderStandIn.sends;
  gGroupOrderStandIn.lastMode = gGroupOrderMode;
  gGroupOrderStandIn.lastCount = gGroupOrderUnitCount;
  gGroupOrderStandIn.lastTarget = gGroupOrderTarget;
}
