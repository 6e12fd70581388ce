/*
 * Range-checks the index and count fields of object and placement records. Each check returns the
 * name of the first field found out of range, or nullptr when all pass, so the order of the tests
 * decides which field is named. Object slots come in two encodings, with either -1 or 0 meaning
 * none, and each field must be tested against its own.
 */
#include "object_checks.h"

#include "objects.h"

namespace {

bool InRange(int32_t value, int32_t low, int32_t high) { return value >= low && value <= high; }

// A plain slot index with -1 for none.
bool IsSlotOrNone(int32_t value) { return InRange(value, -1, OBJECT_SLOTS - 1); }

// A slot + 1 with 0 for none.
bool IsSlotPlusOne(int32_t value) { return InRange(value, 0, OBJECT_SLOTS); }

// Goes through the whole arrays whatever linkCount and passengerCount say, so unused entries must
// also hold -1 or a slot index.
const char* CheckSlotArrays(const ObjectRecord& r) {
  for (int32_t link : r.links) {
    if (!IsSlotOrNone(link)) return "links";
  }
  for (int32_t passenger : r.passengers) {
    if (!IsSlotOrNone(passenger)) return "passengers";
  }
  return nullptr;
}

const char* CheckSlotFields(const ObjectRecord& r) {
  // The flag picks the encoding: 0 is the first slot in a plain field but none in a plusOne field,
  // where OBJECT_SLOTS itself names the last slot.
  struct { int32_t value; bool plusOne; const char* name; } fields[] = {
      {r.target, false, "target"},
      {r.replacedBy, false, "replacedBy"},
      {r.previousTarget, false, "previousTarget"},
      {r.lastTarget, false, "lastTarget"},
      {r.engagedTarget, false, "engagedTarget"},
      {r.launcher, false, "launcher"},
      {r.nearestAirContact, false, "nearestAirContact"},
      {r.threatSource, false, "threatSource"},
      {r.constructionLink, false, "constructionLink"},
      {r.orderState, false, "orderState"},
      {r.formationLeader, false, "formationLeader"},
      {r.assignedTransport, true, "assignedTransport"},
      {r.carrier, true, "carrier"},
      {r.homeBase, true, "homeBase"},
      {r.contactObject, true, "contactObject"},
  };
  for (auto& f : fields) {
    if (f.plusOne ? !IsSlotPlusOne(f.value) : !IsSlotOrNone(f.value)) return f.name;
  }
  return nullptr;
}

}  // namespace

const char* CheckObjectRecordIndexes(const ObjectRecord& r, int32_t resourceCount) {
  // With a resourceCount of 0 the upper bound is -1, so only -1 passes.
  if (!InRange(r.resourceIndex, -1, resourceCount - 1)) return "resourceIndex";
  if (!InRange(r.linkCount, 0, MAX_LINKS)) return "linkCount";
  if (r.passengerCount > MAX_PASSENGERS) return "passengerCount";
  // A cursor equal to the program length passes, one past the last step.
  if (r.programCursor > BEHAVIOUR_PROGRAM_LENGTH) return "programCursor";
  if (!IsSlotOrNone(r.gridNext)) return "gridNext";
  if (!InRange(r.pathState, PATH_STATE_MIN, PATH_STATE_MAX)) return "pathState";
  if (!InRange(r.vadaSlot, 0, SCRIPT_SLOTS - 1)) return "vadaSlot";
  if (!InRange(r.lightIndex, 0, LIGHT_SLOTS - 1)) return "lightIndex";
  if (r.particleScript < 0) return "particleScript";
  if (const char* bad = CheckSlotArrays(r)) return bad;
  return CheckSlotFields(r);
}

const char* CheckLodgmentRecord(const PlacementRecord& r) {
  if (!InRange(r.defaultBehaviour, 0, LODGMENT_BEHAVIOUR_SLOTS - 1)) return "defaultBehaviour";
  // Only the low byte is compared, so 0x0305 is tested as 5 and the higher bits go unchecked.
  if ((r.lodgmentData & 0xFF) >= static_cast<uint32_t>(BUILDING_NAME_SLOTS)) return "lodgmentData";
  return nullptr;
}
