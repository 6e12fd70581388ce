/*
 * Runs one tick of three travel behaviours: going home, going to an ordered place, and staging at
 * a distance from a place or a followed object. Each refreshes its target point, and may hand the
 * trip to path following; otherwise it steers straight, checks for arrival and sets the velocity
 * for the tick. Arrival is signalled by installing another handler, while phaseCounter,
 * controlFlags and the program cursor carry state between ticks. The handlers answer 1 on each way
 * out, even for an object that is no longer live, so the result does not tell arrival from travel.
 */
#include <cmath>

#include "net/net_services.h"
#include "units/behaviour_program.h"
#include "units/combat/engagement.h"
#include "units/air/flight.h"
#include "heading_control.h"
#include "proximity.h"
#include "steering.h"
#include "units/groups/task_forces.h"
#include "travel_internal.h"
#include "travel_moves.h"
#include "units/unit_classes.h"
#include "unit_contact.h"
#include "units/unit_services.h"
#include "world/behaviour_table.h"
#include "world/objects/objects.h"
#include "world/orders/issue_order.h"
#include "world/map/map_bounds.h"
#include "world/orders/order_codes.h"
#include "world/orders/order_lists.h"
#include "world/paths/path_following.h"
#include "world/orders/queued_commands.h"
#include "world/objects/resource_record.h"
#include "world/map/terrain_query.h"
#include "world/target_finding.h"
#include "world/unit_queries.h"
#include "world/objects/world_units.h"

using namespace travel;

namespace {

constexpr int32_t HOME_NEAR = 128;
constexpr int32_t HOME_TAKEN_RADIUS = 64;
constexpr int32_t HOME_REACHED = 40;
constexpr int32_t EDGE_MARGIN = 32;
constexpr int32_t RECON_REACHED = 32;
constexpr int32_t TOUCH_ARRIVAL = 97;
constexpr int32_t ARMOR_BACKWARD_SHELL = 46;
constexpr int32_t MEMBER_SEARCH_TICKS = 40;
constexpr int32_t STAGE_LANDING_TICKS = 32;

bool IsBarrierWeapon(int32_t weapon) {
  // Bit 15 is masked off before the lookup, so 0x8005 and 0x0005 mean the same type.
  const ResourceRecord* r = ClassRecordOfType(weapon & 0x7FFF);
  return r && (r->type == RESOURCE_BARRIER || r->type == RESOURCE_MORALE || r->armor == ARMOR_BACKWARD_SHELL);
}

bool StartPathWhenAllowed(int32_t unit) {
  ObjectRecord& o = gObjects[unit];
  // The allowance is asked for first, and without it no path is attempted. True means path
  // following has the unit, and callers that test it leave their own steering for this tick.
  return TakePathAllowance(unit) && StartPathMove(unit, o.targetX, o.targetY);
}

void TurnStep(int32_t unit) {
  TurnTowardDesiredHeading(unit);
  // The counter restarts with each turn, so a behaviour that counts ticks in phaseCounter must not
  // turn through this helper.
  gObjects[unit].phaseCounter = 0;
}

// Arriving home: the home behaviour takes over; a unit with a transport is
// carried by it.
void ArriveHome(int32_t unit, bool stop) {
  ObjectRecord& o = gObjects[unit];
  PlacementRecord& p = gPlacements[unit];
  o.phaseCounter = 0;
  InstallBehaviourHandler(unit, GetHandler(o.homeBehaviour));
  o.programCursor = 0;
  p.defaultBehaviour = o.homeBehaviour;
  o.controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
  // Without stop the unit keeps its velocity and gets no stop request, and the caller goes on
  // moving it in the same tick.
  if (stop) o.stopRequested = 1;
  p.altitude = 0;
  // Both fields hold a slot index plus one, with 0 for none, so the value is copied unchanged.
  if (o.assignedTransport != 0) o.carrier = o.assignedTransport;
  if (o.packageRole == 1 && o.taskForceId != 0) SendTaskForceHome(unit);
  if (stop) StopHorizontal(unit);
}

}  // namespace

