// The guarding behaviours: hold a position and fight, stay with a protected
// object and fight for it, the missile silo's door-and-launch cycle, and the
// artillery step that closes on a point and fires one shot.
#include <cmath>
#include <cstdlib>

#include "net/net_services.h"
#include "platform/angles.h"
#include "units/behaviour_program.h"
#include "units/combat/effect_objects.h"
#include "units/combat/engagement.h"
#include "units/air/flight.h"
#include "units/motion/heading_control.h"
#include "units/motion/travel_internal.h"
#include "units/unit_classes.h"
#include "units/unit_services.h"
#include "units/combat/weapons.h"
#include "world/behaviour_table.h"
#include "world/orders/issue_order.h"
#include "world/objects/objects.h"
#include "world/orders/order_codes.h"
#include "world/orders/order_lists.h"
#include "world/orders/queued_commands.h"
#include "world/objects/resource_record.h"
#include "world/target_finding.h"
#include "world/world_tick.h"
#include "world/objects/world_units.h"

using namespace travel;

namespace {

constexpr uint32_t CONTROL_HOLD_VERTICAL = 0x4;
constexpr int32_t ESCORT_ROLE = 3;
// These limits cut phaseCounter into the silo's cycle: below 64 the door opens, 64 to 73 gives
// smoke, 74 launches, up to 164 the door stays open, up to 228 it closes, and after that the silo
// waits until the count passes 512 or a new target appears.
constexpr int32_t SILO_OPEN = 64;
constexpr int32_t SILO_LAUNCH = 74;
constexpr int32_t SILO_OPEN_UNTIL = 164;
constexpr int32_t SILO_CLOSED_AT = 228;
constexpr int32_t SILO_READY_AFTER = 512;
constexpr int32_t PROTECT_TURN_TICKS = 20;
constexpr int32_t ARTILLERY_MIN = 20;
constexpr int32_t ARTILLERY_MAX = 100;
constexpr int32_t ARTILLERY_AIM = 100;
constexpr int32_t ARTILLERY_ARRIVED = 32;

// Slots below 1 mean no target, and neutral objects do not count as one.
bool IsLiveTarget(int32_t t) { return t >= 1 && IsLiveObject(t) && gPlacements[t].side != SIDE_NEUTRAL; }

void PlaceTurret(int32_t unit) { RotateTurretToTarget(unit, 0); }

// Step 3 of WaitAndDefend: a task-force member hands a ground target to its
// leader when the leader can attack it; true when it did.
bool PassTargetToLeader(int32_t unit, int32_t t) {
  const ObjectRecord& o = gObjects[unit];
  // Only a mobile ground unit outside role 3 hands over, and only a ground target whose uniqueId
  // is 0.
  if (o.taskForceId == 0 || o.packageRole == ESCORT_ROLE || gPlacements[unit].altitude >= 1) return false;
  if (o.maxSpeed <= 0.0f || gPlacements[t].altitude >= 1 || gPlacements[t].uniqueId != 0) return false;
  int32_t leader = o.taskForceLeader;
  if (leader == unit || !IsLiveObject(leader) || GetAttackRange(leader, t) <= 0) return false;
  RemoveFromOrderLists(leader);
  // The flag is global, so it is raised for this one order and its former value put back.
  uint32_t keep = gKeepQueuedCommands;
  gKeepQueuedCommands = 1;
  IssueOrderIfOwnSide(leader, TruncateWorldUnits(gPlacements[t].x), TruncateWorldUnits(gPlacements[t].y), t,
                      ORDER_ATTACK);
  gKeepQueuedCommands = keep;
  return true;
}

// Uses the present heading, not the desired one, so a turning unit moves along an arc. The sine is
// negated because map y grows downward.
void MoveAlongHeading(int32_t unit, float speed) {
  SetCurrentAngle(gPlacements[unit].heading);
  gObjects[unit].velocityX = std::cos(gCurrentAngleRadians) * speed;
  gObjects[unit].velocityY = -std::sin(gCurrentAngleRadians) * speed;
}

}  // namespace

// Each frame lasts actionE + 1 ticks: with actionE 3, tick 22 shows frame 22 / 4 = 5.
int32_t SiloDoorFrame(int32_t animationTicks, int32_t actionE) {
  // The divisor comes from the type's data: -1 there would divide by zero.
  int32_t divisor = actionE + 1;
  if (divisor < 1) divisor = 1;
  return animationTicks / divisor;
}

