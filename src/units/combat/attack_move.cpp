/*
 * Drives a unit toward its target until it can fire, one step per call of MoveToTarget. A call
 * first settles whether there is still a target, taking another from the attack group or leaving
 * the unit to FallBack. It then refreshes the target's position, picks the weapon and measures
 * distance and heading error, in that order, because the range depends on the weapon. Out of range
 * or off aim, the unit plans a path or keeps cruising; otherwise it passes over, backs off, rolls
 * in or moves its behaviour program on. Results are left in the object's fields and its installed
 * handler, not in the return value.
 */
#include <cmath>
#include <cstdlib>

#include "net/net_services.h"
#include "units/behaviour_program.h"
#include "engagement.h"
#include "units/air/flight.h"
#include "units/motion/heading_control.h"
#include "units/motion/travel_internal.h"
#include "units/motion/travel_moves.h"
#include "units/unit_classes.h"
#include "units/unit_services.h"
#include "weapons.h"
#include "world/behaviour_table.h"
#include "world/objects/objects.h"
#include "world/orders/issue_order.h"
#include "world/paths/line_tests.h"
#include "world/orders/order_codes.h"
#include "world/paths/path_following.h"
#include "world/orders/queued_commands.h"
#include "world/objects/resource_record.h"
#include "world/map/terrain_query.h"
#include "world/objects/world_units.h"

using namespace travel;

