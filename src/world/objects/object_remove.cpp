/*
 * Takes an object out of the table in one of two ways, with DestroyObject choosing through
 * IsLoadingPolicy. Under the loading policy it detaches the object, closes the gap by moving later
 * records down one slot, then renumbers stored indexes. Otherwise RemoveObject leaves the other
 * slots where they are and marks this one free. Both ways do the detaching first, because those
 * steps read the object's ids, resource and passenger list from the slot that is about to be
 * overwritten or reset.
 */
#include "object_remove.h"

#include <cstring>

#include "world/orders/order_lists.h"
#include "world/paths/pass_grid.h"
#include "world/orders/queued_commands.h"
#include "resource_record.h"
#include "world/behaviour_table.h"
#include "object_create.h"
#include "world/air_parks.h"
#include "world/transports.h"
#include "world/unit_groups.h"
#include "world/unit_queries.h"
#include "world/unit_services.h"
#include "object_remove_internal.h"
#include "object_grid.h"
#include "threat_marks.h"
#include "object_slots.h"
#include "objects.h"

namespace {

constexpr int32_t kPassengerDepthLimit = 8;
constexpr uint8_t kStateBridgeDown = 12;

bool IsLoadingPolicy() { return gReuseFreeSlots == 0 || gEditorMode != 0 || gLodgmentEditorMode != 0; }

void ReleaseTies(int32_t obj) {
  ReleaseFromOwner(obj);
  if (gObjects[obj].assignedTransport != 0) RemovePassenger(obj);
}

// With an end of 10 and obj 4, five records move from slots 5-9 to 4-8, slot 9 is cleared and the
// count becomes 9. Source and destination overlap, hence memmove. Removing the last slot moves
// nothing and just clears it. The three arrays share one index, so they must shift together.
void ShiftTableDown(int32_t obj) {
  // The records move under the threat marks.
  EndThreatMarks();
  int32_t end = ObjectLoopEnd();
  int32_t after = end - obj - 1;
  if (after > 0) {
    std::memmove(&gPlacements[obj], &gPlacements[obj + 1], sizeof(PlacementRecord) * static_cast<size_t>(after));
    std::memmove(&gObjects[obj], &gObjects[obj + 1], sizeof(ObjectRecord) * static_cast<size_t>(after));
    std::memmove(&gObjectGridNext[obj], &gObjectGridNext[obj + 1], sizeof gObjectGridNext[0] * static_cast<size_t>(after));
  }
  ClearObjectSlot(end - 1);
  gObjectCount = end - 1;
  // Both counts cover the leading slots of the table, so they shrink only when the removed slot
  // lay below them.
  if (obj < gLodgmentCount) --gLodgmentCount;
  if (static_cast<uint32_t>(obj) < gMissionObjectCount) --gMissionObjectCount;
}

void ClearAirParkMarkersOf(int32_t obj) {
  for (int32_t s = FirstDynamicSlot(); s < ObjectLoopEnd(); ++s) {
    ObjectRecord& marker = gObjects[s];
    if (!IsLiveObject(s) || gResources[marker.resourceIndex].armor != ARMOR_AIR_PARK_MARKER) continue;
    if (marker.parkedAircraft == obj) marker.parkedAircraft = 0;
  }
}

// Removal of what a live unit is tied into: orders, deliveries, owners,
// transports, markers, dependents, commands, passengers and task forces.
void ReleaseLiveTies(int32_t obj) {
  ReportRemoval(obj);
  RemoveFromOrderLists(obj);
  CancelDeliveriesOf(obj);
  ReleaseTies(obj);
  ClearAirParkMarkersOf(obj);
  ReleaseAirParkMarker(obj);
  RemoveDependentObjects(obj);
  PurgeQueuedCommands(obj);
  ReleasePassengers(obj);
  DisbandTaskForce(obj);
  ReleaseRunwaySlots(obj, 0);
  DeselectRemovedObject(obj, false);
  ReleaseCameraObject(obj, false);
}

// Only buildings, land bases and bridges that have an image and are not down affect the grid. The
// rectangle is centred on the placement with halves rounded down: width 5 at x 100 gives 98 to
// 102.
void UpdatePassGridUnder(int32_t obj) {
  if (gEditorMode != 0 || gLodgmentEditorMode != 0) return;
  int32_t resource = gObjects[obj].resourceIndex;
  if (resource < 0 || resource >= RESOURCE_SLOTS) return;
  const ResourceRecord& r = gResources[resource];
  bool bridge = r.type == RESOURCE_BRIDGE && r.image.pixels != nullptr && gPlacements[obj].state != kStateBridgeDown;
  if (!bridge && r.type != RESOURCE_BUILDING && r.type != RESOURCE_LANDBASE) return;
  auto x = static_cast<int32_t>(gPlacements[obj].x);
  auto y = static_cast<int32_t>(gPlacements[obj].y);
  auto halfW = static_cast<int32_t>(r.image.width / 2);
  auto halfH = static_cast<int32_t>(r.image.height / 2);
  UpdatePassGridRect(x - halfW, y - halfH, x + halfW, y + halfH);
}

void MarkSlotFree(int32_t obj) {
  gObjects[obj].behaviourHandler = HANDLER_NONE;
  gObjects[obj].resourceIndex = -1;
  gObjects[obj].uniqueId = 0;
  gPlacements[obj].uniqueId = 0;
  gPlacements[obj].graphicWord = GRAPHIC_FREE;
}

void EndPassenger(int32_t p) {
  ObjectRecord& o = gObjects[p];
  o.carrier = 0;
  o.assignedTransport = 0;
  InstallBehaviourHandler(p, HANDLER_END);
  o.phaseCounter = 0;
  gPlacements[p].side = SIDE_NEUTRAL;
}

void ReleasePassengersAt(int32_t obj, int32_t depth);

// carrier and assignedTransport hold slot + 1, leaving 0 for none, so a transport in slot 4
// matches the value 5. Passengers aboard end with the transport, as does everyone listed when its
// command is unload-all; those merely assigned to it are detached and keep their slot.
void ReleaseOnePassenger(int32_t obj, int32_t p, int32_t depth) {
  ObjectRecord& o = gObjects[p];
  if (o.transportState == TRANSPORT_STATE_BOARDING) {
    o.transportState = 0;
    RemoveFromOrderLists(p);
  }
  bool riding = o.carrier == obj + 1 || gObjects[obj].primaryCommand == PRIMARY_COMMAND_UNLOAD_ALL;
  if (riding || (o.assignedTransport == obj + 1 && o.behaviourHandler == HANDLER_PLAY_LONG_EFFECT)) {
    EndPassenger(p);
    // Passengers can carry passengers. Depth starts at 0 and the last nested call runs at 8, so
    // records that list each other in a circle cannot recurse forever.
    if (depth < kPassengerDepthLimit) ReleasePassengersAt(p, depth + 1);
    return;
  }
  if (o.assignedTransport != obj + 1) return;
  if (IsAircraftBusy(p) != 0) {
    InstallBehaviourHandler(p, HANDLER_EXPLODE_ON_DEATH);
    gPlacements[p].side = SIDE_NEUTRAL;
  }
  // Home and destination become the present position, so the passenger no longer heads for a
  // transport that is gone.
  o.destinationX = o.homeX = static_cast<int32_t>(gPlacements[p].x);
  o.destinationY = o.homeY = static_cast<int32_t>(gPlacements[p].y);
  o.carrier = 0;
  o.assignedTransport = 0;
}

void ReleasePassengersAt(int32_t obj, int32_t depth) {
  ObjectRecord& o = gObjects[obj];
  int32_t count = o.passengerCount < 8 ? o.passengerCount : 8;
  for (int32_t i = 0; i < count; ++i) {
    int32_t p = o.passengers[i];
    if (p == obj || !IsLiveObject(p)) continue;
    ReleaseOnePassenger(obj, p, depth);
  }
}

}  // namespace

