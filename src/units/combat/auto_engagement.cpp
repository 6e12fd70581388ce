// Automatic engagement: the two scanners by which moving and waiting units
// start fighting without an attack order, the attack modes that start the
// same handlers on request, and the small tests around them.
#include <cmath>
#include <cstdlib>

#include "net/net_services.h"
#include "platform/angles.h"
#include "render/lights.h"
#include "engagement.h"
#include "units/motion/heading_control.h"
#include "units/unit_classes.h"
#include "units/unit_services.h"
#include "world/behaviour_table.h"
#include "world/orders/issue_order.h"
#include "world/paths/line_tests.h"
#include "world/map/map_bounds.h"
#include "world/map/map_store.h"
#include "world/objects/object_create.h"
#include "world/objects/object_grid.h"
#include "world/objects/object_slots.h"
#include "world/objects/objects.h"
#include "world/orders/order_codes.h"
#include "world/target_finding.h"
#include "world/orders/order_lists.h"
#include "world/objects/resource_record.h"
#include "world/objects/threat_marks.h"
#include "world/objects/world_units.h"

namespace {

constexpr int32_t SCAN_REACH = 320;
constexpr int32_t FRIEND_THREAT_REACH = 640;
constexpr int32_t AIRCRAFT_MIN_ALTITUDE = 20;
constexpr int32_t MAP_MARGIN = 20;
constexpr int32_t ARMOR_SCUD = 68;
constexpr int32_t ARMOR_ROUTE_IGNORER = 28;
constexpr int32_t ARMOR_NO_COOLDOWN = 45;
// A unit with either of these two controlFlags bits set is refused by both scanners.
constexpr uint32_t CONTROL_NO_AUTO_ENGAGE = 0x2 | 0x8;
// TakeTarget starts engageTicks here, not at 0. A friend's defender attacks from 10 and so fires
// on its first tick, while the other scanner attacks from 20 and so waits ten ticks.
constexpr int32_t ENGAGE_START_TICKS = 10;
constexpr int32_t ENGAGE_ATTACK_TICKS = 20;
constexpr int32_t ENGAGE_TARGET_LOCK = 220;
// Compared with strict less-than. A moving unit at 15 percent health no longer picks its own
// fights but still defends a friend; below 10 percent it does neither.
constexpr int32_t HEALTH_ENGAGE_PERCENT = 20;
constexpr int32_t HEALTH_DEFEND_PERCENT = 10;

bool IsDynamicObject(int32_t obj) { return obj >= FirstDynamicSlot() && obj < ObjectLoopEnd(); }

// Answers -1 without a class record, which equals no resource type tested here.
int32_t TypeOf(int32_t obj) {
  const ResourceRecord* r = ClassRecordOfObject(obj);
  return r ? r->type : -1;
}

// Slots below 1 mean no target. A target that turns neutral during the attack fails here too,
// which makes RunAttack end the attack.
bool TargetValid(int32_t t) { return t >= 1 && IsLiveObject(t) && gPlacements[t].side != SIDE_NEUTRAL; }

bool IsEnemyOf(int32_t unit, int32_t other) {
  return AreEnemySides(gPlacements[unit].side, gObjects[unit].ownerPlayer, gPlacements[other].side,
                       gObjects[other].ownerPlayer);
}

// Must run before the attack handler is installed, because it reads the handler still in place.
// EndAttack puts these fields back.
void KeepInterrupted(int32_t unit) {
  ObjectRecord& o = gObjects[unit];
  o.savedTargetX = o.targetX;
  o.savedTargetY = o.targetY;
  // For a unit on a path the current handler is only the path follower, so the handler saved
  // beneath it is the one to resume.
  o.resumeHandler = RunsBehaviour(unit, FOLLOW_PATH_BEHAVIOUR) ? o.savedHandler : o.behaviourHandler;
}

// The old target is kept for EndAttack to restore. The target's record is written too, so the
// caller must pass a live slot.
void TakeTarget(int32_t unit, int32_t target) {
  ObjectRecord& o = gObjects[unit];
  o.previousTarget = o.target;
  o.target = target;
  gObjects[target].threatState = 1;
  o.engageTicks = ENGAGE_START_TICKS;
}

// Step 6: the target is gone; everything the attack interrupted comes back.
void EndAttack(int32_t unit) {
  ObjectRecord& o = gObjects[unit];
  // Without the cooldown the next tick's scan could start a new attack at once.
  o.engageCooldown = ENGAGE_COOLDOWN_TICKS;
  o.targetX = o.savedTargetX;
  o.targetY = o.savedTargetY;
  // An attack state read from a save may have nothing to resume: the unit
  // then takes up its default behaviour instead of running no handler.
  BehaviourHandlerId back = o.resumeHandler;
  // Resuming either engagement handler would put the unit straight back into an attack that has no
  // target.
  if (back == HANDLER_NONE || back == HandlerIdOf(ENGAGE_NEARBY_ENEMIES) ||
      back == HandlerIdOf(ORDER_ATTACK_ON_NEARBY_ENEMIES))
    back = GetHandler(gPlacements[unit].defaultBehaviour);
  InstallBehaviourHandler(unit, back);
  o.target = o.previousTarget;
  // RunAttack saves and installs only while this is HANDLER_NONE, so a value left here would keep
  // the next scan from starting its attack.
  o.resumeHandler = HANDLER_NONE;
  o.engageTicks = 0;
  o.targetLock = 0;
  o.nearestAirContact = 0;
  o.threatSource = 0;
  // As a new order clears them: the motion step's sidestep fields.
  o.phaseCounter2 = 0;
  o.detourTicks = 0;
  o.detourState = 0;
  o.contactObject = 0;
  o.blockedTicks = 0;
  o.pathAllowance = 1;
}

// Calls visit(slot, cornerX, cornerY) for the objects of the 5 x 5 grid cells
// whose corners run from (x - 320, y - 320) to (x + 320, y + 320) in steps
// of a cell, rows outside; stops at the first visit answering true.
template <typename Visit>
bool ScanCellsAround(float x, float y, Visit visit) {
  if (!gObjectGrid) return false;
  // With y = 1000 the corners run from 680 to 1320. Near the map edge they can be negative.
  const int32_t y0 = static_cast<int32_t>(y - SCAN_REACH), y1 = static_cast<int32_t>(y + SCAN_REACH);
  const int32_t x0 = static_cast<int32_t>(x - SCAN_REACH), x1 = static_cast<int32_t>(x + SCAN_REACH);
  for (int32_t cy = y0; cy <= y1; cy += OBJECT_GRID_CELL_UNITS) {
    // Rows above the map are skipped, since later ones may lie on it, but a row past the bottom
    // ends the loop because cy only grows. Columns work the same way.
    if (cy < 0) continue;
    int32_t row = cy / OBJECT_GRID_CELL_UNITS;
    if (row >= gObjectGridHeight) break;
    for (int32_t cx = x0; cx <= x1; cx += OBJECT_GRID_CELL_UNITS) {
      if (cx < 0) continue;
      int32_t col = cx / OBJECT_GRID_CELL_UNITS;
      if (col >= gObjectGridWidth) break;
      int32_t slot = gObjectGrid[row * gObjectGridWidth + col];
      // A damaged link can only end a chain early, never loop.
      for (int32_t steps = 0; slot > 0 && slot < OBJECT_SLOTS && steps < OBJECT_SLOTS; ++steps) {
        // The link is read before the visit, so the walk does not depend on what the visit does to
        // the object.
        int32_t next = ObjectGridNext(slot);
        if (visit(slot, cx, cy)) return true;
        slot = next;
      }
    }
  }
  return false;
}

// The tests of both scanners' candidates only read, so their order changes no
// answer: the small placement record's go before the big object record's,
// which most candidates then never touch.
bool IsEnemyCandidate(int32_t unit, int32_t c, bool unitIsInfantry) {
  if (c == unit || !IsDynamicObject(c)) return false;
  const PlacementRecord& cp = gPlacements[c];
  if (cp.state != 0 || (cp.side != SIDE_LOCAL && cp.side != SIDE_OTHER)) return false;
  if (gObjects[c].resourceIndex < 1 || !IsEnemyOf(unit, c)) return false;
  // Infantry takes on infantry only; other units accept any combat unit.
  if (!IsCombatUnit(c) || (unitIsInfantry && !IsInfantry(c))) return false;
  return true;
}

// Step 3 of EngageNearbyEnemies: the first enemy in grid order that is near
// enough for its visibility, reachable and attackable; -1 none.
int32_t FindNearbyEnemy(int32_t unit) {
  const PlacementRecord& p = gPlacements[unit];
  const ObjectRecord& o = gObjects[unit];
  const bool infantry = IsInfantry(unit) != 0;
  const bool ignoresRoutes = ArmorClassOf(unit) == ARMOR_ROUTE_IGNORER;
  // An enemy must be nearer than half the detection range, after its distance has been adjusted
  // for visibility.
  const int32_t accept = o.detectionRange / 2;
  int32_t found = -1;
  ScanCellsAround(p.x, p.y, [&](int32_t c, int32_t cx, int32_t cy) {
    if (!IsEnemyCandidate(unit, c, infantry)) return false;
    float dx = gPlacements[c].x - p.x, dy = gPlacements[c].y - p.y;
    double dd = std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy);
    // Capped before the cast so that a huge distance still fits, and held in 64 bits so that the
    // multiplication by 100 below cannot overflow.
    int64_t d = dd < 2.0e9 ? static_cast<int64_t>(dd) : 2000000000;
    int32_t vis = gObjects[c].visibility;
    // Visibility works as a percentage: at 50 an enemy 100 units away counts as 200 away, at 200
    // it counts as 50. Zero leaves the distance as it is and avoids a division by zero.
    if (vis != 0) d = d * 100 / vis;
    if (d >= accept) return false;
    // Only asks whether an attack is possible at all; the range is not compared with the distance.
    if (GetAttackRange(unit, c) <= 0) return false;
    // The line tested starts at the corner of the visited cell, which is why the scan passes cx
    // and cy.
    if (!ignoresRoutes &&
        IsRouteBlockedForUnit(unit, static_cast<float>(cx), static_cast<float>(cy), gPlacements[c].x, gPlacements[c].y))
      return false;
    found = c;
    return true;
  });
  return found;
}

