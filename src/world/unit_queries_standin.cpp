// Stand-ins until the owner of world/unit_queries.h lands: plain answers.
#include "world/unit_queries.h"
#include "world/objects.h"
#include "world/resource_record.h"
#include "world/world_links_standin.h"

int32_t FindObjectByUniqueId(uint32_t id) {
  if (id == 0) return 0;
  for (int32_t slot = 0; slot < ObjectLoopEnd(); ++slot) {
    if (gObjects[slot].resourceIndex != -1 && gObjects[slot].uniqueId == id) return slot;
  }
  return 0;
}

void IncrementUnitCount(int32_t, int32_t) { ++gWorldLinks.unitCounts; }

void CountOrderIssued(int32_t) {}

bool IsAircraftLaunching(int32_t) { return false; }

bool CanLeaveCarrier(int32_t) { return false; }

bool IsInfantry(int32_t obj) {
  int32_t armor = gResources[gObjects[obj].resourceIndex].armor;
  return armor == 1 || armor == 37 || armor == 47;
}

void MarkLinkedObjects(int32_t) {}

int32_t FindObjectNear(int32_t, int32_t, int32_t) { return 0; }

bool IsPointOverObject(int32_t, int32_t, int32_t widen, int32_t) {
  gWorldLinks.pointOverObjectWiden = widen;
  return gWorldLinks.pointOverObject != 0;
}

int32_t IsObjectInView(int32_t) { return 1; }

int32_t IsCombatUnit(int32_t obj) {
  if (!IsLiveObject(obj)) return 0;
  int32_t r = gObjects[obj].resourceIndex;
  if (r < 0 || r >= RESOURCE_SLOTS) return 0;
  int32_t type = gResources[r].type;
  return (type >= RESOURCE_LAND && type <= RESOURCE_SPECOPS) || type == RESOURCE_LANDBARRIER;
}

int32_t IsAircraftBusy(int32_t) { return 0; }
void DecrementUnitCount(int32_t) {}

int32_t VadaFindObjectByUniqueId(int32_t id) {
  if (id == 0) return 0;
  int32_t end = ObjectLoopEnd();
  for (int32_t i = 0; i < end; ++i)
    if (IsLiveObject(i) && gObjects[i].uniqueId == static_cast<uint32_t>(id)) return i;
  return 0;
}
