// ExecuteOrderStep: one order-list entry becomes the unit's target,
// destination, speed and behaviour program.
#include <cmath>
#include <cstdint>

#include "world/build_entries.h"
#include "world/combat.h"
#include "world/objects/resource_record.h"
#include "net/net_services.h"
#include "render/view_transform.h"
#include "order_interface.h"
#include "world/behaviour_table.h"
#include "world/map/map_store.h"
#include "world/objects/object_checks.h"
#include "world/objects/objects.h"
#include "order_codes.h"
#include "order_lists.h"
#include "world/transports.h"
#include "world/unit_motion.h"
#include "world/unit_queries.h"
#include "world/objects/world_units.h"
#include "platform/angles.h"

namespace {

constexpr int32_t HOME_PLANE = 1;
constexpr int32_t HOME_HELI = 2;
constexpr int32_t HOME_SILO = 19;
constexpr int32_t ARMOR_WEAPON_MODULE = 12;
constexpr int32_t ARMOR_SPOTTER = 47;
constexpr int32_t MEDIUM_SEA = 2;

// Carries one order through ExecuteOrderStep: BuildProgram fills the program, WriteAndStart copies
// it into the unit, and AfterStart and TakeOutOfCarrier act on the outcome.
struct Dispatch {
  int32_t u;            // the unit
  int32_t t;            // the target slot, 0 none
  int32_t second;       // the second object slot, 0 none
  const CommandRecord* rec;
  int32_t takeOff;      // the take-off step put first, 0 none
  int32_t program[ORDER_STEPS];
  // 0 means the order writes no program, -1 that the attack already running goes on; WriteAndStart
  // does nothing for either.
  int32_t length;
  bool fromFirst;       // written from position 0, over the take-off
  bool keepCursor;      // the cursor is not reset first
  // Set once the new program has been advanced; without it TakeOutOfCarrier unloads nobody.
  bool started;
};

bool IsAircraft(const ObjectRecord& o) { return o.homeBehaviour == HOME_PLANE || o.homeBehaviour == HOME_HELI; }
int32_t Armor(int32_t obj) { return gResources[gObjects[obj].resourceIndex].armor; }
int32_t ResourceType(int32_t obj) { return gResources[gObjects[obj].resourceIndex].type; }

// The carrier the unit is in goes before the transport assigned to it; -1 when neither is a valid
// slot.
int32_t TransportSlot(int32_t obj) {
  int32_t c = SlotFromIndexPlusOne(gObjects[obj].carrier);
  if (IsValidSlot(c)) return c;
  int32_t t = SlotFromIndexPlusOne(gObjects[obj].assignedTransport);
  return IsValidSlot(t) ? t : -1;
}

// The step that follows an arrival. The home behaviour decides first, so the staging orders make a
// difference only for units that are neither planes nor helicopters.
int32_t IdleStep(const ObjectRecord& o, int32_t order) {
  if (o.homeBehaviour == HOME_PLANE) return CLOSE_PATROL;
  if (o.homeBehaviour == HOME_HELI) return WAIT_FOR_ORDERS_AND_SCAN;
  return order == ORDER_STAGE || order == ORDER_STAGE_WITH_TARGET ? WAIT_NEXT_COMMAND : WAIT_FOR_ORDERS_AND_SCAN;
}

// Appends to the program, so a case can build it in several calls, as ORDER_PICK_UP does. Steps
// beyond ORDER_STEPS are dropped.
void Steps(Dispatch& d, std::initializer_list<int32_t> steps) {
  for (int32_t s : steps) {
    if (d.length < ORDER_STEPS) d.program[d.length++] = s;
  }
}

// Codes outside the list are recorded as 0: a move (3) gives 3, code 33 gives 13, and a rally (38)
// gives 0.
int32_t CurrentOrderOf(int32_t code) {
  if ((code >= 1 && code <= 7) || code == 11 || code == 12 || code == 13) return code;
  return code == ORDER_PICK_UP_AIR_FIRST ? ORDER_PICK_UP : 0;
}

// The margin widens the map on all four sides: with a margin of 100, a unit at x = -60 still
// counts as inside. A point exactly on the limit is inside.
bool OutsideMapBy(int32_t obj, float margin) {
  float w = static_cast<float>(gMapWidth * MAP_CELL_UNITS);
  float h = static_cast<float>(gMapHeight * MAP_CELL_UNITS);
  const PlacementRecord& p = gPlacements[obj];
  return p.x < -margin || p.y < -margin || p.x > w + margin || p.y > h + margin;
}

void SwitchToWeaponSlot0(ObjectRecord& o) {
  o.weaponRange = o.slotRange[0];
  o.weaponType = o.slotWeapon[0];
  o.weaponFlags = static_cast<uint32_t>(o.slotFlags[0]);
  o.weaponSound = o.slotSound[0];
  o.weaponDamage = o.slotDamage[0];
  o.weaponCost = o.slotCost[0];
  o.salvoCount = o.slotShots[0];
}

// Drops the detour, path, contact and engagement state of the last order so that it does not leak
// into the next one. It must run before the new order sets its own fields.
void ResetForOrder(int32_t u) {
  ObjectRecord& o = gObjects[u];
  o.phaseCounter2 = 0;
  o.detourTicks = 0;
  o.detourState = 0;
  o.contactObject = 0;
  o.blockedTicks = 0;
  o.pathState = 0;
  o.savedHandler = HANDLER_NONE;
  o.targetLock = 0;
  o.nearestAirContact = 0;
  o.threatSource = 0;
  o.engagedTarget = 0;
  o.engageTicks = 0;
  if (gPlacements[u].side == SIDE_LOCAL) gIdleTauntCounter = 0;
}

// A grounded or carried aircraft takes off first; the order's steps follow.
void InsertTakeOff(Dispatch& d) {
  ObjectRecord& o = gObjects[d.u];
  PlacementRecord& p = gPlacements[d.u];
  bool grounded = p.altitude < 1;
  // The waiting behaviour becomes the default first, because the take-off is looked up from the
  // default just below.
  if (grounded && o.homeBehaviour == HOME_HELI) p.defaultBehaviour = HELI_WAITING;
  if (grounded && o.homeBehaviour == HOME_PLANE) p.defaultBehaviour = PLANE_WAITING;
  int32_t followUp = GetFollowUpBehaviour(p.defaultBehaviour);
  // When the default has no follow-up, an aircraft that is grounded or carried tries its home
  // behaviour instead.
  if (followUp == 0 && IsAircraft(o) && (grounded || o.carrier != 0)) followUp = GetFollowUpBehaviour(o.homeBehaviour);
  if (followUp == 0) return;
  // The take-off also becomes the default, but BuildProgram may replace that; d.takeOff keeps the
  // step for WriteAndStart.
  p.defaultBehaviour = followUp;
  d.takeOff = followUp;
}

// One number with two uses, told apart by its sign: above 0 it is a camera mode that follows the
// unit and leaves the speed alone, below 0 a speed in hundredths, so -250 gives 2.5. 0 means full
// speed.
void ApplySpeedOrView(int32_t u, int32_t value) {
  ObjectRecord& o = gObjects[u];
  if (value > 0) {
    gPreviousFollowObject = gCameraTargetObject;
    gCameraTargetObject = u;
    gCameraMode = value;
  } else if (value < 0) {
    o.speed = static_cast<float>(-value) * 0.01f;
  } else {
    o.speed = o.maxSpeed;
  }
}

// A ship whose way ahead is not water backs up first.
bool NeedsBackUp(int32_t u) {
  ObjectRecord& o = gObjects[u];
  // Only a ship on the water, not carried and inside the map is probed; one still coming in from
  // beyond the edge goes straight on.
  if (o.medium != MEDIUM_SEA || gPlacements[u].altitude > 0 || o.carrier != 0 || OutsideMapBy(u, 0.0f)) return false;
  o.phaseCounter = 0;
  // The sweep starts 8 units ahead, so its front lies length + 8 (and the
  // speed) ahead along the heading.
  const PlacementRecord& p = gPlacements[u];
  // The sine is subtracted because a heading with a positive sine points toward smaller y.
  float radians = AngleToRadians(WrapAngle(p.heading));
  int32_t ax = TruncateWorldUnits(p.x + std::cos(radians) * 8.0f);
  int32_t ay = TruncateWorldUnits(p.y - std::sin(radians) * 8.0f);
  int32_t ahead = ProbeTerrainAhead(u, p.heading, ax, ay);
  // A stealthy ship does not back up whatever the probe found, though its phase counter has been
  // cleared by then.
  if ((o.flags & OBJ_FLAG_STEALTHY) != 0) return false;
  return !(ahead == TERRAIN_OCEAN || ahead == TERRAIN_RIVER || ahead == TERRAIN_STREAM);
}

// Patrol (2 and 9), stop (20) and converge (37) are left out: their cases in BuildProgram set the
// fields they need, and AfterStart passes them over as well.
bool UsesCommonEffects(int32_t code) {
  switch (code) {
    case 1: case 3: case 4: case 5: case 6: case 7: case 8: case 10: case 13: case 15: case 16:
    case 17: case 28: case 31: case 33: case 34: case 38:
      return true;
    default:
      return false;
  }
}

bool AlreadyAttacking(int32_t u, int32_t t) {
  const ObjectRecord& o = gObjects[u];
  bool attackHandler = RunsBehaviour(u, MOVE_TO_TARGET) || RunsBehaviour(u, FIRE_ORDINANCE) ||
                       RunsBehaviour(u, CONTINUE_MOTION);
  // The target must be the same and the program must begin with MOVE_TO_TARGET, so one with
  // another step in front, such as a take-off, does not match.
  return attackHandler && o.target == t && t > 0 && o.behaviourProgram[0] == MOVE_TO_TARGET;
}

void CommonEffects(Dispatch& d) {
  ObjectRecord& o = gObjects[d.u];
  int32_t code = d.rec->orderCode;
  // A repeated attack on the same target leaves here, so the running attack keeps its flags, order
  // state and target point.
  if (code == ORDER_ATTACK && AlreadyAttacking(d.u, d.t)) return;
  if ((o.controlFlags & CONTROL_VERTICAL_MANOEUVRE) != 0) {
    o.controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
    // The vertical speed has to go together with the flag, or the unit would keep climbing or
    // sinking with no manoeuvre to end it.
    o.velocityZ = 0.0f;
  }
  o.orderState = 0;
  // All flags are dropped before BuildProgram runs, so the ones it sets for recon, patrol and
  // build survive.
  o.controlFlags = 0;
  switch (code) {
    // Attack and pick-up store -1 for a missing target, recon stores the slot as found, and moves
    // store -1. Protect, build and stage leave the old target in place here.
    case 1: case 13: case 17: case 33: o.target = d.t > 0 ? d.t : -1; break;
    case 4: case 16: o.target = d.t; break;
    case 3: case 5: case 8: case 10: case 28: case 31: case 34: case 38: o.target = -1; break;
    default: break;
  }
  o.targetX = d.rec->x;
  o.targetY = d.rec->y;
  o.destinationX = d.rec->x;
  o.destinationY = d.rec->y;
}

// Returns false for the early exits that keep the previous step's entry.
bool BuildProgram(Dispatch& d) {
  ObjectRecord& o = gObjects[d.u];
  PlacementRecord& p = gPlacements[d.u];
  const CommandRecord& r = *d.rec;
  int32_t idle = IdleStep(o, r.orderCode);
  switch (r.orderCode) {
    case ORDER_ATTACK:
      if (p.side == SIDE_LOCAL || p.side == SIDE_OTHER) RequestAttackMusic();
      if (Armor(d.u) == ARMOR_WEAPON_MODULE) {
        // A weapon module fires at once and gets no program; returning false also skips the sounds
        // and the unloading.
        FireWeaponAtTarget(d.u, d.t);
        return false;
      }
      if (HasSpotterPartner(d.u) || (o.controlFlags & CONTROL_NO_ENGAGEMENT) != 0 ||
          (Armor(d.u) == ARMOR_SPOTTER && !IsInfantry(d.u))) {
        Steps(d, {TRAVEL_AT_TARGET, PROGRAM_END});
        // The passengers are tagged with the unit's unique id. The loop stops at MAX_PASSENGERS as
        // well, so a larger count cannot read past the array.
        for (int32_t i = 0; i < o.passengerCount && i < MAX_PASSENGERS; ++i) {
          if (IsValidSlot(o.passengers[i])) gObjects[o.passengers[i]].creationTag = static_cast<int32_t>(o.uniqueId);
        }
      } else if (AlreadyAttacking(d.u, d.t)) {
        d.length = -1;  // nothing changes
      } else {
        // The one program that closes with PROGRAM_RESTART. AlreadyAttacking recognises it by its
        // first step, so the two must change together.
        Steps(d, {MOVE_TO_TARGET, FIRE_ORDINANCE, CONTINUE_MOTION, PROGRAM_RESTART});
        p.defaultBehaviour = PATROL_AROUND;
      }
      return true;
    case ORDER_PATROL:
    case ORDER_PATROL_LEAVING_TRANSPORT:
      if (o.primaryCommand == ROLE_MARK_LINKS) {
        MarkLinkedObjects(d.u);
        // The marking role is used up by its first patrol order; with role 1 the next one takes
        // the ordinary patrol path below.
        o.primaryCommand = 1;
        return false;
      }
      Steps(d, {PATROL_AROUND, PROGRAM_END});
      // For a patrol, x is a path number and not a coordinate. 0 means no path: the unit's present
      // position becomes the anchor instead.
      o.patrolPath = r.x;
      o.patrolPoint = 0;
      o.destinationX = 0;
      o.destinationY = 0;
      o.target = -1;
      p.defaultBehaviour = PATROL_AROUND;
      if (r.x == 0) {
        o.anchorX = static_cast<int32_t>(p.x);
        o.anchorY = static_cast<int32_t>(p.y);
        o.controlFlags |= CONTROL_SPECIAL_ACTION;
      }
      if (r.orderCode == ORDER_PATROL_LEAVING_TRANSPORT) {
        LeaveAssignedTransport(d.u);
        // Out of the transport, the unit takes its present position as destination and home,
        // replacing the zero destination set above.
        o.destinationX = o.homeX = static_cast<int32_t>(p.x);
        o.destinationY = o.homeY = static_cast<int32_t>(p.y);
      }
      return true;
    case ORDER_RALLY:
      // The coast step takes position 0 and the move case appends the rest, so an ordinary rally
      // reads coast, TO_BASE_2, idle step, end.
      d.fromFirst = true;
      d.program[0] = COAST_ALONG_HEADING;
      d.length = 1;
      o.destinationX = o.homeX = r.x;
      o.destinationY = o.homeY = r.y;
      [[fallthrough]];
    case ORDER_MOVE:
      if ((o.flags & OBJ_FLAG_NO_SUPPLY_OR_FOG) != 0) {
        Steps(d, {TRAVEL_TO_SUPPLY, PROGRAM_END});
        o.orderState = d.t;
      } else if (d.t > 0 && p.altitude < 1 && r.orderCode == ORDER_MOVE) {
        if (o.assignedTransport != 0) LeaveAssignedTransport(d.u);
        if (o.carrier != 0) LeaveCarrier(d.u);
        o.homeBase = IndexPlusOne(d.t);
        o.targetX = o.destinationX = static_cast<int32_t>(gPlacements[d.t].x);
        o.targetY = o.destinationY = static_cast<int32_t>(gPlacements[d.t].y);
        Steps(d, {BOARD_HOME_BASE, PROGRAM_END});
        p.defaultBehaviour = PATROL_AROUND;
      } else {
        Steps(d, {TO_BASE_2, idle, PROGRAM_END});
      }
      return true;
    case ORDER_RECON:
      Steps(d, {GO_TO_LOCATION, TO_BASE, PROGRAM_END});
      o.controlFlags = CONTROL_RECON_TRIP;
      p.defaultBehaviour = PATROL_AROUND;
      return true;
    case ORDER_RETURN_TO_BASE:
      // A home of 0, 0 without an assigned transport means there is no base to return to, so the
      // unit patrols instead.
      if (o.homeX == 0 && o.homeY == 0 && o.assignedTransport == 0) {
        Steps(d, {PATROL_AROUND, PROGRAM_END});
      } else {
        // The home point replaces the ordered point that CommonEffects stored.
        o.targetX = o.destinationX = o.homeX;
        o.targetY = o.destinationY = o.homeY;
        Steps(d, {TO_BASE, PROGRAM_END});
      }
      p.defaultBehaviour = PATROL_AROUND;
      return true;
    case ORDER_PROTECT:
      // With nothing to protect, the program is ended on the spot and nothing is started.
      if (d.t <= 0) {
        o.programCursor = 0;
        o.behaviourProgram[0] = PROGRAM_END;
        return false;
      }
      Steps(d, {PROTECT_AND_DEFEND, PROGRAM_END});
      o.orderState = d.t;
      p.defaultBehaviour = PROTECT_AND_DEFEND;
      return true;
    case ORDER_BUILD: {
      if (o.primaryCommand == ROLE_BUILD) {
        int32_t resource = 0, cost = 0;
        // The entry number is read from the record itself, because d.t comes from looking that
        // number up as an object id. If the lookup of the entry fails, the weapon type and cost
        // stay as they were.
        if (static_cast<int32_t>(r.targetId) < BuildEntryCount() &&
            GetBuildEntry(static_cast<int32_t>(r.targetId), &resource, &cost)) {
          o.weaponType = resource;
          o.weaponCost = cost;
        }
        o.target = d.second;
        Steps(d, {TRAVEL_TO_BUILD_SITE, PROGRAM_END});
      } else {
        o.target = d.t;
        Steps(d, {GO_TO_LOCATION, PROGRAM_END});
      }
      p.defaultBehaviour = 0;
      o.targetX = o.anchorX = r.x;
      o.targetY = o.anchorY = r.y;
      o.controlFlags |= CONTROL_SPECIAL_ACTION;
      return true;
    }
    case ORDER_LEAVE_TRANSPORT: {
      int32_t tr = TransportSlot(d.u);
      // Without a valid transport this is false, and the unit gets MOVE_FROM_PARENT like the
      // passenger of a ship or vehicle.
      bool plane = tr >= 0 && gObjects[tr].homeBehaviour == HOME_PLANE;
      Steps(d, {plane ? AIR_DROP_PASSENGERS : MOVE_FROM_PARENT, idle, PROGRAM_END});
      return true;
    }
    case ORDER_MOVE_WITH_CARRIER: Steps(d, {MOVE_WITH_PARENT, idle, PROGRAM_END}); return true;
    case ORDER_PICK_UP: {
      Steps(d, {TRAVEL_TO_PICKUP, PICKUP_TARGET});
      // The follow-up goes between the pick-up and the way home. Here the home behaviour is asked
      // before the default, the reverse of InsertTakeOff; the program has five steps with a
      // follow-up and four without.
      int32_t followUp = GetFollowUpBehaviour(o.homeBehaviour);
      if (followUp == 0) followUp = GetFollowUpBehaviour(p.defaultBehaviour);
      if (followUp != 0) Steps(d, {followUp});
      Steps(d, {TO_BASE, PROGRAM_END});
      p.defaultBehaviour = PATROL_AROUND;
      return true;
    }
    case ORDER_STAGE: Steps(d, {TRAVEL_TO_STAGE, idle, PROGRAM_END}); return true;
    case ORDER_RECON_NEW_BASE:
      Steps(d, {GO_TO_LOCATION, SET_OLD_BASE, TO_BASE, PROGRAM_END});
      o.controlFlags = CONTROL_RECON_TRIP;
      p.defaultBehaviour = PATROL_AROUND;
      return true;
    case ORDER_SUPPLY_DROP:
      // Written over the take-off, so LAND_SUPPLY is the first step even for an aircraft that
      // would otherwise take off first.
      d.fromFirst = true;
      Steps(d, {LAND_SUPPLY, TO_BASE, PROGRAM_END});
      return true;
    case ORDER_STOP:
      // Stop writes its end step straight into the unit and leaves the length at 0, so
      // WriteAndStart starts nothing and a carried unit stays aboard.
      o.orderState = 0;
      o.controlFlags = 0;
      o.programCursor = 0;
      o.behaviourProgram[0] = PROGRAM_END;
      return true;
    case ORDER_FOLLOW:
      Steps(d, {FOLLOW_TO_LOCATION, idle, PROGRAM_END});
      o.orderState = d.t;
      if (p.altitude < 1) o.velocityX = o.velocityY = 0.0f;
      return true;
    case ORDER_STAGE_WITH_TARGET:
      Steps(d, {STAGE_TO_LOCATION, idle, PROGRAM_END});
      o.orderState = d.t;
      return true;
    case ORDER_PICK_UP_AIR_FIRST:
      // An aircraft with a clear line and less than 200 units to go skips the travel step: at 199
      // it begins by waiting, at 200 it still travels.
      if (IsAircraft(o) && d.t > 0 && IsStraightLineClear(d.u, r.x, r.y) &&
          WholeUnitDistance(d.u, gPlacements[d.t].x, gPlacements[d.t].y) < 200) {
        d.fromFirst = true;
        d.keepCursor = true;
        Steps(d, {WAIT_TO_PICKUP, PICKUP_TARGET, PROGRAM_END});
      } else {
        Steps(d, {TRAVEL_TO_PICKUP, PICKUP_TARGET, PROGRAM_END});
      }
      p.defaultBehaviour = o.homeBehaviour;
      return true;
    case ORDER_RIDE_TRANSPORT: Steps(d, {TRAVEL_TRANS, idle, PROGRAM_END}); return true;
    case ORDER_CONVERGE:
      d.fromFirst = true;
      d.keepCursor = true;
      Steps(d, {CONVERGE_ON_TARGET, PROGRAM_END});
      o.target = d.t;
      o.targetX = o.destinationX = r.x;
      o.targetY = o.destinationY = r.y;
      o.controlFlags = 0;
      return true;
    default:
      // The length stays 0, so the unit's program remains as it was.
      return true;  // no program
  }
}

void WriteAndStart(Dispatch& d) {
  if (d.length <= 0) return;
  ObjectRecord& o = gObjects[d.u];
  int32_t pos = 0;
  if (d.fromFirst) {
    // Rally keeps its coast step first; the take-off, if any, follows it.
    int32_t lead = d.rec->orderCode == ORDER_RALLY ? 1 : 0;
    for (int32_t i = 0; i < lead; ++i) o.behaviourProgram[pos++] = d.program[i];
    // With a take-off, a rally reads coast, take-off, TO_BASE_2, idle step, end. The other orders
    // that write from the first position lose the take-off.
    if (d.takeOff != 0 && lead > 0) o.behaviourProgram[pos++] = d.takeOff;
    for (int32_t i = lead; i < d.length && pos < ORDER_STEPS; ++i) o.behaviourProgram[pos++] = d.program[i];
  } else {
    if (d.takeOff != 0) o.behaviourProgram[pos++] = d.takeOff;
    for (int32_t i = 0; i < d.length && pos < ORDER_STEPS; ++i) o.behaviourProgram[pos++] = d.program[i];
  }
  // The cursor must be back at 0 before the program is advanced, so that the new first step
  // starts. Orders with keepCursor go on from where it stood.
  if (!d.keepCursor) o.programCursor = 0;
  AdvanceBehaviourProgram(d.u);
  d.started = true;
}

bool IsMoveOrder(int32_t code) {
  return code == 3 || code == 8 || code == 10 || code == 15 || code == 28 || code == 31 || code == 34;
}

// Runs even when no program was started, as after a repeated attack.
void AfterStart(Dispatch& d) {
  ObjectRecord& o = gObjects[d.u];
  const CommandRecord& r = *d.rec;
  int32_t code = r.orderCode;
  if (!UsesCommonEffects(code)) return;
  int32_t tr = TransportSlot(d.u);
  bool quietMove = code == ORDER_MOVE && (o.flags & OBJ_FLAG_NO_SUPPLY_OR_FOG) != 0;
  // A carried unit is silent unless its transport is in transport state 3.
  if (IsMoveOrder(code) && !quietMove && (o.carrier == 0 || (tr >= 0 && gObjects[tr].transportState == 3))) {
    PlayMoveSound(d.u);
  }
  // Only the first step of a list turns the unit at once, and only if no take-off or back-up comes
  // first. The point it faces was stored by CommonEffects.
  if ((code == ORDER_RIDE_TRANSPORT || code == ORDER_LEAVE_TRANSPORT) && d.takeOff == 0 && gOrderFirstStep) {
    FaceTargetPoint(d.u);
  }
  if (code == ORDER_MOVE && o.primaryCommand == ROLE_SUPPLY && o.assignedTransport != 0 && o.medium != MEDIUM_SEA) {
    LeaveAssignedTransport(d.u);
  }
  bool lodgeTransport = ResourceType(d.u) == RESOURCE_LODGETRANSPORT;
  // The ordered point becomes the new home of a unit that leaves a transport or is more than 100
  // units beyond the map. Planes, lodge transports and units in transport state 2 or 3 keep the
  // home they have.
  if (o.transportState != 2 && o.transportState != 3 &&
      (code == ORDER_LEAVE_TRANSPORT || OutsideMapBy(d.u, 100.0f)) && !lodgeTransport &&
      o.homeBehaviour != HOME_PLANE) {
    o.homeX = r.x;
    o.homeY = r.y;
  }
  if (o.carrier != 0) o.velocityX = o.velocityY = 0.0f;
}

void TakeOutOfCarrier(const Dispatch& d) {
  ObjectRecord& o = gObjects[d.u];
  if (!d.started || o.carrier == 0 || Armor(d.u) == ARMOR_WEAPON_MODULE) return;
  int32_t c = SlotFromIndexPlusOne(o.carrier);
  // When the carrier is down, the leaving unit is not unloaded here; its program, already started,
  // carries on from aboard.
  if (d.rec->orderCode == ORDER_LEAVE_TRANSPORT && IsValidSlot(c) && gPlacements[c].altitude < 1) return;
  UnloadPassenger(d.u);
}

}  // namespace