// Runs as a repeating step. Ground units stop and watch, while a flying unit without a queued
// command is sent back to its base or onto a patrol around its own position.
int32_t WaitAndDefend(int32_t unit) {
  if (!IsLiveObject(unit)) return 1;
  ObjectRecord& o = gObjects[unit];
  PlacementRecord& p = gPlacements[unit];
  if (p.altitude < 1) {
    PlaceTurret(unit);
  } else if (!HasQueuedCommand(unit)) {
    if (o.assignedTransport != 0) IssueOrder(unit, o.homeX, o.homeY, 0, ORDER_RETURN_TO_BASE);
    else IssueOrder(unit, TruncateWorldUnits(p.x), TruncateWorldUnits(p.y), 0, ORDER_PATROL);
  }
  // Keeps the program at its first entry while the unit goes on guarding.
  o.programCursor = 0;
  o.velocityZ = 0.0f;
  o.controlFlags &= ~CONTROL_HOLD_VERTICAL;
  // No search is made until engageTicks has reached GUARD_SCAN_TICKS.
  int32_t t = o.engageTicks >= GUARD_SCAN_TICKS ? FindTargetForObject(unit) : 0;
  if (t > 0 && IsLiveObject(t)) {
    // The leader gets first call on the target; the unit engages by itself only when the handover
    // is refused.
    if (!PassTargetToLeader(unit, t)) EngageFoundTarget(unit, t, true);
    return 1;
  }
  if (gPlacements[unit].altitude < 1) StopHorizontal(unit);
  ChooseDogfightManoeuvre(unit);
  OrderAttackOnNearbyEnemies(unit);
  // Tested again after calls that act on the unit, so no tick is counted in a removed slot.
  if (IsLiveObject(unit)) ++gObjects[unit].engageTicks;
  return 1;
}

// orderState holds the slot of the protected object. While it lives, the unit closes in until it
// is near or touching, then stands by; once it is gone, the unit is ordered back to base.
int32_t ProtectAndDefend(int32_t unit) {
  if (!IsLiveObject(unit)) return 1;
  ObjectRecord& o = gObjects[unit];
  PlacementRecord& p = gPlacements[unit];
  if (IsAircraft(unit)) {
    AdjustAltitudeWhenOff(unit);
    // Clearing the charge makes the next test take the return branch in this same tick.
    if (RecallAircraftWithoutAmmo(unit)) o.orderState = 0;
  }
  int32_t charge = o.orderState;
  if (charge < 1 || !IsLiveObject(charge)) {
    o.targetX = o.homeX;
    o.targetY = o.homeY;
    o.phaseCounter = 0;
    RemoveFromOrderLists(unit);
    IssueOrder(unit, o.destinationX, o.destinationY, 0, ORDER_RETURN_TO_BASE);
    return 1;
  }
  o.targetX = TruncateWorldUnits(gPlacements[charge].x);
  o.targetY = TruncateWorldUnits(gPlacements[charge].y);
  int32_t t = o.engageTicks >= GUARD_SCAN_TICKS ? FindTargetForObject(unit) : 0;
  // Unlike WaitAndDefend, the step goes on after engaging, so the unit keeps up with its charge.
  if (t > 0 && IsLiveObject(t)) EngageFoundTarget(unit, t, false);
  if (!IsLiveObject(unit)) return 1;
  ++o.engageTicks;
  // Helicopters stay closer: a detection range of 500 becomes 100.
  int32_t r = IsHeli(unit) ? o.detectionRange / 5 : o.detectionRange;
  int32_t d = WholeUnitDistance(unit, gPlacements[charge].x, gPlacements[charge].y);
  if (d <= r || o.contactObject == IndexPlusOne(charge)) {
    o.phaseCounter = 0;
    o.programCursor = 0;
    o.behaviourProgram[0] = 0;
    if (p.altitude < 2) StopHorizontal(unit);
    return 1;
  }
  // The counter restarts whenever the unit is near enough, so after falling behind it holds its
  // old desired heading for 20 ticks, then aims at the charge on every tick.
  if (o.phaseCounter >= PROTECT_TURN_TICKS)
    SetDesiredHeading(unit, gPlacements[charge].x - p.x, gPlacements[charge].y - p.y);
  TurnTowardDesiredHeading(unit);
  PlaceTurret(unit);
  MoveAlongHeading(unit, o.speed);
  if (gNetMode == 0 && gObjects[charge].nearestAirContact < 1) {
    ChooseDogfightManoeuvre(unit);
    OrderAttackOnNearbyEnemies(unit);
  }
  if (IsLiveObject(unit)) ++gObjects[unit].phaseCounter;
  return 1;
}

