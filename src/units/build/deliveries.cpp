// Deliveries: a unit or package bought at a producer arrives after a delay
// that grows with its cost, one after another per producer, from the map
// edge, at the producer's rally offset, or inside the producer when it is a
// carrier. The cost is paid when ordered and never refunded.
#include <cstdint>

#include "net/net_services.h"
#include "units/groups/packages.h"
#include "production_services.h"
#include "units/statistics.h"
#include "units/unit_classes.h"
#include "units/unit_services.h"
#include "world/air_parks.h"
#include "world/behaviour_table.h"
#include "world/deliveries.h"
#include "world/orders/issue_order.h"
#include "world/map/map_bounds.h"
#include "world/map/map_store.h"
#include "world/objects/object_create.h"
#include "world/objects/objects.h"
#include "world/orders/order_codes.h"
#include "world/orders/order_interface.h"
#include "world/unit_queries.h"
#include "world/world_tick.h"
#include "world/world_trace.h"

namespace {

constexpr int32_t MIN_DELAY = 40, MAX_DELAY = 360, COST_PER_TICK = 6;
constexpr int32_t EDGE_OUTSIDE = 200;
constexpr int32_t CARRIER_LIMIT_MODE_2 = 7, CARRIER_LIMIT_MODE_3 = 8;
constexpr int32_t HEADING_DEPLOY_A = 2560, HEADING_DEFAULT = 3584;
constexpr int32_t ARMOR_PRODUCER_TAGGED = 36;
constexpr uint8_t MEDIUM_SEA = 2;
constexpr int32_t HOME_PLANE = 1;

bool Live(const DeliveryRecord& d) { return d.item != 0; }
bool IsPackageRef(int32_t item) { return (item & DELIVERY_PACKAGE_FLAG) != 0; }
bool Pending(const DeliveryRecord& d) { return d.item != 0 && d.remaining > 0; }

int32_t X(int32_t obj) { return static_cast<int32_t>(gPlacements[obj].x); }
int32_t Y(int32_t obj) { return static_cast<int32_t>(gPlacements[obj].y); }

bool ValidMarker(int32_t m) { return m > 0 && m < MARKER_SLOTS; }

// Clears the item, which is what makes the slot available to OrderUnitDelivery. The marker flag
// must go first, because the reset wipes the marker number.
void Free(DeliveryRecord& d) {
  if (ValidMarker(d.marker)) gMarkerFlags[d.marker] &= ~MARKER_PENDING;
  d = DeliveryRecord{};
}

// Mode 0: just outside the map edge on the producer's half, then onto the
// side's ARMOR-81 marker when there is one.
void EdgePoint(int32_t producer, int32_t* x, int32_t* y) {
  // The map size is in cells, so it is scaled before the compare. Both axes are pushed outside, so
  // the point lies off a corner: a producer in the low half of both axes gets (-200, -200).
  const int32_t w = static_cast<int32_t>(gMapWidth), h = static_cast<int32_t>(gMapHeight);
  const int32_t cell = static_cast<int32_t>(MAP_CELL_UNITS);
  *x = X(producer) < w * cell / 2 ? -EDGE_OUTSIDE : w * cell + EDGE_OUTSIDE;
  *y = Y(producer) < h * cell / 2 ? -EDGE_OUTSIDE : h * cell + EDGE_OUTSIDE;
  int32_t mx = 0, my = 0;
  if (FindNearestClass81Object(producer, &mx, &my)) {
    *x = mx;
    *y = my;
  }
}

// A plane (home behaviour 1, or a new AIR unit whose home behaviour is not
// set yet) takes the free air-park marker nearest the point as its home.
void ReserveAirPark(int32_t obj, int32_t x, int32_t y) {
  ObjectRecord& o = gObjects[obj];
  const ResourceRecord* r = ClassRecordOfObject(obj);
  // The class record may be missing; the object then counts as a plane only by its home behaviour.
  const bool plane = o.homeBehaviour == HOME_PLANE || (o.homeBehaviour == 0 && r != nullptr && r->type == RESOURCE_AIR);
  if (!plane) return;
  const int32_t marker = FindFreeAirParkMarker(obj, x, y);
  if (marker <= 0) return;
  // Both ends of the link are written together: the marker names its plane, and the plane takes
  // the marker's position as home. Without a marker the old home stays.
  gObjects[marker].parkedAircraft = obj;
  o.homeX = static_cast<int32_t>(gPlacements[marker].x);
  o.homeY = static_cast<int32_t>(gPlacements[marker].y);
}

// Whether the item names something that can be made at all.
bool MakeableItem(int32_t item) {
  // Tells a hopeless item from a failed creation. ServiceDeliveries drops the record when this is
  // false, where retrying would hold the slot forever.
  if (IsPackageRef(item)) {
    const int32_t package = item & ~DELIVERY_PACKAGE_FLAG;
    return package >= 0 && package < PACKAGE_SLOTS;
  }
  return item > 0 && item < gResourceCount;
}

// The object made for the record, 0 when none could be made.
int32_t MakeArrival(const DeliveryRecord& d, int32_t carrier) {
  if (IsPackageRef(d.item)) {
    const int32_t package = d.item & ~DELIVERY_PACKAGE_FLAG;
    if (package < 0 || package >= PACKAGE_SLOTS) return 0;
    // Cleared first, so that a spawn that makes nothing is not mistaken for the result of an
    // earlier one.
    gSpawnLeader = gSpawnFirstObject = 0;
    SpawnPackageNetworked(package, d.arrivalX, d.arrivalY, d.side, carrier > 0 ? carrier : 0);
    // The leader stands for the whole package; the first object made is used when there is no
    // leader.
    const int32_t made = gSpawnLeader > 0 ? gSpawnLeader : gSpawnFirstObject;
    return IsValidSlot(made) && !IsFreeSlot(made) ? made : 0;
  }
  if (d.item <= 0 || d.item >= gResourceCount) return 0;
  return CreateObject(d.item, d.arrivalX, d.arrivalY, 0, HandlerIdOf(DO_NO_PROC), 0, d.side);
}

// 0 when nothing could be made (a full object table).
bool Arrive(DeliveryRecord& d, int32_t producer) {
  // The carrier is looked up by unique id rather than by its stored slot, which another object may
  // have taken since the order.
  int32_t carrier = 0;
  if (d.carrierSlot >= 1 && d.carrierId != 0) carrier = FindObjectByUniqueId(d.carrierId);
  const int32_t obj = MakeArrival(d, carrier);
  // The record is still unchanged here, so the caller can run the whole arrival again later.
  if (obj <= 0) return false;
  ObjectRecord& o = gObjects[obj];
  PlacementRecord& p = gPlacements[obj];
  // For a package, the placement, home and rally order below go to the one object MakeArrival
  // returned; the other members are not touched here.
  p.x = static_cast<float>(d.arrivalX);
  p.y = static_cast<float>(d.arrivalY);
  if (carrier <= 0) {
    const ResourceRecord* pr = ClassRecordOfObject(producer);
    const int32_t heading = pr != nullptr && pr->deploymentA == 1 ? HEADING_DEPLOY_A : HEADING_DEFAULT;
    p.heading = static_cast<int16_t>(heading);
    p.desiredHeading = heading;
    int32_t gx = gObjects[producer].rallyX, gy = gObjects[producer].rallyY;
    int32_t fx = gx, fy = gy;
    // A mode 4 arrival is put straight on the water spot near the rally point, or on the rally
    // point itself when none is free. In the other modes the object stays at its arrival point and
    // is ordered to the free spot.
    if (d.mode == 4) {
      if (FindFreeWaterSpotNear(gx, gy, obj, &fx, &fy)) {
        gx = fx;
        gy = fy;
      }
      p.x = static_cast<float>(gx);
      p.y = static_cast<float>(gy);
      MoveToNearestClass83Object(obj);
    } else if (FindFreeSpotNear(gx, gy, obj, &fx, &fy)) {
      gx = fx;
      gy = fy;
    }
    ReserveAirPark(obj, gx, gy);
    if (gNetMode != 0) o.behaviourHandler = 0;
    IssueOrder(obj, gx, gy, 0, ORDER_RALLY);
  } else {
    // Carried arrivals get no heading and no rally order, only a home if they are planes.
    ReserveAirPark(obj, d.arrivalX, d.arrivalY);
  }
  if (d.mode == 4 && !IsInfantry(obj)) o.medium = MEDIUM_SEA;
  // Pending is exchanged for accepted. The Free that follows clears only the pending bit, so the
  // accepted one survives.
  if (ValidMarker(d.marker)) gMarkerFlags[d.marker] = (gMarkerFlags[d.marker] & ~MARKER_PENDING) | MARKER_BUILD_ACCEPTED;
  const ResourceRecord* r = ClassRecordOfObject(obj);
  // The tag holds the producer's unique id, which makes the arrival a dependent that shares the
  // damage done to the producer.
  if (r != nullptr && r->armor == ARMOR_PRODUCER_TAGGED) o.creationTag = static_cast<int32_t>(d.producerId);
  return true;
}

}  // namespace

