// What a unit with nothing to do runs: it keeps still, hands a dropped
// munition to its fall, turns an armed ship into a defender, goes back to its
// standing behaviour once its orders are done, and still fights back through
// the automatic engagement.
#include "units/behaviour_program.h"
#include "units/combat/engagement.h"
#include "units/air/flight.h"
#include "units/motion/travel_internal.h"
#include "units/unit_classes.h"
#include "units/unit_services.h"
#include "units/combat/weapons.h"
#include "world/behaviour_table.h"
#include "world/objects/objects.h"
#include "world/orders/order_codes.h"
#include "world/orders/order_lists.h"
#include "world/objects/resource_record.h"
#include "world/unit_motion.h"

using namespace travel;

namespace {

// Holds units without orders in place while checking whether they should be doing something else.
// Except for the radar one, the handlers test for a munition right after the check that the unit
// is alive, and the first match hands the unit over by installing another handler. The two
// order-waiting handlers then stop a unit near the ground and end in FightBack;
// WaitForOrdersAndScan also leads back to a standing behaviour. All of them return 1 on every
// path.
constexpr uint32_t CONTROL_HOLD_VERTICAL = 0x4;
constexpr int32_t GROUND_TO_AIR_SLOT = 2;
constexpr int32_t ARMOR_AIR_DEFENCE = 45;

// TYPE BARRIER or MORALE that is a mine-like class or carries a weapon.
bool IsMunitionObject(int32_t unit) {
  const ResourceRecord* r = ClassRecordOfObject(unit);
  if (!r || (r->type != RESOURCE_BARRIER && r->type != RESOURCE_MORALE)) return false;
  // The three armor classes count even when unarmed; other objects of these types need a weapon.
  return r->armor == 11 || r->armor == 46 || r->armor == 3 || gObjects[unit].weaponType > 0;
}

bool IsAirDefence(int32_t unit) {
  const ResourceRecord* r = ClassRecordOfObject(unit);
  return r && r->armor == ARMOR_AIR_DEFENCE;
}

bool HasGroundToAirWeapon(int32_t unit) { return gObjects[unit].slotWeapon[GROUND_TO_AIR_SLOT] > 0; }

// Changes the standing and default behaviour as well as the handler, so that a unit coming back
// from later orders defends again. The standing value is index plus one, which leaves 0 for none.
void BecomeDefender(int32_t unit) {
  InstallBehaviourHandler(unit, GetHandler(WAIT_AND_DEFEND));
  gObjects[unit].standingBehaviour = WAIT_AND_DEFEND + 1;
  gPlacements[unit].defaultBehaviour = WAIT_AND_DEFEND;
}

void FightBack(int32_t unit) {
  const ResourceRecord* r = ClassRecordOfObject(unit);
  if (!r || (r->type != RESOURCE_LAND && r->type != RESOURCE_SEA && r->type != RESOURCE_AIR)) return;
  ChooseDogfightManoeuvre(unit);
  // Tested again in case the manoeuvre step ended the unit.
  if (IsLiveObject(unit)) EngageNearbyEnemies(unit);
}

// Step 4 of WaitForOrdersAndScan: the program that leads back to the
// standing behaviour (a parked aircraft's follow-up first).
void ReturnToStandingBehaviour(int32_t unit) {
  ObjectRecord& o = gObjects[unit];
  PlacementRecord& p = gPlacements[unit];
  // Undoes the plus one. A stored 0 becomes -1, fails the range test and falls back to
  // WAIT_FOR_ORDERS, as does an index beyond the table.
  int32_t standing = o.standingBehaviour - 1;
  if (standing < 0 || standing >= BEHAVIOUR_FILLED_SLOTS) standing = WAIT_FOR_ORDERS;
  o.programCursor = 0;
  int32_t n = 0;
  // Must read the old default behaviour, which is overwritten at the end of this function.
  int32_t followUp = GetFollowUpBehaviour(p.defaultBehaviour);
  // The program becomes follow-up, standing, end, or just standing, end when there is no
  // follow-up.
  if (followUp != 0) o.behaviourProgram[n++] = followUp;
  o.behaviourProgram[n++] = standing;
  o.behaviourProgram[n] = PROGRAM_END;
  // Installed after the program is complete and the cursor is back at 0, so it starts from the
  // first step.
  InstallBehaviourHandler(unit, HANDLER_ADVANCE_PROGRAM);
  p.defaultBehaviour = standing;
}

}  // namespace

