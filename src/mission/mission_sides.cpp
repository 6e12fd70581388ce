/*
 * Supplies the object rules that the lodgment pass applies after reading its lines: unique ids,
 * boarding and rally points. It works directly on the shared object and placement tables, looping
 * over slots or changing the one it is given. Boarding looks carriers up by id, so it must run
 * before ids are renumbered.
 */
#include "mission/mission_sides.h"

#include "mission/mission_lodgments.h"
#include "world/objects/objects.h"

namespace {

constexpr int32_t kQuadrantEnds[3] = {1034, 2058, 3082};
constexpr int32_t kRallyOffset = 256;
constexpr int32_t kRallyCorrection = 128;

void GiveFreshId(int32_t obj) {
  uint32_t id = NextDynamicObjectId(gObjects[obj].ownerPlayer);
  gObjects[obj].uniqueId = id;
  gPlacements[obj].uniqueId = id;
}

}  // namespace

// The lowest slot keeps the id: if slots 4, 7 and 9 share one, 7 and 9 get fresh ids. Id 0 means
// none and may repeat.
void RenumberDuplicateIds() {
  for (int32_t i = 0; i < ObjectLoopEnd(); ++i) {
    uint32_t id = gObjects[i].uniqueId;
    if (id == 0) continue;
    for (int32_t j = 0; j < ObjectLoopEnd(); ++j) {
      if (j != i && gObjects[j].uniqueId == id) GiveFreshId(j);
    }
  }
}

int32_t AnySideObjectHasScript(int32_t side) {
  for (int32_t obj = 0; obj < ObjectLoopEnd(); ++obj) {
    int32_t s = gPlacements[obj].side;
    // A scripted object of SIDE_NONE counts for whichever side is asked about.
    if (gObjects[obj].vadaTriggerKind != 0 && (s == side || s == SIDE_NONE)) return 1;
  }
  return 0;
}

int32_t BoardLodgedPassenger(int32_t obj, uint32_t carrierId) {
  // Id 0 names no object: objects without an id would otherwise match it.
  if (carrierId == 0) return 0;
  int32_t carrier = SlotFromIndexPlusOne(FindDynamicObjectById(carrierId));
  // An object cannot ride in itself.
  if (carrier < 0 || carrier == obj) return 0;
  ObjectRecord& c = gObjects[carrier];
  if (c.passengerCount >= CARRIER_PASSENGER_LIMIT) return 0;
  gObjects[obj].carrier = IndexPlusOne(carrier);
  gObjects[obj].assignedTransport = IndexPlusOne(carrier);
  // The passenger list holds plain slots, while the links back to the carrier hold slot plus one.
  c.passengers[c.passengerCount] = obj;
  ++c.passengerCount;
  return 1;
}

// The ends are exclusive: 1033 gives 0, 1034 gives 1, and 3082 or more gives 3.
int32_t ShoresideQuadrant(int32_t heading) {
  for (int32_t q = 0; q < 3; ++q) {
    if (heading < kQuadrantEnds[q]) return q;
  }
  return 3;
}

void SetShoresideRallyPoint(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  const PlacementRecord& p = gPlacements[obj];
  int32_t q = ShoresideQuadrant(p.heading);
  o.landingHeading = q;
  o.rallyOffsetX = q == 0 || q == 3 ? -kRallyOffset : kRallyOffset;
  o.rallyOffsetY = q == 0 || q == 1 ? kRallyOffset : -kRallyOffset;
  float cx = q == 0 || q == 3 ? -kRallyCorrection : kRallyCorrection;
  float cy = q == 0 || q == 1 ? kRallyCorrection : -kRallyCorrection;
  // Offset and correction share a sign, so the point lies 384 away on each axis: quadrant 0 at
  // (1000, 2000) gives (616, 2384).
  o.rallyX = static_cast<int32_t>(p.x + static_cast<float>(o.rallyOffsetX) + cx);
  o.rallyY = static_cast<int32_t>(p.y + static_cast<float>(o.rallyOffsetY) + cy);
}
