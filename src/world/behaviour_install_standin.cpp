// Stand-in until the behaviour table and the world tick land: the id is
// stored as it stands; every lodgment behaviour number waits for orders.
#include "world/behaviour_ids.h"
#include "world/objects.h"

void InstallBehaviourHandler(int32_t obj, BehaviourHandlerId handler) {
  if (IsValidSlot(obj)) gObjects[obj].behaviourHandler = handler;
}

BehaviourHandlerId LodgmentHandlerId(int32_t number) {
  if (number < 0 || number >= LODGMENT_HANDLER_SLOTS) return HANDLER_NONE;
  return HANDLER_WAIT_FOR_ORDERS;
}