// The first test is a span of type values, so it depends on the order in which the resource types
// are numbered.
bool IsThreatTypeEngageable(int32_t t) {
  int32_t type = TypeOf(t);
  return (type >= RESOURCE_LAND && type <= RESOURCE_BUILDING) || type == RESOURCE_LANDBASE ||
         type == RESOURCE_LANDBARRIER;
}

// Step 3 of OrderAttackOnNearbyEnemies: the first enemy that threatens a
// friend near the unit; -1 none.
int32_t FindThreatToFriend(int32_t unit) {
  const PlacementRecord& p = gPlacements[unit];
  const ObjectRecord& o = gObjects[unit];
  const bool infantry = IsInfantry(unit) != 0;
  int32_t found = -1;
  ScanCellsAround(p.x, p.y, [&](int32_t f, int32_t, int32_t) {
    // An unmarked friend has no attacker on record; the mark is read before
    // its records, which most friends then never touch.
    if (f == unit || !MayHaveThreatOnRecord(f) || !IsDynamicObject(f)) return false;
    if (gPlacements[f].state != 0 || gPlacements[f].side != p.side) return false;
    const ObjectRecord& fo = gObjects[f];
    // Every test only reads, so the order changes no answer: whether the
    // friend is threatened at all comes first, as nearly none is, and its
    // two fields lie on other lines of the big record than the rest.
    if (fo.threatSource < 1 && fo.nearestAirContact < 1) return false;
    // A live threatSource comes first; if it is missing or dead, the air contact stands in. With a
    // dead source 57 and contact 80, the candidate is 80.
    int32_t t = fo.threatSource > 0 && IsLiveObject(fo.threatSource) ? fo.threatSource : fo.nearestAirContact;
    if (t < 1 || !IsLiveObject(t)) return false;
    if (fo.resourceIndex < 1 || fo.medium != o.medium) return false;
    // In a network game a unit defends only friends of its own player, not those of another player
    // on its side.
    if (gNetMode != 0 && fo.ownerPlayer != o.ownerPlayer) return false;
    const PlacementRecord& tp = gPlacements[t];
    if (tp.side == SIDE_NEUTRAL || tp.side == SIDE_NONE || tp.uniqueId == 0 || tp.state != 0) return false;
    if (gObjects[t].medium != o.medium || !IsEnemyOf(unit, t)) return false;
    if ((infantry && !IsInfantry(t)) || !IsThreatTypeEngageable(t)) return false;
    if (GetAttackRange(unit, t) <= 0) return false;
    float ax = std::fabs(tp.x - p.x), ay = std::fabs(tp.y - p.y);
    // Halving the offsets doubles the reach for buildings and bases, from 640 to 1280 units along
    // each axis.
    if (IsBuildingOrBase(t)) {
      ax /= 2.0f;
      ay /= 2.0f;
    }
    // Measured from the defending unit, not from the friend, and per axis, so the area is a square
    // and not a circle.
    if (ax >= FRIEND_THREAT_REACH || ay >= FRIEND_THREAT_REACH) return false;
    found = t;
    return true;
  });
  return found;
}