// Answers 1 on every path, also when the unit has gone since the order was given. Ids become slots
// only now, so the target is looked up as it stands at this moment.
int32_t ExecuteOrderStep(int32_t list, int32_t step, int32_t entry) {
  gOrderListWait[list] = 0;
  Dispatch d{};
  d.rec = &gOrderLists[list].steps[step][entry];
  d.u = FindObjectByUniqueId(d.rec->unitId);
  if (d.u <= 0) return 1;
  d.t = FindObjectByUniqueId(d.rec->targetId);
  d.second = FindObjectByUniqueId(d.rec->secondId);
  ObjectRecord* o = &gObjects[d.u];
  if (gPlacements[d.u].side == SIDE_LOCAL || gNetMode != 0) {
    // Orders in quick succession add up: 0, 120, 240, 360, and then no more. Starting from 359 the
    // highest value is 479.
    if (o->engageCooldown < 360) o->engageCooldown += 120;
  }
  if (gNetMode == 0) o->turnSlowdown = 1;
  if (d.rec->orderCode == ORDER_ATTACK) {
    ChooseWeaponForGivenTarget(d.u, d.t);
    // The top bit marks the value as set and the other 31 bits are the slot: 0x80000005 names slot
    // 5. It is cleared once read, so it does not carry over to another order.
    uint32_t passenger = o->weaponPassenger;
    o->weaponPassenger = 0;
    // The weapon chosen belongs to a passenger: that passenger takes the order.
    if ((passenger & 0x80000000u) != 0 && IsValidSlot(static_cast<int32_t>(passenger & 0x7FFFFFFFu))) {
      d.u = static_cast<int32_t>(passenger & 0x7FFFFFFFu);
      o = &gObjects[d.u];
    }
  }
  if (d.u != 0) ResetForOrder(d.u);
  if (gPlacements[d.u].side == SIDE_NEUTRAL && RunsBehaviour(d.u, END)) return 1;
  // A silo only stores the target of an attack; it gets no program and no movement.
  if (o->homeBehaviour == HOME_SILO) {
    if (d.rec->orderCode == ORDER_ATTACK) o->target = d.t;
    return 1;
  }
  o->pathAllowance = 1;
  InsertTakeOff(d);
  ApplySpeedOrView(d.u, d.rec->speedOrView);
  bool backUp = NeedsBackUp(d.u);
  if (backUp) {
    // Set here as well, because orders that skip CommonEffects would otherwise leave the ship with
    // its old destination.
    o->destinationX = d.rec->x;
    o->destinationY = d.rec->y;
  }
  o->currentOrder = CurrentOrderOf(d.rec->orderCode);
  if (o->primaryCommand == ROLE_DROP && (d.rec->orderCode == ORDER_DROP_ROLE || d.rec->orderCode == ORDER_BUILD)) {
    SwitchToWeaponSlot0(*o);
  }
  if (UsesCommonEffects(d.rec->orderCode)) CommonEffects(d);
  if (!BuildProgram(d)) return 1;
  // Backing up borrows the take-off's place, so it is added only when there is no take-off and the
  // program does not claim position 0. AfterStart then also skips facing the point.
  if (backUp && d.length > 0 && !d.fromFirst && d.takeOff == 0) d.takeOff = BACKUP_FIRST;
  WriteAndStart(d);
  AfterStart(d);
  TakeOutOfCarrier(d);
  if (step >= 1) {
    // Once this step is taken, the same entry of the step before is emptied; the entry number ties
    // a unit's steps together.
    CommandRecord& prev = gOrderLists[list].steps[step - 1][entry];
    prev.unitId = 0;
    prev.orderCode = 0;
    prev.targetId = 0;
  }
  return 1;
}