int32_t WaitForOrders(int32_t unit) {
  if (!IsLiveObject(unit)) return 1;
  if (IsMunitionObject(unit)) {
    InstallBehaviourHandler(unit, GetHandler(DROP_MUNITION));
    return 1;
  }
  // Medium 2 is a ship; one that can shoot at aircraft defends instead of waiting.
  if (gObjects[unit].medium == 2 && HasGroundToAirWeapon(unit)) {
    BecomeDefender(unit);
    return 1;
  }
  // Units at altitude 2 or higher keep their speed, since stopping is only for those on or near
  // the ground. FightBack below runs for both.
  if (gPlacements[unit].altitude < 2) {
    RotateTurretToTarget(unit, 0);
    StopHorizontal(unit);
  }
  FightBack(unit);
  return 1;
}

int32_t WaitForOrdersAndScan(int32_t unit) {
  if (!IsLiveObject(unit)) return 1;
  ObjectRecord& o = gObjects[unit];
  PlacementRecord& p = gPlacements[unit];
  if (IsMunitionObject(unit)) {
    o.programCursor = 0;
    InstallBehaviourHandler(unit, GetHandler(DROP_MUNITION));
    return 1;
  }
  if (o.primaryCommand == ROLE_BUILD) {
    // A builder's cursor is rewound here if it is empty, or if its first passenger is alive and
    // linked back to it.
    int32_t first = o.passengers[0];
    if (o.passengerCount == 0 || (IsLiveObject(first) && gObjects[first].carrier == IndexPlusOne(unit)))
      o.programCursor = 0;
  }
  if ((IsPlane(unit) || IsHeli(unit)) && p.altitude < 2) {
    // There is no return here: a parked aircraft still stops and fights back in this call. Being
    // tested first, it also takes precedence over the standing behaviour.
    InstallBehaviourHandler(unit, GetHandler(IsPlane(unit) ? PLANE_WAITING : HELI_WAITING));
  } else if (o.standingBehaviour > 0 && !IsInOrderList(unit)) {
    // Reached only with a standing behaviour set and the unit in no order list. The return below
    // means it does not fight back in this call.
    ReturnToStandingBehaviour(unit);
    return 1;
  } else if (HasGroundToAirWeapon(unit) && (o.medium == 2 || IsAirDefence(unit))) {
    // Comes after the standing test, so a unit without orders goes back to its standing behaviour
    // before it is considered as a defender.
    BecomeDefender(unit);
    return 1;
  }
  if (p.altitude < 2) {
    o.velocityX = o.velocityY = o.velocityZ = 0.0f;
    // Clears just this control bit and leaves the others set.
    o.controlFlags &= ~CONTROL_HOLD_VERTICAL;
    RotateTurretToTarget(unit, 0);
  }
  o.programCursor = 0;
  FightBack(unit);
  return 1;
}

// The plainest wait: no turret movement and no fighting back. The cursor is rewound even for a
// munition that is about to be dropped.
int32_t WaitNextCommand(int32_t unit) {
  if (!IsLiveObject(unit)) return 1;
  gObjects[unit].programCursor = 0;
  if (IsMunitionObject(unit)) {
    InstallBehaviourHandler(unit, GetHandler(DROP_MUNITION));
    return 1;
  }
  if (gPlacements[unit].altitude < 2) StopHorizontal(unit);
  return 1;
}

int32_t WaitWithRadar(int32_t unit) {
  if (!IsLiveObject(unit)) return 1;
  // Scans at any altitude, before the unit is stopped. This handler neither turns the turret nor
  // calls FightBack.
  RadarScan(unit);
  ObjectRecord& o = gObjects[unit];
  if (gPlacements[unit].altitude < 2) {
    o.velocityX = o.velocityY = o.velocityZ = 0.0f;
    o.controlFlags &= ~CONTROL_HOLD_VERTICAL;
  }
  o.programCursor = 0;
  return 1;
}