int32_t OpenSiloAndFire(int32_t unit) {
  if (!IsLiveObject(unit)) return 1;
  ObjectRecord& o = gObjects[unit];
  const ResourceRecord* r = ClassRecordOfObject(unit);
  const int32_t frames = r ? r->frameCount : 0;
  const int32_t actionE = r ? r->actionE : 0;
  // A reference, so each change to p below is written straight to the object's phaseCounter.
  int32_t& p = o.phaseCounter;
  if (p < 0) p = 0;
  if (o.target >= 1 && IsLiveObject(o.target) && gPlacements[o.target].side == SIDE_NEUTRAL) o.target = -1;
  const bool hasTarget = IsLiveTarget(o.target);
  if (p < SILO_OPEN && hasTarget) {
    // Without a usable weapon neither the count nor the door moves on.
    if (!ChooseWeaponForTarget(unit)) return 1;
    if (frames != 0) {
      ++o.animationTicks;
      // The last frame ends the opening early: 63 plus the increment below gives 64, where the
      // smoke begins. A type with no frames waits out all 64 ticks.
      if (SiloDoorFrame(o.animationTicks, actionE) >= frames - 1) p = SILO_OPEN - 1;
    }
    ++p;
    return 1;
  }
  if (p >= 1 && p < SILO_LAUNCH && hasTarget) {
    if (p % 4 == 0 && gSlowFrameCounter == 0) {
      const PlacementRecord& sp = gPlacements[unit];
      int32_t e = CreateEffect(FindResourceByName("SmokePuf"), TruncateWorldUnits(sp.x), TruncateWorldUnits(sp.y),
                               sp.heading, PLAY_EFFECT_ONCE, sp.altitude, STATE_EFFECT);
      if (e > 0) {
        gObjects[e].scale = 2.0f;
        gObjects[e].velocityX = gObjects[e].velocityY = gObjects[e].velocityZ = 0.0f;
      }
    }
    ++p;
    return 1;
  }
  if (p == SILO_LAUNCH && hasTarget) {
    o.targetX = TruncateWorldUnits(gPlacements[o.target].x);
    o.targetY = TruncateWorldUnits(gPlacements[o.target].y);
    // The closing phase counts this value down, so it is saved across the launch calls and
    // restored after them.
    int32_t ticks = o.animationTicks;
    ChooseWeaponForTarget(unit);
    FireWeapon(unit);
    if (!IsLiveObject(unit)) return 1;
    // Puts this step back whatever handler the shot left behind, so the door still gets closed.
    InstallBehaviourHandler(unit, GetHandler(OPEN_SILO_AND_FIRE));
    o.phaseCounter = SILO_LAUNCH + 1;
    o.animationTicks = ticks;
    o.target = -1;  // one missile per target
    return 1;
  }
  // No target is needed from here on, so a silo that lost its target past 64 still runs through to
  // closing.
  if (p >= SILO_OPEN + 1 && p <= SILO_OPEN_UNTIL) {
    ++p;
    return 1;
  }
  if (p > SILO_OPEN_UNTIL && p <= SILO_CLOSED_AT) {
    if (frames != 0) {
      // Plays the opening backwards; reaching 0 skips the rest of the closing ticks.
      --o.animationTicks;
      if (o.animationTicks <= 0) p = SILO_CLOSED_AT;
    }
    ++p;
    return 1;
  }
  if (p > SILO_CLOSED_AT) {
    ++p;
    // A target present once the door is shut restarts the cycle at once instead of waiting for
    // 512.
    if (p > SILO_READY_AFTER || hasTarget) p = 0;
  }
  return 1;
}

int32_t ApproachAndFire(int32_t unit) {
  if (!IsLiveObject(unit)) return 1;
  ObjectRecord& o = gObjects[unit];
  PlacementRecord& p = gPlacements[unit];
  int32_t dx = o.targetX - TruncateWorldUnits(p.x), dy = o.targetY - TruncateWorldUnits(p.y);
  // On the exact spot there is no direction to aim in, so the error counts as 0.
  int32_t e = (dx == 0 && dy == 0) ? 0 : std::abs(SetDesiredHeading(unit, static_cast<float>(dx), static_cast<float>(dy)));
  int32_t d = WholeUnitDistance(unit, static_cast<float>(o.targetX), static_cast<float>(o.targetY));
  ++o.phaseCounter;
  // Slower units get fewer chances to fire: speed 2 allows a shot on every 8th tick, speed 7 or
  // more on every 3rd.
  int32_t k = 10 - static_cast<int32_t>(o.speed);
  if (k < 3) k = 3;
  bool fire = d >= ARTILLERY_MIN && d <= ARTILLERY_MAX && o.phaseCounter % k == 0 && e <= ARTILLERY_AIM;
  if (fire) {
    FireWeapon(unit);
    if (!IsLiveObject(unit)) return 1;
  } else if (d > ARTILLERY_ARRIVED) {
    TurnTowardDesiredHeading(unit);
    o.controlFlags &= ~CONTROL_HOLD_VERTICAL;
    // desiredHeading may lie outside one turn after unwrapping, so it is normalised before
    // comparing: -96 matches a heading of 4000. A ground unit still turning moves at a third of
    // its speed.
    bool creeping = p.altitude < 1 && p.heading != NormaliseHeading(p.desiredHeading);
    MoveAlongHeading(unit, creeping ? o.speed / 3.0f : o.speed);
    return 1;
  }
  // Reached after a shot, and also on arrival within 32 without one.
  o.phaseCounter = 0;
  if (p.altitude >= 1) {
    SetTargetToHome(unit);
    o.behaviourProgram[0] = TO_BASE;
    o.behaviourProgram[1] = PROGRAM_END;
  } else {
    o.behaviourProgram[0] = CONTINUE_MOTION;
    o.behaviourProgram[1] = WAIT_FOR_ORDERS_AND_SCAN;
    o.behaviourProgram[2] = PROGRAM_END;
  }
  o.programCursor = 0;
  // The new program is only picked up once this handler replaces the current one.
  InstallBehaviourHandler(unit, HANDLER_ADVANCE_PROGRAM);
  return 1;
}
