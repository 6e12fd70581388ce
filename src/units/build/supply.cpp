/*
 * Runs the supply economy: vehicles launched for an owner, trucks that bring supplies home,
 * stations held by whoever has most units beside them, and spawned drones. The functions are
 * called repeatedly for one object and keep their timing in its phaseCounter. LaunchSupplyRun
 * creates a vehicle at a map marker and tags it with its owner's unique id; the vehicle's own
 * handler then finds the owner by that tag and keeps sending it to the owner's side. In network
 * games, launches and move orders for these vehicles are given only for the local side.
 */
#include "supply.h"

#include <algorithm>
#include <cmath>

#include "mission/blocks/unit_speech_table.h"
#include "mission/scripts/vada_links.h"
#include "net/net_services.h"
#include "platform/angles.h"
#include "platform/random.h"
#include "units/behaviour_program.h"
#include "units/air/flight.h"
#include "units/motion/heading_control.h"
#include "units/motion/steering.h"
#include "units/motion/travel_internal.h"
#include "units/unit_classes.h"
#include "units/unit_services.h"
#include "world/behaviour_table.h"
#include "world/orders/issue_order.h"
#include "world/map/map_bounds.h"
#include "world/map/map_store.h"
#include "world/mission_services.h"
#include "world/motion_neighbours.h"
#include "world/objects/object_create.h"
#include "world/objects/object_grid.h"
#include "world/objects/object_remove.h"
#include "world/objects/object_slots.h"
#include "world/objects/objects.h"
#include "world/orders/order_codes.h"
#include "world/orders/order_lists.h"
#include "world/paths/path_following.h"
#include "world/objects/resource_record.h"
#include "world/objects/resource_store.h"
#include "world/unit_motion.h"
#include "world/unit_queries.h"
#include "world/world_tick.h"
#include "world/objects/world_units.h"

using namespace travel;