// The refusals both scanners share.
bool CommonRefusal(int32_t unit) {
  const ObjectRecord& o = gObjects[unit];
  // In net mode 2 no unit starts an attack from its own scan. EngageTargetByMode does not ask this
  // test, so an attack can still be started through it.
  if (gNetMode == 2 || o.resourceIndex < 1) return true;
  if (ArmorClassOf(unit) == ARMOR_SCUD || TypeOf(unit) == RESOURCE_SUPPLY) return true;
  if ((o.controlFlags & CONTROL_NO_AUTO_ENGAGE) != 0 || IsInOrderList(unit)) return true;
  if (IsAircraftBusy(unit) || RunsBehaviour(unit, COAST_ALONG_HEADING)) return true;
  if (o.primaryCommand == ROLE_BUILD || o.primaryCommand == ROLE_DROP) return true;
  if (gPlacements[unit].side == SIDE_NEUTRAL || IsObjectOutsideMap(unit, MAP_MARGIN)) return true;
  return IsEngageCoolingDown(unit);
}

bool EngageRefused(int32_t unit) {
  // Refusing while the other scanner's handler runs keeps the two from taking a unit from each
  // other; DefendRefused has the matching test.
  if (CommonRefusal(unit) || IsInFlightManoeuvre(unit) || RunsBehaviour(unit, ORDER_ATTACK_ON_NEARBY_ENEMIES)) return true;
  if (IsAircraft(unit) && gPlacements[unit].altitude <= AIRCRAFT_MIN_ALTITUDE) return true;
  // An idle unit that could move does not scan, but one with no speed, which can only stand, does.
  if (IsUnitIdle(unit) && gObjects[unit].maxSpeed > 0.0f) return true;
  return IsDamagedAndMoving(unit, HEALTH_ENGAGE_PERCENT);
}

