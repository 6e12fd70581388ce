// The trigger conditions' questions to the objects and the network game.
#include "trigger_links.h"

#include "mission/keyword_file.h"
#include "net/net_services.h"
#include "world/behaviour_table.h"
#include "world/objects/resource_record.h"
#include "world/map/map_store.h"
#include "world/objects/objects.h"
#include "world/orders/order_codes.h"

bool TriggerLinkSidesExchanged() { return gNetMode != 0 && GetOwnSide() == 1; }

bool TriggerLinkRunsWaitAndDefend(int32_t object) {
  return IsValidSlot(object) && RunsBehaviour(object, WAIT_AND_DEFEND);
}

bool TriggerLinkIsOutsideMap(int32_t object, int32_t margin) {
  if (!IsValidSlot(object)) return true;
  // World units, bounds exclusive on every side; a negative margin shrinks the map.
  const float m = static_cast<float>(margin);
  const float w = static_cast<float>(gMapWidth) * static_cast<float>(MAP_CELL_UNITS) + m;
  const float h = static_cast<float>(gMapHeight) * static_cast<float>(MAP_CELL_UNITS) + m;
  const PlacementRecord& p = gPlacements[object];
  const bool inside = -m < p.x && -m < p.y && p.x < w && p.y < h;
  return !inside;
}

bool TriggerLinkIsArmedIdleUnit(int32_t object) {
  if (!IsLiveObject(object)) return false;
  const ObjectRecord& o = gObjects[object];
  if (o.resourceIndex < 0 || o.resourceIndex >= gResourceCount) return false;
  if (o.primaryCommand == ROLE_BUILD || o.transportState != 0) return false;
  // Armed for its class: aircraft carry their weapon in slot 0, land and sea units in slot 2.
  switch (gResources[o.resourceIndex].type) {
    case RESOURCE_AIR: return o.slotWeapon[0] > 0;
    case RESOURCE_LAND:
    case RESOURCE_SEA: return o.slotWeapon[2] > 0;
    default: return false;
  }
}