namespace {

// A target this close is steered to directly, without a path.
constexpr int32_t PATH_NEAR = 31;
constexpr int32_t MARKER_CLASSES = 4;
// The marker classes are armor values 80 to 83, indexed below as 0 to 3.
constexpr int32_t MARKER_FIRST = 80;
constexpr int32_t STATION_REACH = 80;
constexpr int32_t STATION_CELL_STEP = 160;
constexpr int32_t STATION_COUNTERS = 4;
// Sea parking offset from the anchor for a landing heading of 0; other headings rotate it.
constexpr float SEA_PARK_X = -200.0f, SEA_PARK_Y = 114.0f;
constexpr int32_t DRONE_ALTITUDE = 20;
constexpr int32_t MAP_CELL = 320;

// Index into the supply stores: 0 for the local side, 1 for the other, -1 for sides that have
// none.
int32_t SideIndex(int32_t side) { return side == SIDE_LOCAL ? 0 : side == SIDE_OTHER ? 1 : -1; }

bool ActsHere(int32_t obj) { return gNetMode == 0 || gPlacements[obj].side == SIDE_LOCAL; }

// The vehicles that stay with the object they serve: every 60 ticks to its side.
void StayWithServed(int32_t unit, int32_t behaviour, bool sea) {
  ObjectRecord& o = gObjects[unit];
  o.homeBehaviour = static_cast<uint8_t>(behaviour);
  gPlacements[unit].defaultBehaviour = behaviour;
  o.flags |= OBJ_FLAG_NO_SUPPLY_OR_FOG;
  o.phaseCounter += 1;
  // The id search answers 0 for "not found": slot 0 is a lodgment, never a served owner.
  int32_t served = FindObjectByUniqueId(static_cast<uint32_t>(o.creationTag));
  // A vehicle does not outlive the object it serves. This comes before the ActsHere test, so it
  // applies to either side's vehicles in a network game too.
  if (served < 1 || !IsLiveObject(served)) {
    KillObject(unit);
    return;
  }
  if (!ActsHere(unit)) return;
  if (sea) o.medium = 2;
  if (o.phaseCounter < SUPPLY_SERVE_TICKS) return;
  o.phaseCounter = 0;
  float x = gPlacements[served].x, y = gPlacements[served].y;
  if (sea) {
    // If the served object itself belongs to a live owner, the ship parks by that owner, using the
    // owner's landing heading.
    int32_t anchor = served;
    int32_t owner = FindObjectByUniqueId(static_cast<uint32_t>(gObjects[served].creationTag));
    if (gObjects[served].creationTag != 0 && owner >= 1 && IsLiveObject(owner)) anchor = owner;
    int32_t h = gObjects[anchor].landingHeading;
    // Headings are quarter turns; a value outside 0 to 3 is treated as 0.
    if (h < 0 || h > 3) h = 0;
    Matrix3 m;
    // A quarter turn is 1024 angle units. Heading 2 is half a turn and changes the offset (-200,
    // 114) to (200, -114).
    GetRotationMatrix(&m, 2, h * 1024);
    float ox = SEA_PARK_X, oy = SEA_PARK_Y, oz = 0.0f;
    RotateVector(m, &ox, &oy, &oz);
    x = gPlacements[anchor].x + ox;
    y = gPlacements[anchor].y + oy;
  } else {
    const ResourceRecord* r = ClassRecordOfObject(served);
    // Without a class record the vehicle is sent to the served object's own position.
    if (r) {
      x += static_cast<float>(r->supplyLineValueA);
      y += static_cast<float>(r->supplyLineValueB);
    }
  }
  IssueOrder(unit, TruncateWorldUnits(x), TruncateWorldUnits(y), 0, ORDER_MOVE);
}

// The nearest marker of the class on the owner's side or neutral; -1 none.
int32_t NearestMarker(int32_t owner, int32_t armor) {
  int32_t side = gPlacements[owner].side;
  float ox = gPlacements[owner].x, oy = gPlacements[owner].y;
  int32_t best = -1;
  float bestD = 0.0f;
  for (int32_t o = FirstDynamicSlot(), end = ObjectLoopEnd(); o < end; ++o) {
    if (!IsLiveObject(o)) continue;
    int32_t s = gPlacements[o].side;
    if (s != side && s != SIDE_NONE) continue;
    const ResourceRecord* r = ClassRecordOfObject(o);
    if (!r || r->armor != armor) continue;
    float dx = gPlacements[o].x - ox, dy = gPlacements[o].y - oy;
    // Squared distances are enough for comparing. On a tie the marker in the lower slot stays.
    float d = dx * dx + dy * dy;
    if (best < 0 || d < bestD) {
      best = o;
      bestD = d;
    }
  }
  return best;
}

void Launch(int32_t owner) {
  const ResourceRecord* r = ClassRecordOfObject(owner);
  if (!r) return;
  int32_t markers[MARKER_CLASSES];
  for (int32_t k = 0; k < MARKER_CLASSES; ++k) markers[k] = NearestMarker(owner, MARKER_FIRST + k);
  int32_t first, fallback;
  // The preferred marker class and the one used when no such marker exists.
  switch (r->supplyLineValue2) {
    case 1: first = 1, fallback = 0; break;
    case 2: first = 2, fallback = 1; break;
    case 3: first = 3, fallback = 1; break;
    default: first = 0, fallback = 1; break;
  }
  int32_t markerClass = markers[first] >= 0 ? first : fallback;
  int32_t marker = markers[markerClass];
  // Neither class has a marker: nothing is launched, and LaunchSupplyRun waits a full interval
  // before it tries again.
  if (marker < 0) return;
  int32_t vehicle = r->supplyLineResource2;
  // A vehicle meant for class 2 or 3 is swapped for the first resource on the fallback marker.
  // With value 3 and no armor 83 marker, supplyLineResource starts from an armor 81 marker under
  // AIR_SUPPLY.
  if ((r->supplyLineValue2 == 2 || r->supplyLineValue2 == 3) && markerClass == fallback) vehicle = r->supplyLineResource;
  if (vehicle <= 0 || vehicle >= gResourceCount) return;
  int32_t handler = markerClass <= 1 ? HandlerIdOf(AIR_SUPPLY) : markerClass == 2 ? HandlerIdOf(LARGE_AIR_SUPPLY)
                                                                                       : HandlerIdOf(SEA_SUPPLY);
  int32_t mx = TruncateWorldUnits(gPlacements[marker].x), my = TruncateWorldUnits(gPlacements[marker].y);
  uint32_t ownerId = gObjects[owner].uniqueId;
  // Set before the creation, which takes no owner argument.
  gCreateTag = static_cast<int32_t>(ownerId);
  int32_t v = CreateObject(vehicle, mx, my, 0, handler, 0, gPlacements[owner].side);
  if (v <= 0) return;
  ObjectRecord& o = gObjects[v];
  if (markerClass == 3) o.medium = 2;
  // StayWithServed looks up the owner by this tag and kills the vehicle when it finds none, so the
  // tag must be in place before the handler first runs.
  o.creationTag = static_cast<int32_t>(ownerId);
  o.phaseCounter = 1;
  o.velocityX = o.velocityY = o.velocityZ = 0.0f;
  o.destinationX = o.runwayPointX = o.homeX = mx;
  o.destinationY = o.runwayPointY = o.homeY = my;
  gPlacements[v].side = gPlacements[owner].side;
  o.flags |= OBJ_FLAG_NO_SUPPLY_OR_FOG;
  // Counted only after a successful creation. LaunchSupplyRun compares this number with the
  // supplyLine limit.
  gObjects[owner].liveDependents += 1;
}

void SetStationResource(int32_t station, const char* name, int32_t player) {
  int32_t r = player >= 0 ? FindResourceByNameForPlayer(name, player) : FindResourceByName(name);
  // A station type missing from the mission leaves the station as it is.
  if (r <= 0) return;
  ObjectRecord& o = gObjects[station];
  // With the type unchanged, the image references are left alone as well.
  if (o.resourceIndex == r) return;
  o.resourceIndex = r;
  // The footprint images are the new type's main and companion images.
  o.imageRef = IMAGE_REF_MAIN;
  o.companionRef = IMAGE_REF_COMPANION;
}

}  // namespace