// Unlike EngageRefused, this lets idle units through, so waiting units still come to a friend's
// help.
bool DefendRefused(int32_t unit) {
  if (gObjects[unit].animationTimer != 0 || CommonRefusal(unit)) return true;
  if (RunsBehaviour(unit, ENGAGE_NEARBY_ENEMIES)) return true;
  return IsDamagedAndMoving(unit, HEALTH_DEFEND_PERCENT);
}

// Steps 5 and 6 of both scanners; attackAt is the engageTicks from which the
// attack runs.
int32_t RunAttack(int32_t unit, int32_t self, int32_t attackAt) {
  // Runs on each call of a scanner, both to start an attack and to carry it on. Answers 1 even
  // when there is nothing to attack; the scanners answer 0 themselves when they refuse.
  ObjectRecord& o = gObjects[unit];
  if (TargetValid(o.target)) {
    LevelOutBank(unit);
    // True only on the tick that starts the attack. One started by EngageTargetByMode already runs
    // the handler and has its state saved, so a second save would overwrite that with the attack
    // itself.
    if (o.resumeHandler == HANDLER_NONE && !RunsBehaviour(unit, self)) {
      KeepInterrupted(unit);
      InstallBehaviourHandler(unit, GetHandler(self));
    }
    if (o.engageTicks < attackAt) {
      // A unit on the ground stands still until the attack begins; one in the air keeps its
      // velocity.
      if (gPlacements[unit].altitude < 1) o.velocityX = o.velocityY = 0.0f;
    } else {
      if (o.targetLock < 1) o.targetLock = ENGAGE_TARGET_LOCK;
      EngageTarget(unit);
    }
    // EngageTarget may leave the unit no longer live, so this is asked again before its record is
    // written.
    if (IsLiveObject(unit)) ++gObjects[unit].engageTicks;
    return 1;
  }
  // A unit whose scan found nothing does not run this handler and keeps its behaviour untouched.
  if (RunsBehaviour(unit, self)) EndAttack(unit);
  return 1;
}