// The result is in delivery counts, not ticks. A cost of 600 gives 100 counts; costs up to 245
// give the minimum of 40, and from 2160 on the maximum of 360.
int32_t DeliveryDelay(int32_t cost) {
  int32_t delay = cost / COST_PER_TICK;
  if (delay < MIN_DELAY) return MIN_DELAY;
  if (delay > MAX_DELAY) return MAX_DELAY;
  return delay;
}

// The longest wait in the producer's queue, 0 when it is empty. OrderUnitDelivery starts the next
// delivery after it.
int32_t GetLastDeliveryTime(uint32_t producerId) {
  int32_t last = 0;
  for (const DeliveryRecord& d : gDeliveries)
    if (Pending(d) && d.producerId == producerId && d.remaining > last) last = d.remaining;
  return last;
}

// Brings forward the deliveries due at or after the given count. The amount must leave them above
// 0: a record at 0 or less is no longer pending, so ServiceDeliveries passes over it while its
// item still holds the slot.
void ShiftDeliveryTimes(uint32_t producerId, int32_t from, int32_t amount) {
  for (DeliveryRecord& d : gDeliveries)
    if (Pending(d) && d.producerId == producerId && d.remaining >= from) d.remaining -= amount;
}

// Returns 0 with nothing charged and no record taken, or 1 once the order is queued and paid for.
int32_t OrderUnitDelivery(int32_t producer, int32_t item, int32_t cost, int32_t mode) {
  if (!IsValidSlot(producer) || IsFreeSlot(producer) || item == 0) return 0;
  const ObjectRecord& po = gObjects[producer];
  const int32_t delay = DeliveryDelay(cost);
  if (mode == 2 || mode == 3) {
    const int32_t limit = mode == 2 ? CARRIER_LIMIT_MODE_2 : CARRIER_LIMIT_MODE_3;
    // Those aboard and those on their way share the limit: in mode 2, five passengers and two
    // deliveries make 7, and the next order is refused.
    if (CountFactoryQueue(producer) + po.passengerCount >= limit) return 0;
  }
  DeliveryRecord* d = nullptr;
  for (DeliveryRecord& r : gDeliveries)
    if (!Live(r)) {
      d = &r;
      break;
    }
  if (d == nullptr) return 0;
  *d = DeliveryRecord{};
  d->item = item;
  d->producerId = po.uniqueId;
  d->side = gPlacements[producer].side;
  if (mode == 0) {
    EdgePoint(producer, &d->arrivalX, &d->arrivalY);
  } else {
    // The point is fixed at the time of the order and does not follow a producer that moves.
    d->arrivalX = X(producer) + po.rallyOffsetX;
    d->arrivalY = Y(producer) + po.rallyOffsetY;
  }
  d->producerKey = po.uniqueId;
  d->cost = cost;
  // The new record already carries its item and producer, but its remaining time is still 0, so it
  // is not pending and does not count itself.
  d->startAfter = GetLastDeliveryTime(po.uniqueId);
  d->delay = delay;
  // With 70 counts left on the producer's last delivery, an order with a delay of 40 arrives in
  // 110.
  d->remaining = d->total = d->startAfter + delay;
  if (ValidMarker(gRallyMarker)) {
    d->marker = gRallyMarker;
    gMarkerFlags[gRallyMarker] |= MARKER_PENDING;
    // The marker serves one order; the next one must set it again.
    gRallyMarker = -1;
  }
  d->carrierSlot = -1;
  if (mode == 2 || mode == 3) {
    // Replaces the rally offset set above: a carried unit is made at the carrier's own position.
    d->arrivalX = X(producer);
    d->arrivalY = Y(producer);
    d->carrierId = po.uniqueId;
    d->carrierSlot = producer;
  }
  d->mode = mode;
  SpendSupply(producer, cost);
  return 1;
}