int32_t AddReturnedSupply(int32_t sideIndex, int32_t supplies) {
  if (sideIndex < 0 || sideIndex > 1) return 0;
  int32_t& store = gSideSupply[sideIndex];
  int32_t cap = std::max(0, gSupplyCap[sideIndex]);
  // A store already at or above its cap is left as it is, not cut back to it.
  if (store < cap) {
    // The option adds whole multiples: with 900 in store, a cap of 1000, 100 supplies and option
    // 1, the gain is 200 and the store stops at 1000. The sum is done in 64 bits so that it cannot
    // overflow before the clamp.
    int64_t gain = int64_t{supplies} * (int64_t{VadaSupplyAmountOption()} + 1);
    int64_t next = std::clamp<int64_t>(int64_t{store} + gain, 0, cap);
    store = static_cast<int32_t>(next);
  }
  if (store < 0) store = 0;
  return store;
}

int32_t TravelToSupply(int32_t unit) {
  if (!IsLiveObject(unit)) return 1;
  ObjectRecord& o = gObjects[unit];
  PlacementRecord& p = gPlacements[unit];
  o.speed = o.maxSpeed;
  o.flags |= OBJ_FLAG_NO_SUPPLY_OR_FOG;
  o.destinationX = o.targetX;
  o.destinationY = o.targetY;
  float dx = static_cast<float>(o.targetX) - p.x, dy = static_cast<float>(o.targetY) - p.y;
  float dist = std::sqrt(dx * dx + dy * dy);
  // When a path starts, this call is done. If any of the conditions fails, the unit steers
  // straight at the target below.
  if (TakePathAllowance(unit) && IsPointInsideMap(o.targetX, o.targetY) && dist > PATH_NEAR &&
      StartPathMove(unit, o.targetX, o.targetY))
    return 1;
  // Standing exactly on the target gives no direction to turn to.
  if (dx != 0.0f || dy != 0.0f) SetDesiredHeading(unit, dx, dy);
  int32_t d = static_cast<int32_t>(dist);
  o.phaseCounter += 1;
  bool ground = p.altitude < 1;
  // Only a unit on the ground can deliver; one still in the air over the target goes on
  // descending.
  if (ground && d <= SUPPLY_ARRIVAL) {
    int32_t side = SideIndex(p.side);
    // In a network game only the local side's store is credited here. Otherwise both sides are.
    bool refills = side == 0 ? ActsHere(unit) : side == 1 && gNetMode == 0;
    const ResourceRecord* r = ClassRecordOfObject(unit);
    if (refills && r) AddReturnedSupply(side, r->supplies);
    RemoveFromOrderLists(unit);
    // Must come before the target is read below, since the return order goes to the home position
    // this call puts there.
    SetTargetToHome(unit);
    o.phaseCounter = 0;
    o.behaviourHandler = HANDLER_NONE;
    int32_t px = o.targetX, py = o.targetY;
    o.velocityX = o.velocityY = o.velocityZ = 0.0f;
    IssueOrderNow(unit, px, py, 0, ORDER_RETURN_TO_BASE);
    return 1;
  }
  TurnStepsForDistance(unit, d);
  SlowDownOnArrival(unit, dist);
  o.phaseCounter = 0;
  // The descent begins at a quarter of the altitude times the speed: at altitude 80 and speed 6,
  // within 120 units of the target. Farther out, or on the ground, the unit just cruises.
  if (ground || dist > (static_cast<float>(p.altitude) / 4.0f) * o.speed) {
    o.controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
    Cruise(unit);
  } else {
    ReturnToNearestBase(unit, dist);
    Cruise(unit);
    o.velocityZ = 0.0f;
    // Within one step of the target the horizontal motion stops, except for planes.
    if (static_cast<float>(d) <= o.speed && !IsPlane(unit)) StopHorizontal(unit);
  }
  return 1;
}