// The paid decoy of attack mode 6.
void ReleaseDecoy(int32_t unit) {
  // The supply must exceed the cost; with exactly the cost nothing is released or spent.
  if (GetSideSupply(unit) <= DECOY_SUPPLY_COST) return;
  SpendSupply(unit, DECOY_SUPPLY_COST);
  gObjects[unit].engageCooldown += 10;
  ReleaseFreeDecoy(unit);
}

}  // namespace

// Drops a bullet that draws off the missiles and shells aimed at the unit, and answers whether one
// was created. The caller handles payment and cooldown.
bool ReleaseFreeDecoy(int32_t unit) {
  if (!IsLiveObject(unit)) return false;
  ObjectRecord& o = gObjects[unit];
  PlacementRecord& p = gPlacements[unit];
  bool released = false;
  int32_t bulletType = FindResourceByName("Bullet");
  if (bulletType >= 0) {
    gCreateLocalOnly = 1;
    int32_t b = CreateObject(bulletType, TruncateWorldUnits(p.x), TruncateWorldUnits(p.y), 0, HandlerIdOf(FLY_BULLET),
                             p.altitude, p.side);
    if (b > 0) {
      released = true;
      ObjectRecord& bo = gObjects[b];
      PlacementRecord& bp = gPlacements[b];
      bp.side = p.side;
      bp.state = 0;
      bo.carrier = 0;
      bo.phaseCounter = 0;
      // Sets the shared angle that the next line reads, so the two must stay in this order.
      SetCurrentAngle(NormaliseHeading(p.heading + 2048));
      float cx = std::cos(gCurrentAngleRadians), sy = -std::sin(gCurrentAngleRadians);
      // Starts the bullet one unit length from the centre, along the direction it then flies.
      bp.x = p.x + cx * o.length;
      bp.y = p.y + sy * o.length;
      bo.velocityX = cx * 10.0f;
      bo.velocityY = sy * 10.0f;
      bo.velocityZ = -2.0f;
      bo.lightIndex = AddLight(TruncateWorldUnits(bp.x), TruncateWorldUnits(bp.y), 2, 16, 6, 2, 64, bp.altitude);
      int32_t end = ObjectLoopEnd();
      for (int32_t m = FirstDynamicSlot(); m < end; ++m) {
        // Also skips the new bullet itself and empty slots.
        if (m == b || gObjects[m].resourceIndex == -1 || gPlacements[m].state != 1) continue;
        if (gObjects[m].target != unit) continue;
        if (!RunsBehaviour(m, FLY_MISSILE) && !RunsBehaviour(m, FLY_SHELL)) continue;
        gObjects[m].target = b;
        // A shell gets the missile handler as well, so from here on both kinds fly as missiles
        // against the bullet.
        InstallBehaviourHandler(m, GetHandler(FLY_MISSILE));
      }
    }
  }
  // Cleared even when no bullet could be created.
  o.threatState = 0;
  o.threatSource = 0;
  return released;
}

bool IsEngageCoolingDown(int32_t unit) {
  return gObjects[unit].engageCooldown >= 1 && ArmorClassOf(unit) != ARMOR_NO_COOLDOWN;
}