namespace {

constexpr int32_t AIM_TOLERANCE = 50;
constexpr int32_t CLIMB_TICKS = 20;
constexpr int32_t TURRET_LINK = 256;
constexpr uint32_t WEAPON_ALONG_HEADING = 0x4;
constexpr int32_t ARMOR_ROLLER = 20;
constexpr int32_t ARMOR_BELOW_GROUND_LANDER = 15;
constexpr int32_t ARMOR_INFANTRY = 1;
constexpr int32_t PASS_ALTITUDE = 11;
constexpr int32_t LONG_RANGE = 2000;
constexpr int32_t BREAK_AWAY_PHASE = 1365;
constexpr uint32_t FLAG_STEALTHY = OBJ_FLAG_STEALTHY;

// The mask also turns a negative weaponType into some type number, so callers must check that
// weaponType is above 0 before relying on the record.
const ResourceRecord* WeaponRecord(int32_t unit) {
  return ClassRecordOfType(gObjects[unit].weaponType & 0x7FFF);
}

bool WeaponIsLargeMissile(int32_t unit) {
  const ResourceRecord* w = WeaponRecord(unit);
  return gObjects[unit].weaponType > 0 && w && w->type == RESOURCE_LARGEMISSILE;
}

bool WeaponIsInfantryArmor(int32_t unit) {
  const ResourceRecord* w = WeaponRecord(unit);
  return gObjects[unit].weaponType > 0 && w && w->armor == ARMOR_INFANTRY;
}

// Units at altitude 2 or more keep their speed, so aircraft are not halted in mid-air.
void StopLow(int32_t unit) {
  if (gPlacements[unit].altitude < 2) StopHorizontal(unit);
}

// A neutral side counts as gone because a destroyed object turns neutral while its slot is still
// live.
bool TargetGone(int32_t unit) {
  int32_t t = gObjects[unit].target;
  return t < 0 || !IsLiveObject(t) || gPlacements[t].side == SIDE_NEUTRAL;
}

// While one of these runs, savedHandler is left as it is, so the handler stored there earlier is
// not lost.
bool KeepsSavedHandler(int32_t unit) {
  return RunsBehaviour(unit, FOLLOW_PATH_BEHAVIOUR) || RunsBehaviour(unit, MOVE_AWAY) || RunsBehaviour(unit, RUN_AWAY);
}

// Step 4: with no target left, the unit falls back to standing, goes home or
// patrols where it is.
int32_t FallBack(int32_t unit) {
  ObjectRecord& o = gObjects[unit];
  PlacementRecord& p = gPlacements[unit];
  bool queued = HasQueuedCommand(unit) != 0;
  if (queued) {
    // Emptying the program leaves the unit free for the waiting command, so no fallback handler is
    // installed over it.
    o.programCursor = 0;
    o.behaviourProgram[0] = 0;
    return 1;
  }
  o.programCursor = 0;
  o.phaseCounter = 0;
  bool special = (o.controlFlags & CONTROL_SPECIAL_ACTION) != 0;
  // Here orderState holds the index of an object to guard; while that object lives, guarding comes
  // before standing or going home.
  if (o.orderState > 0 && IsLiveObject(o.orderState)) {
    InstallBehaviourHandler(unit, GetHandler(PROTECT_AND_DEFEND));
    p.defaultBehaviour = PROTECT_AND_DEFEND;
    return 1;
  }
  if (!special && p.altitude < 1) {
    const ResourceRecord* r = ClassRecordOfObject(unit);
    // standingBehaviour is stored plus one, so that 0 can mean none.
    if (o.standingBehaviour > 0) InstallBehaviourHandler(unit, GetHandler(o.standingBehaviour - 1));
    else if (r && r->type == RESOURCE_LARGEMISSILE) InstallBehaviourHandler(unit, GetHandler(WAIT_FOR_ORDERS_AND_SCAN));
    else InstallBehaviourHandler(unit, GetHandler(WAIT_AND_DEFEND));
    p.altitude = 0;
    o.velocityX = o.velocityY = o.velocityZ = 0.0f;
    // A target lost while far off is still approached at its last known place: with range 200, a
    // distance above 300 issues the move. The order comes after the handler above so that it has
    // the last word.
    if (o.medium != 2 && o.targetDistance > 1.5f * static_cast<float>(o.weaponRange))
      IssueOrder(unit, o.targetX, o.targetY, 0, ORDER_MOVE);
    return 1;
  }
  // A home of (1, 1) stands for no home, and is accepted only when a transport is assigned.
  if (!special && p.altitude >= 1 && (o.assignedTransport != 0 || !(o.homeX == 1 && o.homeY == 1))) {
    o.targetX = o.destinationX = o.homeX;
    o.targetY = o.destinationY = o.homeY;
    IssueOrder(unit, o.homeX, o.homeY, 0, ORDER_RETURN_TO_BASE);
    return 1;
  }
  // What remains are units with the special action flag and flyers without a home; they circle
  // where they are.
  p.defaultBehaviour = PATROL_AROUND;
  IssueOrder(unit, TruncateWorldUnits(p.x), TruncateWorldUnits(p.y), 0, ORDER_PATROL);
  return 1;
}

// Step 6: a unit out of range whose way to the stand-off point is blocked
// plans a path; true when one started.
bool PathToStandOff(int32_t unit) {
  ObjectRecord& o = gObjects[unit];
  const PlacementRecord& p = gPlacements[unit];
  int32_t sx = 0, sy = 0;
  if (!StandOffPoint(TruncateWorldUnits(p.x), TruncateWorldUnits(p.y), o.targetX, o.targetY, o.weaponRange, &sx, &sy))
    return false;
  const ResourceRecord* tr = ClassRecordOfObject(o.target);
  int32_t blocked;
  {
    // The inner block limits the changed terrain mode to this one test, so the path planning below
    // runs under the usual mode.
    TerrainModeScope scope;
    if (tr && tr->companionImage.pixels != nullptr) gTerrainStructureMode = STRUCTURE_MODE_TILES_ONLY;
    blocked = IsRouteBlockedForUnit(unit, p.x, p.y, static_cast<float>(sx), static_cast<float>(sy));
  }
  if (!blocked) return false;
  // If no path to the stand-off point can start, the target's own position is tried.
  return StartPathMove(unit, sx, sy) || StartPathMove(unit, o.targetX, o.targetY);
}

// Steps 11 and 12 (single player): an attack pass of an aircraft, or a step
// back before firing; true when one of them took over.
bool PassOrBackOff(int32_t unit, int32_t d) {
  ObjectRecord& o = gObjects[unit];
  const PlacementRecord& p = gPlacements[unit];
  int32_t range = o.weaponRange;
  // With a range of 1200 a helicopter begins its pass below 200 units and a plane below 300.
  bool heliPass = IsHeli(unit) && d < range / 6;
  bool planePass = IsPlane(unit) && d < range / 4;
  if (p.altitude >= PASS_ALTITUDE && o.speed > 0.0f && (heliPass || planePass)) {
    // The program moves on before the manoeuvre starts, so the unit goes on to its next step
    // afterwards instead of repeating the approach.
    AdvanceBehaviourProgram(unit);
    InstallBehaviourHandler(unit, HANDLER_ADVANCE_PROGRAM);
    const ResourceRecord* r = ClassRecordOfObject(unit);
    if (IsPlane(unit) && o.targetAltitude < PASS_ALTITUDE && r && r->armor != ARMOR_BELOW_GROUND_LANDER) {
      InstallBehaviourHandler(unit, GetHandler(LOOP_AND_FOLLOW));
      // Set after the install, so that the loop hands over to the program when it ends.
      o.savedHandler = HANDLER_ADVANCE_PROGRAM;
      o.phaseCounter = 0;
    } else if (IsHeli(unit) || o.targetAltitude >= 10) {
      o.savedHandler = HANDLER_ADVANCE_PROGRAM;
      o.phaseCounter = IsHeli(unit) ? -1 : 0;
      o.phaseCounter2 = BREAK_AWAY_PHASE;
      ChooseBreakAwayTurn(unit);
    }
    return true;
  }
  // Units that are standing still, stealthy, long-ranged or armed with a large missile never step
  // back.
  bool common = range < LONG_RANGE && (o.flags & FLAG_STEALTHY) == 0 && !WeaponIsLargeMissile(unit) && o.speed > 0.0f;
  int32_t back = 0;
  // With range 600, a ground weapon closer than 100 backs off 120; in the other case a unit closer
  // than 75 backs off 85.
  if (GetGroundWeaponKind(unit) != 0 && p.altitude <= 10 && common && d < range / 6) back = range / 5;
  else if (p.altitude <= 10 && o.targetAltitude <= 10 && common && !WeaponIsInfantryArmor(unit) && d < range / 8)
    back = range / 7;
  if (back == 0) return false;
  if (!KeepsSavedHandler(unit)) o.savedHandler = o.behaviourHandler;
  InstallBehaviourHandler(unit, GetHandler(MOVE_AWAY));
  // Hands the distance to back off to the MOVE_AWAY handler.
  o.phaseCounter2 = back;
  return true;
}

}  // namespace