int32_t LaunchSupplyRun(int32_t owner) {
  if (!IsLiveObject(owner) || !ActsHere(owner)) return 1;
  const ResourceRecord* r = ClassRecordOfObject(owner);
  ObjectRecord& o = gObjects[owner];
  // The counter stands still while the owner has its full number of vehicles, so a lost one is
  // replaced after whatever was left of the interval.
  if (!r || o.liveDependents >= r->supplyLine) return 1;
  o.phaseCounter += 1;
  if (o.phaseCounter < SUPPLY_LAUNCH_TICKS) return 1;
  o.phaseCounter = 0;
  Launch(owner);
  return 1;
}

// The four supply handlers differ in the behaviour they store as home and default, and in whether
// the vehicle parks at sea.
int32_t LandSupply(int32_t unit) {
  if (IsLiveObject(unit)) StayWithServed(unit, LAND_SUPPLY, false);
  return 1;
}

// The stored behaviour is the waiting one, not AIR_SUPPLY itself; LargeAirSupply does the same for
// planes.
int32_t AirSupply(int32_t unit) {
  if (IsLiveObject(unit)) StayWithServed(unit, HELI_WAITING, false);
  return 1;
}

int32_t LargeAirSupply(int32_t unit) {
  if (IsLiveObject(unit)) StayWithServed(unit, PLANE_WAITING, false);
  return 1;
}

int32_t SeaSupply(int32_t unit) {
  if (IsLiveObject(unit)) StayWithServed(unit, SEA_SUPPLY, true);
  return 1;
}

int32_t CaptureSupplyStation(int32_t station) {
  if (!IsLiveObject(station)) return 1;
  ObjectRecord& s = gObjects[station];
  PlacementRecord& sp = gPlacements[station];
  s.velocityX = s.velocityY = s.velocityZ = 0.0f;
  // The count is made once every STATION_COUNT_TICKS calls; in between, the station keeps its
  // holder.
  if (++s.phaseCounter % STATION_COUNT_TICKS != 0) return 1;
  int32_t counters[STATION_COUNTERS] = {};
  int32_t sx = TruncateWorldUnits(sp.x), sy = TruncateWorldUnits(sp.y);
  int32_t cells[4], cellCount = 0;
  // Samples the four points 80 units diagonally from the station and counts the units of the grid
  // cells they fall in.
  for (int32_t dy = -STATION_REACH; dy <= STATION_REACH; dy += STATION_CELL_STEP)
    for (int32_t dx = -STATION_REACH; dx <= STATION_REACH; dx += STATION_CELL_STEP) {
      int32_t head = 0;
      int32_t cell = GetObjectGridCell(sx + dx, sy + dy, &head);
      if (head <= 0 && cell == 0) continue;
      bool seen = false;
      // Several points may share one cell. Each cell is counted once, or its units would weigh
      // double.
      for (int32_t k = 0; k < cellCount; ++k) seen |= cells[k] == cell;
      if (seen || cellCount >= 4) continue;
      cells[cellCount++] = cell;
      int32_t guard = 0;
      // The guard ends the walk after OBJECT_SLOTS steps even if the chain should loop.
      for (int32_t c = head; IsValidSlot(c) && guard < OBJECT_SLOTS; c = ObjectGridNext(c), ++guard) {
        if (c == station || !IsLiveObject(c) || c < FirstDynamicSlot()) continue;
        const PlacementRecord& p = gPlacements[c];
        if (p.side != SIDE_LOCAL && p.side != SIDE_OTHER) continue;
        // Units in the air do not hold a station.
        if (!IsCombatUnit(c) || p.altitude != 0 || p.state != 0) continue;
        const ResourceRecord* r = ClassRecordOfObject(c);
        if (!r || r->type == RESOURCE_SATELLITE) continue;
        int32_t k = 0;
        // Counters stand for players in network games and for sides otherwise. In skirmish games
        // the local side is counter 1, in missions counter 0; the choice of side below must use
        // the same order.
        if (gNetMode != 0) {
          int32_t owner = gObjects[c].ownerPlayer;
          if (owner < 1 || owner > STATION_COUNTERS) continue;
          k = owner - 1;
        } else if (IsSkirmishGame()) {
          k = p.side == SIDE_LOCAL ? 1 : 0;
        } else {
          k = p.side == SIDE_LOCAL ? 0 : 1;
        }
        ++counters[k];
      }
    }
  int32_t winner = 0;
  // A tie goes to the lower counter, whoever held the station before: at two units each, the local
  // side wins in a mission and the other side in a skirmish.
  for (int32_t k = 1; k < STATION_COUNTERS; ++k)
    if (counters[k] > counters[winner]) winner = k;
  // With no units near, the station turns neutral at once and takes the plain type.
  if (counters[winner] == 0) {
    sp.side = SIDE_NONE;
    s.holderSide = 0;
    SetStationResource(station, "SplyStation", -1);
    return 1;
  }
  int32_t side;
  const char* name;
  if (gNetMode != 0) {
    // The side is relative to this machine: the same winner is local for one player and the other
    // side for the rest.
    side = FindPlayerSlot(gLocalPlayerId) == winner ? SIDE_LOCAL : SIDE_OTHER;
    s.ownerPlayer = winner + 1;
    name = gNetPlayers[winner].faction == 1 ? "ILA_SplyStation" : "US_SplyStation";
  } else {
    if (IsSkirmishGame()) side = winner == 0 ? SIDE_OTHER : SIDE_LOCAL;
    else side = winner == 0 ? SIDE_LOCAL : SIDE_OTHER;
    // Side 1 is the player's faction.
    bool ila = (side == SIDE_LOCAL) == (gIlaSpeech != 0);
    name = ila ? "ILA_SplyStation" : "US_SplyStation";
  }
  sp.side = static_cast<uint8_t>(side);
  s.holderSide = side;
  SetStationResource(station, name, gNetMode != 0 ? winner : -1);
  return 1;
}