int32_t ToBase(int32_t unit) {
  if (!IsLiveObject(unit)) return 1;
  ObjectRecord& o = gObjects[unit];
  PlacementRecord& p = gPlacements[unit];
  o.target = -1;
  o.controlFlags &= ~(CONTROL_SPECIAL_ACTION | CONTROL_RECON_TRIP);
  // A waiting command rewinds the program and clears its first entry, but this tick's trip home
  // still runs to the end.
  if (HasQueuedCommand(unit)) {
    o.programCursor = 0;
    o.behaviourProgram[0] = 0;
  }
  // The slot must be decoded from index plus one before it is used to index the placements.
  int32_t transport = SlotFromIndexPlusOne(o.assignedTransport);
  if (!IsLiveObject(transport)) {
    if (TakePathAllowance(unit) && StartPathMove(unit, o.destinationX, o.destinationY)) return 1;
    o.targetX = o.destinationX;
    o.targetY = o.destinationY;
  } else {
    // The transport may move, so target, destination and home are taken from it again on each
    // call, before a path is asked for.
    o.targetX = o.destinationX = TruncateWorldUnits(gPlacements[transport].x);
    o.targetY = o.destinationY = TruncateWorldUnits(gPlacements[transport].y);
    SetHomeAtTransport(unit);
    if (StartPathWhenAllowed(unit)) return 1;
  }
  float dx = static_cast<float>(o.targetX) - p.x, dy = static_cast<float>(o.targetY) - p.y;
  // A zero vector has no direction; on the exact spot the old desired heading stays.
  if (dx != 0.0f || dy != 0.0f) SetDesiredHeading(unit, dx, dy);
  RotateTurretToTarget(unit, 0);
  float d = std::sqrt(dx * dx + dy * dy);
  bool grounded = IsGroundedUnit(unit);
  if (!IsAircraft(unit) && d < HOME_NEAR && grounded &&
      FindStationaryObjectNear(o.destinationX, o.destinationY, HOME_TAKEN_RADIUS, unit) != 0) {
    // Something already stands within 64 of the home point, so a ground unit closer than 128
    // settles where it is instead of pushing for the spot.
    ArriveHome(unit, true);
    return 1;
  }
  if (grounded) {
    bool touchedTransport = o.contactObject != 0 && o.contactObject == o.assignedTransport;
    // A blocked arrival counts as being home only without an assigned transport; with one, the
    // unit must come within 40 or touch that transport.
    if (d <= HOME_REACHED || (IsArrivalBlocked(unit) && o.assignedTransport == 0) || touchedTransport) {
      ArriveHome(unit, false);
      // With a carrier set the unit has been taken aboard and must not be steered further.
      // Otherwise it falls through and still cruises this tick.
      if (o.carrier != 0) return 1;
    }
  }
  TurnStep(unit);
  bool vertical = (o.controlFlags & CONTROL_VERTICAL_MANOEUVRE) != 0;
  // Cruising lasts until the descent distance is reached: altitude 80 at speed 3 gives 24, so d =
  // 30 flies on and d = 20 goes to the landing part below.
  if (p.altitude == 0 || (DescentDistance(unit) < d && !vertical)) {
    AdjustAltitudeWhenOff(unit);
    // A ground unit that is still off its heading and touches nothing snaps to the desired
    // heading, and skips engagement for this tick.
    if (p.altitude < 1 && GetHeadingError(unit) != 0 && o.contactObject == 0) {
      p.heading = static_cast<int16_t>(NormaliseHeading(p.desiredHeading));
      o.controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
      Cruise(unit);
      return 1;
    }
    Cruise(unit);
    EngageOnTheWay(unit);
    return 1;
  }
  // A heading hold or a waiting command suppresses the landing request.
  if (o.headingHold == 0 && !HasQueuedCommand(unit)) ReturnToNearestBase(unit, d);
  Cruise(unit);
  bool carriedOver = o.transportState == 2 || o.transportState == 3;
  if (!vertical && d <= 2.0f * o.speed && HasQueuedCommand(unit) && !carriedOver) {
    o.controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
    o.programCursor = 0;
  }
  // Within one tick's travel the unit would overshoot, so it stops; planes keep their velocity.
  if (!IsPlane(unit) && d <= o.speed) StopHorizontal(unit);
  return 1;
}

