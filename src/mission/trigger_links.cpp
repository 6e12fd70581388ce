// Stand-ins for what the trigger file and the trigger check need from
// modules that are not built yet.
#include "mission/trigger_links.h"

#include "mission/keyword_file.h"
#include "mission/trigger_links_standin.h"
#include "world/resource_record.h"
#include "world/map_store.h"
#include "world/objects.h"

TriggerLinkState gTriggerLinks = {};

void ResetTriggerLinks() { gTriggerLinks = {}; }

void TriggerLinkResetMiniMapZoom() { ++gTriggerLinks.miniMapResets; }

bool TriggerLinkSidesExchanged() { return gTriggerLinks.sidesExchanged != 0; }

bool TriggerLinkRunsWaitAndDefend(int32_t object) {
  // Zero marks an empty entry, so object 0 is never reported, even while the list is blank.
  for (int32_t slot : gTriggerLinks.waitAndDefend)
    if (slot != 0 && slot == object) return true;
  return false;
}

bool TriggerLinkIsOutsideMap(int32_t object, int32_t margin) {
  // A slot that is not valid counts as outside and returns before gPlacements is indexed.
  if (!IsValidSlot(object)) return true;
  // margin is counted in map cells here: with margin 2, an object closer than 2 * MAP_CELL_UNITS
  // to any edge is outside, and one exactly on that line is not.
  const float edge = static_cast<float>(margin) * static_cast<float>(MAP_CELL_UNITS);
  const float w = static_cast<float>(gMapWidth * MAP_CELL_UNITS);
  const float h = static_cast<float>(gMapHeight * MAP_CELL_UNITS);
  const PlacementRecord& p = gPlacements[object];
  return p.x < edge || p.y < edge || p.x > w - edge || p.y > h - edge;
}

bool TriggerLinkIsArmedIdleUnit(int32_t object) {
  if (!IsLiveObject(object)) return false;
  int32_t r = gObjects[object].resourceIndex;
  // The resource index is checked before it is used to read gResources; an object without a
  // resource is not a unit.
  if (r < 0 || r >= gResourceCount) return false;
  int32_t type = gResources[r].type;
  if (type != RESOURCE_LAND && type != RESOURCE_SEA && type != RESOURCE_AIR) return false;
  return gObjects[object].slotWeapon[0] > 0;
}