void ReleasePassengers(int32_t obj) {
  if (IsValidSlot(obj)) ReleasePassengersAt(obj, 0);
}

void DestroyObject(int32_t obj) {
  if (obj < 0 || obj >= ObjectLoopEnd()) return;
  if (!IsLoadingPolicy()) {
    RemoveObject(obj);
    return;
  }
  ObjectRecord& o = gObjects[obj];
  ReportRemoval(obj);
  if (o.counted != 0) DecrementUnitCount(obj);
  CancelDeliveriesOf(obj);
  ReleaseTies(obj);
  RenumberAirParkMarkers(obj);
  DisbandTaskForce(obj);
  PurgeQueuedCommands(obj);
  ReleasePassengers(obj);
  RemoveDependentObjects(obj);
  ReleaseRunwaySlots(obj, 1);
  FreeObjectLight(obj);
  DeselectRemovedObject(obj, true);
  // Must be read before the shift: afterwards o refers to the record that moved into this slot,
  // while RenumberAfterCompaction needs the removed object's own link.
  int32_t removedGridNext = o.gridNext;
  ShiftTableDown(obj);
  ReleaseCameraObject(obj, true);
  RenumberAfterCompaction(obj, removedGridNext);
}

// Full untying is kept for objects with a resource that are ordinary, under construction or
// flagged OBJ_FLAG_NO_SUPPLY_OR_FOG. Other objects skip it but still lose their light and free
// their slot.
void RemoveObject(int32_t obj) {
  if (!IsValidSlot(obj)) return;
  const ObjectRecord& o = gObjects[obj];
  uint8_t state = gPlacements[obj].state;
  bool hasResource = IsLiveObject(obj);
  bool unit = state == STATE_ORDINARY || state == STATE_UNDER_CONSTRUCTION;
  if (hasResource && (unit || (o.flags & OBJ_FLAG_NO_SUPPLY_OR_FOG) != 0)) ReleaseLiveTies(obj);
  // Every removed object switches its light off, effects included.
  FreeObjectLight(obj);
  // Projectiles can be targets too; their references go with them.
  if (hasResource && (unit || state == STATE_PROJECTILE)) ClearReferencesTo(obj, o.gridNext);
  // Has to come before MarkSlotFree, which sets resourceIndex to -1 and would make this step
  // return without touching the grid.
  UpdatePassGridUnder(obj);
  MarkSlotFree(obj);
}