// Finds the point at weapon range from the target, on the line back to the unit. From (0, 0) to a
// target at (1000, 0) with range 300 it gives (700, 0). When the range exceeds the distance, the
// point lies behind the unit. On false the outputs are untouched.
bool StandOffPoint(int32_t ux, int32_t uy, int32_t tx, int32_t ty, int32_t range, int32_t* sx, int32_t* sy) {
  int64_t dx = static_cast<int64_t>(tx) - ux, dy = static_cast<int64_t>(ty) - uy;
  double dd = std::sqrt(static_cast<double>(dx * dx + dy * dy));
  int64_t d = static_cast<int64_t>(dd);
  // A negative range from the data must not reach the division with d = 0.
  if (d <= 0) return false;
  // The direction is held in whole percent, so the point can be off by about one percent of the
  // range.
  int64_t ox = -(static_cast<int64_t>(range) * (dx * 100 / d)) / 100;
  int64_t oy = -(static_cast<int64_t>(range) * (dy * 100 / d)) / 100;
  *sx = static_cast<int32_t>(tx + ox);
  *sy = static_cast<int32_t>(ty + oy);
  return true;
}

int32_t MoveToTarget(int32_t unit) {
  if (!IsLiveObject(unit)) return 1;
  ObjectRecord& o = gObjects[unit];
  PlacementRecord& p = gPlacements[unit];
  if (IsAircraft(unit)) {
    AdjustAltitudeWhenOff(unit);
    if (RecallAircraftWithoutAmmo(unit)) o.target = -1;
  }
  // A unit that has itself turned neutral drops its target and so passes through the target-gone
  // steps below.
  if (p.side == SIDE_NEUTRAL) {
    o.target = -1;
    StopLow(unit);
  }
  if (TargetGone(unit)) {
    o.target = -1;
    if (o.attackGroupKey >= 0) {
      int32_t next = FindAttackGroupTarget(unit);
      if (next >= 0 && IsLiveObject(next)) {
        // The new target is only recorded here; aiming starts with the next call.
        o.target = next;
        StopLow(unit);
        return 1;
      }
    }
  }
  if (o.target < 0) return FallBack(unit);
  int32_t t = o.target;
  o.targetX = TruncateWorldUnits(gPlacements[t].x);
  o.targetY = TruncateWorldUnits(gPlacements[t].y);
  o.targetAltitude = gPlacements[t].altitude;
  ChooseWeaponForTarget(unit);
  // A grounded unit with no usable weapon gives up the target instead of driving up to it unarmed.
  if (o.weaponType < 0 && o.weaponRange < 1 && p.altitude <= 1) {
    o.target = -1;
    StopHorizontal(unit);
    return 1;
  }
  int32_t dx = o.targetX - TruncateWorldUnits(p.x), dy = o.targetY - TruncateWorldUnits(p.y);
  double dd = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
  // Capped before the cast, since a double too large for int32_t has no defined result.
  int32_t d = dd < 2.0e9 ? static_cast<int32_t>(dd) : 2000000000;
  int32_t range = o.weaponRange;
  // The allowance is asked for only when the target is out of range, so units already in range do
  // not draw on it.
  if (d > range && TakePathAllowance(unit) && PathToStandOff(unit)) return 1;
  int32_t e = std::abs(SetDesiredHeading(unit, static_cast<float>(dx), static_cast<float>(dy)));
  // Counts the calls a flyer spends within five steps of its target. From 20 on it stops turning,
  // which lets it fly clear instead of circling too tightly to aim.
  if (p.altitude < 1 || static_cast<float>(d) > 5.0f * o.speed) o.phaseCounter2 = 0;
  else ++o.phaseCounter2;
  int32_t turning = RotateTurretToTarget(unit, 1);
  const ResourceRecord* r = ClassRecordOfObject(unit);
  // contactObject holds an index plus one. Touching the target counts as being in range, since a
  // large target's centre may lie beyond it.
  bool touching = o.contactObject == IndexPlusOne(t);
  bool alongHeading = (o.weaponFlags & WEAPON_ALONG_HEADING) != 0;
  if ((d > range && !touching) || (e > AIM_TOLERANCE && !alongHeading)) {
    // Within range, a unit with the turret link leaves its body heading alone and lets the turret
    // do the aiming.
    if (o.phaseCounter2 < CLIMB_TICKS && (d > range || !r || r->rotateLink != TURRET_LINK))
      TurnTowardDesiredHeading(unit);
    // Cruise may rewrite all the velocities; the climb set earlier in this call must survive it.
    float vz = o.velocityZ;
    Cruise(unit);
    o.velocityZ = vz;
    o.phaseCounter = 0;
    // A low unit still aiming stops at three quarters of its range: at 300 or less for a range of
    // 400.
    if (p.altitude < 2 && o.targetAltitude < 11 && d <= range - range / 4) StopHorizontal(unit);
    // Ground units do not chase flyers: with range 400 they halt beyond 560 and drop the target
    // beyond 1200.
    if (p.altitude < 2 && o.targetAltitude > 9 && static_cast<float>(d) > 1.4f * static_cast<float>(range)) {
      StopHorizontal(unit);
      if (d > 3 * range) o.target = -1;
    }
    if (IsAircraft(unit)) ChooseDogfightManoeuvre(unit);
    return 1;
  }
  // Such a weapon skips the heading test above, so firing waits here until the turret has finished
  // turning.
  if (alongHeading && turning) {
    StopLow(unit);
    return 1;
  }
  if (gNetMode == 0 && PassOrBackOff(unit, d)) return 1;
  if (r && r->armor == ARMOR_ROLLER && gPlacements[t].altitude < 1) {
    AdvanceBehaviourProgram(unit);
    InstallBehaviourHandler(unit, GetHandler(ROLL_AND_FIRE));
    o.phaseCounter = o.phaseCounter2 = 0;
    o.savedHandler = HANDLER_NONE;
    return 1;
  }
  // In range and on aim: the program moves on to its next step, with the phase counter cleared for
  // it.
  o.phaseCounter = 0;
  InstallBehaviourHandler(unit, HANDLER_ADVANCE_PROGRAM);
  StopLow(unit);
  return 1;
}
