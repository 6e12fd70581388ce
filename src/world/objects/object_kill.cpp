// Killing objects and the handlers that end them.
#include <cstring>

#include "resource_record.h"
#include "world/mission_services.h"
#include "world/behaviour_table.h"
#include "object_links.h"
#include "world/unit_queries.h"
#include "object_remove.h"
#include "object_slots.h"
#include "objects.h"

// The counter runs on and is reduced to a ring position at each write, so the newest entries
// replace the oldest.
KilledStructureRing gKilledStructureRing;

namespace {

bool IsStructure(int32_t resource) {
  if (resource < 0 || resource >= RESOURCE_SLOTS) return false;
  int32_t type = gResources[resource].type;
  return type == RESOURCE_BUILDING || type == RESOURCE_LANDBASE;
}

// Judges the side as it was before the kill. KillObject must call this before EndObject, which
// makes the side neutral and would let other structures pass the test.
void RecordKilledStructure(int32_t obj) {
  const ObjectRecord& o = gObjects[obj];
  if (!IsSkirmishGame() || o.holderSide != SIDE_OTHER || gPlacements[obj].side != SIDE_NEUTRAL) return;
  if (!IsStructure(o.resourceIndex)) return;
  KilledStructureRing& ring = gKilledStructureRing;
  int32_t at = ring.counter % KILLED_STRUCTURE_RING_SLOTS;
  // The remainder of a negative counter is negative: -1 becomes the last position.
  if (at < 0) at += KILLED_STRUCTURE_RING_SLOTS;
  ring.resources[at] = o.resourceIndex;
  ++ring.counter;
}

// Does not free the slot; it hands the object to the end handler.
void EndObject(int32_t obj) {
  InstallBehaviourHandler(obj, HANDLER_END);
  gPlacements[obj].side = SIDE_NEUTRAL;
}

// A builder that dies takes its unfinished building with it.
void KillUnfinishedBuilding(int32_t obj) {
  const ObjectRecord& o = gObjects[obj];
  if (o.behaviourHandler != HANDLER_BUILD_BUILDING) return;
  int32_t building = o.constructionLink;
  // A link to a lodgment slot, past the table's end or to the builder itself is ignored. A
  // building whose animDone is set is finished and survives.
  if (building < FirstDynamicSlot() || building >= ObjectLoopEnd() || building == obj) return;
  if (!IsLiveObject(building) || gObjects[building].animDone != 0) return;
  EndObject(building);
}

}  // namespace

void ClearKilledStructureRing() { std::memset(&gKilledStructureRing, 0, sizeof gKilledStructureRing); }

int32_t KillObject(int32_t obj) {
  if (!IsValidSlot(obj)) return 1;
  RecordKilledStructure(obj);
  KillUnfinishedBuilding(obj);
  EndObject(obj);
  gObjects[obj].constructionLink = 0;
  return 1;
}

// Links go first, since their slots are read from the parent's record.
int32_t DestroyObjectAndLinks(int32_t obj) {
  if (!IsValidSlot(obj)) return -1;
  for (int32_t k = OBJECT_LINKS - 1; k >= 0; --k) {
    if (k >= ClampedLinkCount(gObjects[obj].linkCount)) continue;
    int32_t link = LinkSlotOf(obj, k);
    if (link < 0) continue;
    DestroyObject(link);
    // While the table compacts, a link below the parent moves the parent down.
    bool compacting = gReuseFreeSlots == 0 || gEditorMode != 0 || gLodgmentEditorMode != 0;
    // With the parent in slot 50 and a link in 45, removing the link leaves the parent in 49.
    if (compacting && link < obj) --obj;
  }
  DestroyObject(obj);
  return -1;
}

int32_t CountDownThenKill(int32_t obj) {
  if (!IsValidSlot(obj)) return 1;
  // A counter of 3 kills on the third call; 1 or less kills at once.
  if (--gObjects[obj].phaseCounter <= 0) KillObject(obj);
  return 1;
}

int32_t StopAndKillWhenOutOfView(int32_t obj) {
  if (!IsValidSlot(obj)) return 1;
  ObjectRecord& o = gObjects[obj];
  o.velocityX = o.velocityY = o.velocityZ = 0.0f;
  if (IsObjectInView(obj) == 0) KillObject(obj);
  return 1;
}
