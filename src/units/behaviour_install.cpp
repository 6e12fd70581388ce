// How object creation installs handlers: ids come from the behaviour table.
#include "units/behaviour_table.h"
#include "world/behaviour_ids.h"
#include "world/objects.h"

void InstallBehaviourHandler(int32_t obj, BehaviourHandlerId handler) {
  if (IsValidSlot(obj)) gObjects[obj].behaviourHandler = handler;
}

BehaviourHandlerId LodgmentHandlerId(int32_t number) {
  if (number < 0 || number >= LODGMENT_HANDLER_SLOTS) return HANDLER_NONE;
  return GetLodgmentHandler(number);
}