int32_t GoToLocation(int32_t unit) {
  if (!IsLiveObject(unit)) return 1;
  ObjectRecord& o = gObjects[unit];
  PlacementRecord& p = gPlacements[unit];
  bool special = (o.controlFlags & CONTROL_SPECIAL_ACTION) != 0;
  bool recon = (o.controlFlags & CONTROL_RECON_TRIP) != 0;
  // The special actions are sorted out before any travel, because most of them replace the
  // handler. A drop with a barrier weapon passes through here on purpose of the test and is caught
  // by the barrier case further down.
  if (special) {
    if (o.primaryCommand == ROLE_BUILD && o.weaponType > 0) {
      InstallBehaviourHandler(unit, GetHandler(TRAVEL_TO_BUILD_SITE));
      return 1;
    }
    if (o.primaryCommand == ROLE_DROP && !(o.weaponType > 0 && IsBarrierWeapon(o.weaponType))) {
      InstallBehaviourHandler(unit, GetHandler(APPROACH_AND_FIRE));
      StartPathWhenAllowed(unit);
      return 1;
    }
    if (o.primaryCommand == ROLE_PICKUP && o.passengerCount > 0) {
      int32_t first = o.passengers[0];
      // The move order goes to the first passenger, and the carrying unit itself does nothing more
      // this tick.
      if (IsLiveObject(first)) IssueOrderNow(first, o.targetX, o.targetY, 0, ORDER_MOVE);
      return 1;
    }
  }
  if (!(o.primaryCommand == ROLE_BUILD && special) && o.weaponType > 0 && IsBarrierWeapon(o.weaponType) &&
      (special || recon)) {
    InstallBehaviourHandler(unit, GetHandler(LAY_BARRIERS));
    o.phaseCounter2 = 0;
    StartPathWhenAllowed(unit);
    return 1;
  }
  // A recon trip follows its target as it moves. Slot 0 and negative values count as no target.
  if (recon && o.target > 0 && IsLiveObject(o.target)) {
    o.targetX = TruncateWorldUnits(gPlacements[o.target].x);
    o.targetY = TruncateWorldUnits(gPlacements[o.target].y);
  }
  // The map test comes first, so a unit it reports as outside does not use up a path allowance and
  // is steered directly.
  if (!IsObjectOutsideMap(unit, -EDGE_MARGIN) && StartPathWhenAllowed(unit)) return 1;
  RotateTurretToTarget(unit, 0);
  float dx = static_cast<float>(o.targetX) - p.x, dy = static_cast<float>(o.targetY) - p.y;
  if (dx != 0.0f || dy != 0.0f) SetDesiredHeading(unit, dx, dy);
  float tx = static_cast<float>(o.targetX), ty = static_cast<float>(o.targetY);
  float d = static_cast<float>(WholeUnitDistance(unit, tx, ty));
  SlowDownOnArrival(unit, d);
  if (recon) {
    bool atTarget = false;
    if (o.target > 0 && IsLiveObject(o.target) && d < gObjects[o.target].length) {
      TerrainModeScope scope;
      gTerrainStructureMode = STRUCTURE_MODE_BUILD_SITE;
      gTerrainMover = unit;
      gTerrainExcludedObject = unit;
      // The last hit is cleared before the query, so that an object left from an earlier query
      // cannot pass for the target.
      gLastTerrainObject = 0;
      GetTerrainTypeAt(TruncateWorldUnits(p.x), TruncateWorldUnits(p.y));
      atTarget = gLastTerrainObject == o.target;
    }
    if (d <= RECON_REACHED || atTarget) {
      RadarScan(unit);
      d = static_cast<float>(WholeUnitDistance(unit, tx, ty));
      // Standing on the target is enough to scan but not to finish: with a target of length 60 and
      // d = 45 the scan runs, and the trip goes on until d is 32 or less.
      if (d <= RECON_REACHED) {
        o.handlerHold = 0;
        if (!HasQueuedCommand(unit)) {
          // The destination for the return order is read after this call and after the old orders
          // are removed.
          SetTargetToHome(unit);
          o.phaseCounter = 0;
          RemoveUnitFromOrderLists(unit);
          // In a network game only units of the local side have their position rounded here.
          if ((gNetMode == 0 || p.side == SIDE_LOCAL) && p.altitude < 1) {
            StopHorizontal(unit);
            p.x = static_cast<float>(TruncateWorldUnits(p.x));
            p.y = static_cast<float>(TruncateWorldUnits(p.y));
          }
          IssueOrder(unit, o.destinationX, o.destinationY, 0, ORDER_RETURN_TO_BASE);
          return 1;
        }
      }
    }
  } else if (p.altitude < 1 && d <= 2.0f * o.length &&
             FindStationaryObjectNear(o.targetX, o.targetY, HOME_TAKEN_RADIUS, unit) != 0) {
    // The goal is taken by something standing within 64 of it, so the move ends at up to two hull
    // lengths away.
    InstallBehaviourHandler(unit, HANDLER_ADVANCE_PROGRAM);
    if (p.altitude < 2) o.stopRequested = 1;
    StopHorizontal(unit);
    return 1;
  }
  bool done = d <= o.speed ||
              (o.contactObject != 0 && ((!recon && d < TOUCH_ARRIVAL) || IsArrivalBlocked(unit)));
  // Arrival does not return: the unit still turns and gets a velocity this tick, and the stop
  // request is left for later. A vertical manoeuvre postpones arrival even at the goal.
  if (done && !(o.controlFlags & CONTROL_VERTICAL_MANOEUVRE)) {
    o.phaseCounter = 0;
    InstallBehaviourHandler(unit, HANDLER_ADVANCE_PROGRAM);
    if (p.altitude < 2) o.stopRequested = 1;
  }
  TurnStep(unit);
  // A special action keeps an aircraft in level travel even inside its descent distance.
  if (p.altitude < 1 || d > DescentDistance(unit) || special) {
    AdjustAltitudeWhenOff(unit);
    o.controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
    Cruise(unit);
    if (!(o.controlFlags & CONTROL_NO_ENGAGEMENT)) EngageOnTheWay(unit);
    return 1;
  }
  ReturnToNearestBase(unit, d);
  Cruise(unit);
  if (!IsPlane(unit) && d <= o.speed) StopHorizontal(unit);
  return 1;
}

