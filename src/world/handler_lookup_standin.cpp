// STAND-IN until the behaviour table lands (it owns GetHandler): the slot's
// id as it stands, without mapping duplicates to their first slot.
#include "world/behaviour_ids.h"

BehaviourHandlerId GetHandler(int32_t index) {
  if (index < 1 || index > 254) return HANDLER_WAIT_FOR_ORDERS;
  return HandlerIdOfSlot(index);
}