int32_t RemainingHealthPercent(int32_t unit) {
  const ObjectRecord& o = gObjects[unit];
  if (o.totalHitPoints == 0) return 100;  // no hit points: undamaged
  // Damage is counted in full stages plus points within the current one. With 200 hit points, 50
  // per stage, stage 2 and 30 points, 200 - 130 = 70 are left, which gives 35 percent. Computed in
  // 64 bits against overflow.
  int64_t left = static_cast<int64_t>(o.totalHitPoints) -
                 (static_cast<int64_t>(o.pointsPerStage) * o.damageStage + o.damagePoints);
  return static_cast<int32_t>(left * 100 / o.totalHitPoints);
}

bool IsDamagedAndMoving(int32_t unit, int32_t percent) {
  if (gObjects[unit].totalHitPoints == 0) return false;
  return RemainingHealthPercent(unit) < percent && !IsUnitIdle(unit);
}

// Starts an attack mode without any of the scanners' refusal tests or cooldown check; the caller
// decides whether it is allowed.
void EngageTargetByMode(int32_t unit, int32_t target, int32_t mode) {
  if (!IsLiveObject(unit)) return;
  ObjectRecord& o = gObjects[unit];
  switch (mode) {
    case ATTACK_MODE_ENGAGE:
    case ATTACK_MODE_ENGAGE_FOUND:
    case ATTACK_MODE_DEFEND_FRIEND: {
      int32_t h = mode == ATTACK_MODE_DEFEND_FRIEND ? ORDER_ATTACK_ON_NEARBY_ENEMIES : ENGAGE_NEARBY_ENEMIES;
      // A unit already in this kind of attack keeps its present target.
      if (RunsBehaviour(unit, h) || !IsLiveObject(target)) return;
      KeepInterrupted(unit);
      InstallBehaviourHandler(unit, GetHandler(h));
      TakeTarget(unit, target);
      return;
    }
    case ATTACK_MODE_LOOP:
    case ATTACK_MODE_LOOP_AND_FOLLOW:
      o.engageCooldown += 10;
      // On a path, savedHandler already holds what lies beneath the path follower and must not be
      // overwritten by it.
      if (!RunsBehaviour(unit, FOLLOW_PATH_BEHAVIOUR)) o.savedHandler = o.behaviourHandler;
      InstallBehaviourHandler(unit, GetHandler(mode == ATTACK_MODE_LOOP ? LOOPING : LOOP_AND_FOLLOW));
      o.phaseCounter = 0;
      o.threatState = 0;
      o.threatSource = 0;
      return;
    case ATTACK_MODE_DECOY:
      ReleaseDecoy(unit);
      return;
    default:
      return;
  }
}

int32_t EngageNearbyEnemies(int32_t unit) {
  if (!IsLiveObject(unit)) return 0;
  ObjectRecord& o = gObjects[unit];
  const bool engaging = RunsBehaviour(unit, ENGAGE_NEARBY_ENEMIES);
  // Refusals apply only to starting. Once the handler runs, low health or a cooldown does not stop
  // the attack.
  if (!engaging && EngageRefused(unit)) return 0;
  if (engaging) o.speed = o.maxSpeed;
  // A unit that already has a target skips the search, and RunAttack takes up that target.
  if (o.target < 1 && !engaging) {
    int32_t c = FindNearbyEnemy(unit);
    if (c >= 0) {
      // Network games queue the choice as an event with the mode that starts this same handler.
      if (gNetMode != 0) QueueFireEvent(unit, c, ATTACK_MODE_ENGAGE_FOUND);
      TakeTarget(unit, c);
    }
  }
  return RunAttack(unit, ENGAGE_NEARBY_ENEMIES, ENGAGE_ATTACK_TICKS);
}