int32_t StageToLocation(int32_t unit) {
  if (!IsLiveObject(unit)) return 1;
  ObjectRecord& o = gObjects[unit];
  PlacementRecord& p = gPlacements[unit];
  RotateTurretToTarget(unit, 0);
  bool member = o.taskForceId != 0 && o.packageRole != 1;
  if (!member) {
    int32_t followed = o.orderState;
    if (followed > 0 && IsLiveObject(followed)) {
      o.targetX = TruncateWorldUnits(gPlacements[followed].x);
      o.targetY = TruncateWorldUnits(gPlacements[followed].y);
      bool still = gObjects[followed].velocityX == 0.0f && gObjects[followed].velocityY == 0.0f;
      // Counts the ticks the followed object has stood still; any movement starts the count again.
      // The landing test below needs more than 32.
      o.phaseCounter = still ? o.phaseCounter + 1 : 0;
    }
    StartPathWhenAllowed(unit);
  } else {
    ++o.engageTicks;
    if (o.packageRole == 3) o.orderState = o.taskForceLeader;
    // Members look for a target once engageTicks reaches 40, and until then keep regrouping.
    int32_t found = o.engageTicks >= MEMBER_SEARCH_TICKS ? FindTargetForObject(unit) : 0;
    if (found > 0) {
      EngageFoundTarget(unit, found);
    } else {
      // The station behind the leader moves with it: the members' target
      // points follow where the leader is going.
      RegroupOnLeader(unit);
      StartPathWhenAllowed(unit);
    }
  }
  // Measured after the target point has been refreshed, so both the stop test and the heading use
  // the current place.
  int32_t d = WholeUnitDistance(unit, static_cast<float>(o.targetX), static_cast<float>(o.targetY));
  if (d > o.stageDistance && !IsArrivalBlocked(unit)) {
    float dx = static_cast<float>(o.targetX) - p.x, dy = static_cast<float>(o.targetY) - p.y;
    if (dx != 0.0f || dy != 0.0f) SetDesiredHeading(unit, dx, dy);
    // Turning goes directly and not through TurnStep, which would zero the count of still ticks.
    TurnTowardDesiredHeading(unit);
    Cruise(unit);
    if (o.phaseCounter > STAGE_LANDING_TICKS && p.altitude >= 1 && static_cast<float>(d) <= DescentDistance(unit))
      ReturnToNearestBase(unit, static_cast<float>(d));
    EngageOnTheWay(unit);
    return 1;
  }
  InstallBehaviourHandler(unit, HANDLER_ADVANCE_PROGRAM);
  o.controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
  o.phaseCounter = 0;
  if (p.altitude < 1) {
    p.altitude = 0;
    o.stopRequested = 1;
    StopHorizontal(unit);
  } else if (IsHeli(unit)) {
    StopHorizontal(unit);
  }
  o.velocityZ = 0.0f;
  return 1;
}
