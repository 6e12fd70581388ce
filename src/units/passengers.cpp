// The eight passenger places of a carrier, the door of flagged carriers and
// the aircraft parked on a carrier's deck.
#include <algorithm>

#include "render/view_transform.h"
#include "units/air/aircraft.h"
#include "units/unit_services.h"
#include "world/objects/objects.h"
#include "world/orders/order_codes.h"
#include "world/transports.h"
#include "world/unit_queries.h"

// Along the deck from the bow, alternating sides, below the deck's origin.
const DeckSlot gCarrierDeckSlots[CARRIER_DECK_SLOTS] = {
    {150, -7, -30}, {135, 7, -30}, {120, -7, -30}, {105, 7, -30},
    {90, -7, -30},  {75, 7, -30},  {60, -7, -30},  {45, 7, -30},
};

namespace {

constexpr float DECK_SCALE = 0.225f;
constexpr uint32_t CARRIER_DOOR_FLAG = 0x80;

// Caps the stored count at the array size, so loops over the places stay in bounds.
int32_t PassengerCount(const ObjectRecord& c) { return std::min<int32_t>(c.passengerCount, MAX_PASSENGERS); }

}  // namespace

// Appends at the end and links both ways, with the carrier stored as index plus one so that 0
// means none. Nothing here looks for a duplicate, so a unit must not be added while already
// aboard.
void AddPassenger(int32_t passenger, int32_t carrier) {
  if (!IsValidSlot(passenger) || !IsValidSlot(carrier)) return;
  ObjectRecord& c = gObjects[carrier];
  // A full carrier ignores a ninth passenger.
  if (c.passengerCount >= MAX_PASSENGERS) return;
  c.passengers[c.passengerCount++] = passenger;
  ObjectRecord& p = gObjects[passenger];
  p.carrier = IndexPlusOne(carrier);
  p.assignedTransport = IndexPlusOne(carrier);
  p.carrierId = c.uniqueId;
}

void RemovePassenger(int32_t passenger) {
  if (!IsValidSlot(passenger)) return;
  ObjectRecord& p = gObjects[passenger];
  // The carrier link wins; a unit that has only an assigned transport is looked up there instead.
  int32_t carrier = p.carrier != 0 ? SlotFromIndexPlusOne(p.carrier) : SlotFromIndexPlusOne(p.assignedTransport);
  if (IsValidSlot(carrier)) {
    ObjectRecord& c = gObjects[carrier];
    int32_t n = PassengerCount(c);
    for (int32_t i = 0; i < n; ++i) {
      if (c.passengers[i] != passenger) continue;
      // Closes the gap and keeps the order: removing 9 from 5, 9, 12 leaves 5, 12, 0 and a count
      // of 2. Later passengers thereby move one deck slot toward the bow.
      for (int32_t j = i; j + 1 < n; ++j) c.passengers[j] = c.passengers[j + 1];
      c.passengers[n - 1] = 0;
      c.passengerCount = static_cast<uint8_t>(n - 1);
      if (c.passengerCount > 0 && c.transportState == 1) {
        c.transportState = 0;
        c.primaryCommand = ORDER_PICK_UP;
      }
      break;
    }
  }
  // Cleared even when no carrier list held the unit, so no stale link survives.
  p.carrier = 0;
  p.assignedTransport = 0;
}

// Asking has an effect: at a counter of 0 this opens the door, except for terrain type 4, which
// may leave without starting it. At 35 only type 4 may leave, at 20 the others may too, at 50 none
// may.
bool CanLeaveCarrier(int32_t obj) {
  if (!IsValidSlot(obj)) return false;
  ObjectRecord& u = gObjects[obj];
  int32_t carrier = SlotFromIndexPlusOne(u.carrier != 0 ? u.carrier : u.assignedTransport);
  if (!IsValidSlot(carrier)) return false;
  ObjectRecord& c = gObjects[carrier];
  if ((c.flags & CARRIER_DOOR_FLAG) == 0) return false;
  // The carrier's smoke counter works as its door: opened at 1, counting on.
  int32_t door = c.smokeCounter;
  if (door < -49 || door > 49) return false;
  if (u.terrainType == 4) return true;
  if (door == 0) {
    c.smokeCounter = 1;
    return true;
  }
  return door >= -29 && door <= 29;
}

void PlaceAircraftOnDeck(int32_t carrier) {
  if (!IsValidSlot(carrier)) return;
  const ObjectRecord& c = gObjects[carrier];
  const PlacementRecord& cp = gPlacements[carrier];
  int32_t n = PassengerCount(c);
  for (int32_t i = 0; i < n; ++i) {
    int32_t p = c.passengers[i];
    if (!IsLiveObject(p) || !IsAircraft(p)) continue;
    ObjectRecord& a = gObjects[p];
    if (a.packageIndex >= 3 && a.packageRole != 1) continue;
    if (a.homeBase != IndexPlusOne(carrier)) continue;
    // A launching aircraft that holds a runway slot is left alone, or it would be snapped back to
    // its deck place.
    if (IsAircraftLaunching(p) && HoldsRunwaySlot(p, carrier)) continue;
    // The place in the passenger list picks the deck slot, so skipped passengers leave their slots
    // empty.
    float x = gCarrierDeckSlots[i].along, y = gCarrierDeckSlots[i].across, z = gCarrierDeckSlots[i].height;
    TransformOffsetToView(&x, &y, &z, cp.pitch, cp.heading, cp.bank);
    PlacementRecord& ap = gPlacements[p];
    ap.x = static_cast<float>(c.cellX) + 0.5f + x;
    ap.y = static_cast<float>(c.cellY) + 0.5f + y;
    ap.altitude = 1;
    ap.heading = cp.heading;
    a.onDeck = 1;
    a.scale = DECK_SCALE;
  }
}

// Follows the carrier link, or the assigned transport where there is none, up to the last valid
// slot. An object without a link yields its own record.
const char* GetTopCarrierInfoRecord(int32_t obj) {
  int32_t top = obj;
  // Links come from records: at most one hop per slot, so a loop ends.
  for (int32_t hops = 0; hops < OBJECT_SLOTS && IsValidSlot(top); ++hops) {
    const ObjectRecord& o = gObjects[top];
    int32_t next = SlotFromIndexPlusOne(o.carrier != 0 ? o.carrier : o.assignedTransport);
    if (!IsValidSlot(next) || next == top) break;
    top = next;
  }
  return GetObjectInfoRecord(top);
}