int32_t DroneSpawner(int32_t spawner) {
  if (!IsLiveObject(spawner)) return 1;
  ObjectRecord& o = gObjects[spawner];
  PlacementRecord& p = gPlacements[spawner];
  o.phaseCounter += 1;
  // phaseCounter2 counts the drones made. Nothing here lowers it, so the limit is on the total
  // rather than on those alive.
  if (o.phaseCounter % DRONE_TICKS != 0 || p.side == SIDE_NEUTRAL || o.phaseCounter2 >= DRONE_LIMIT) return 1;
  int32_t drone = FindResourceByName("Drone");
  if (drone <= 0) return 1;
  // The room left once an edge strip is taken off both ends; a map 10 cells wide has 3200 units
  // less twice DRONE_EDGE.
  int32_t spanX = static_cast<int32_t>(gMapWidth) * MAP_CELL - 2 * DRONE_EDGE;
  int32_t spanY = static_cast<int32_t>(gMapHeight) * MAP_CELL - 2 * DRONE_EDGE;
  // A map of three cells or less has no room for the drone's route.
  if (spanX <= 0 || spanY <= 0) return 1;
  // These creation settings are global and may hold values from an earlier creation, so they are
  // set before the call.
  gCreateMode = CREATE_ORDINARY;
  gCreateLocalOnly = 0;
  int32_t d = CreateObject(drone, TruncateWorldUnits(p.x), TruncateWorldUnits(p.y), p.desiredHeading,
                           HandlerIdOf(PLANE_WAITING), DRONE_ALTITUDE, p.side);
  if (d <= 0) return 1;
  o.phaseCounter2 += 1;
  ObjectRecord& dr = gObjects[d];
  gPlacements[d].defaultBehaviour = 1;
  dr.homeBehaviour = 1;
  // Home is read back from the placement, so it matches where the drone really stands.
  dr.homeX = dr.destinationX = TruncateWorldUnits(gPlacements[d].x);
  dr.homeY = dr.destinationY = TruncateWorldUnits(gPlacements[d].y);
  // The first destination is a random point inside the edge strips. The modulo needs the span
  // above zero, which was checked before the drone was made.
  int32_t x = Random() % spanX + DRONE_EDGE;
  int32_t y = Random() % spanY + DRONE_EDGE;
  IssueOrder(d, x, y, 0, ORDER_MOVE);
  return 1;
}