void ServiceDeliveries() {
  TraceWorldStep("ServiceDeliveries");
  // Runs only on even calls, so a delay of 40 lasts about 80 frame ticks.
  if ((gFrameTickCalls & 1u) != 0) return;
  for (DeliveryRecord& d : gDeliveries) {
    if (!Pending(d)) continue;
    if (--d.remaining > 0) continue;
    // A producer that no longer exists gives no slot here, and the delivery is dropped without
    // arriving.
    const int32_t producer = FindObjectByUniqueId(d.producerId);
    if (producer > 0 && MakeableItem(d.item) && !Arrive(d, producer)) {
      d.remaining = 1;  // no room in the object table: tried again at the next count
      continue;
    }
    Free(d);  // arrived, or lost with its producer
  }
}

void CancelProducerDeliveries(uint32_t producerId) {
  if (producerId == 0) return;
  for (DeliveryRecord& d : gDeliveries)
    if (d.item > 0 && d.producerId == producerId) Free(d);
}

int32_t CountPendingSide1Deliveries() {
  int32_t n = 0;
  for (const DeliveryRecord& d : gDeliveries) n += Pending(d) && d.side == SIDE_LOCAL;
  return n;
}

void ReplaceDeliveryIds(uint32_t oldId, uint32_t newId) {
  // Deliveries without a carrier hold a carrierId of 0, so an old id of 0 would match them and
  // hand them the new one.
  if (oldId == 0 || newId == 0) return;
  for (DeliveryRecord& d : gDeliveries) {
    if (!Live(d)) continue;
    if (d.producerId == oldId) d.producerId = newId;
    if (d.producerKey == oldId) d.producerKey = newId;
    if (d.carrierId == oldId) d.carrierId = newId;
  }
}