int32_t OrderAttackOnNearbyEnemies(int32_t unit) {
  if (!IsLiveObject(unit)) return 0;
  ObjectRecord& o = gObjects[unit];
  const bool engaging = RunsBehaviour(unit, ORDER_ATTACK_ON_NEARBY_ENEMIES);
  if (!engaging && DefendRefused(unit)) return 0;
  if (engaging) o.speed = o.maxSpeed;
  if (o.target < 1 && !engaging) {
    int32_t t = FindThreatToFriend(unit);
    if (t >= 0) {
      // An aircraft still on the ground gets a normal attack order instead, and this scanner takes
      // no target for it.
      if (IsAircraft(unit) && gPlacements[unit].altitude < 1) {
        IssueOrderIfOwnSide(unit, TruncateWorldUnits(gPlacements[t].x), TruncateWorldUnits(gPlacements[t].y), t,
                            ORDER_ATTACK);
        return 0;
      }
      if (gNetMode != 0) QueueFireEvent(unit, t, ATTACK_MODE_DEFEND_FRIEND);
      TakeTarget(unit, t);
    }
  }
  // The friend's defender fires at once.
  return RunAttack(unit, ORDER_ATTACK_ON_NEARBY_ENEMIES, ENGAGE_START_TICKS);
}

int32_t FindAttackGroupTarget(int32_t unit) {
  if (!IsLiveObject(unit)) return -1;
  ObjectRecord& o = gObjects[unit];
  // Hands back the target field as it stands, so for SIDE_OTHER the answer can also be zero or
  // negative.
  if (gPlacements[unit].side == SIDE_OTHER || o.target > 0) return o.target;
  if (o.attackGroupKey < 1) return -1;
  int32_t end = ObjectLoopEnd();
  for (int32_t c = FirstDynamicSlot(); c < end; ++c) {
    if (c == unit || gObjects[c].resourceIndex == -1 || gPlacements[c].state != 0) continue;
    int32_t side = gPlacements[c].side;
    if (side == SIDE_LOCAL || side == SIDE_NEUTRAL || side == gPlacements[unit].side) continue;
    // The first object in slot order with the same group key that the unit can attack is taken,
    // not the nearest.
    if (gObjects[c].attackGroupKey != o.attackGroupKey || GetAttackRange(unit, c) <= 0) continue;
    if (!IsCarrierOrArmedUnit(unit)) continue;
    IssueOrderIfOwnSide(unit, TruncateWorldUnits(gPlacements[c].x), TruncateWorldUnits(gPlacements[c].y), c,
                        ORDER_ATTACK);
    gObjects[c].selectionMark = -128;
    return c;
  }
  // Nothing in the group is left to attack, so the key is dropped and later calls return early
  // without a search.
  o.attackGroupKey = -1;
  return -1;
}

// Objects in the states and behaviours skipped below keep their last targetDistance.
void UpdateTargetDistance(int32_t obj) {
  if (!IsLiveObject(obj)) return;
  int32_t state = gPlacements[obj].state;
  if (state == 1 || state == 2 || state == 10 || state == 11) return;
  for (int32_t slot : {RUN_PARTICLE_SCRIPT, EXPLODE_ON_DEATH, BURN_WRECK})
    if (RunsBehaviour(obj, slot)) return;
  ObjectRecord& o = gObjects[obj];
  float dx = static_cast<float>(o.targetX) - gPlacements[obj].x;
  float dy = static_cast<float>(o.targetY) - gPlacements[obj].y;
  o.targetDistance = std::sqrt(dx * dx + dy * dy);
}

bool ApplyPeerFireEvent(int32_t shooter, int32_t target, int32_t mode, int32_t senderPlayer, bool fromServer) {
  // The values come from another machine, so mode, slots, sides and ownership are all checked
  // before anything changes.
  if (mode < 0 || mode >= ATTACK_MODE_COUNT) return false;
  if (!IsLiveObject(shooter) || !IsLiveObject(target) || shooter == target) return false;
  int32_t ss = gPlacements[shooter].side, ts = gPlacements[target].side;
  if ((ss != SIDE_LOCAL && ss != SIDE_OTHER) || (ts != SIDE_LOCAL && ts != SIDE_OTHER)) return false;
  if (!IsEnemyOf(shooter, target)) return false;
  // A peer commands only its own units; the server speaks for everyone's.
  if (!fromServer && gObjects[shooter].ownerPlayer != senderPlayer) return false;
  EngageTargetByMode(shooter, target, mode);
  // Means the event was accepted. The unit may still be unchanged, for example when it was already
  // running that attack.
  return true;
}
