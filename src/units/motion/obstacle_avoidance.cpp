/*
 * Steers moving ground units around objects in their way and decides when a unit that cannot reach
 * its exact target should stop where it is. AvoidObstacleStep probes the route ahead; if an object
 * blocks it, the unit waits, carries on, or has Sweep look for a clear direction. A direction
 * found goes to SetDetourWaypoint, which switches the unit to path following and remembers its
 * former handler. handlerHold carries waits from one call to the next, and contactObject carries
 * the object met over to IsArrivalBlocked. The last function refreshes display poses and saves the
 * altitudes from which air trails start.
 */
#include <cmath>

#include "net/display_pose.h"
#include "net/net_services.h"
#include "platform/angles.h"
#include "grid_walk.h"
#include "proximity.h"
#include "steering.h"
#include "units/unit_classes.h"
#include "unit_contact.h"
#include "units/unit_services.h"
#include "world/behaviour_table.h"
#include "world/objects/objects.h"
#include "world/paths/line_tests.h"
#include "world/objects/object_motion.h"
#include "world/objects/resource_record.h"
#include "world/map/terrain_query.h"
#include "world/objects/world_units.h"
#include "world/target_finding.h"

namespace {

constexpr int32_t ARMOR_DETECTOR = 66;
constexpr int32_t MOVE_FROM_PARENT_AVOIDS_FROM = 12;
constexpr int32_t MEET_WAIT_TICKS = 10;
constexpr int32_t FAILED_SWEEP_WAIT_TICKS = 20;
// 64 steps of 32 units make 2048, half a turn to each side, so the two sides together cover the
// full circle. Change both constants together.
constexpr int32_t SWEEP_STEPS = 64;
constexpr int32_t SWEEP_ANGLE = 32;
constexpr int32_t ARRIVAL_NEAR = 128;
constexpr int32_t PACKAGE_ARRIVAL_RADIUS = 64;

bool IsMoving(const ObjectRecord& o) { return o.velocityX != 0.0f || o.velocityY != 0.0f; }

// A unit in one of these behaviours keeps the savedHandler it has. Without this a second detour
// during path following would save the path handler itself and lose the behaviour to return to.
bool KeepsSavedHandler(int32_t unit) {
  return RunsBehaviour(unit, FOLLOW_PATH_BEHAVIOUR) || RunsBehaviour(unit, MOVE_AWAY) || RunsBehaviour(unit, RUN_AWAY);
}

float SqDistance(float ax, float ay, float bx, float by) {
  float dx = ax - bx, dy = ay - by;
  return dx * dx + dy * dy;
}

// Combat vehicles do not swerve for enemy infantry; formation mates and the
// base being boarded are no obstacle either.
bool ReactsTo(int32_t unit, int32_t b) {
  bool sameSide = !AreEnemySides(gPlacements[unit].side, gObjects[unit].ownerPlayer, gPlacements[b].side,
                                 gObjects[b].ownerPlayer);
  // Infantry still react to enemy infantry; the exception holds for combat units that are not
  // infantry themselves.
  if (IsInfantry(b) && !sameSide && IsCombatUnit(unit) && !IsInfantry(unit)) return false;
  const ObjectRecord& u = gObjects[unit];
  if (RunsBehaviour(unit, BOARD_HOME_BASE) && b == SlotFromIndexPlusOne(u.homeBase)) return false;
  const ObjectRecord& o = gObjects[b];
  // Formation ids are compared only within one side and when both units have a formationKind, so
  // equal ids of unrelated units do not count as a match.
  if (sameSide && u.formationKind != 0 && o.formationKind != 0 && u.formationId == o.formationId) return false;
  return true;
}

// Tries h+32, h-32, h+64, h-64 and so on, so the smallest clear deviation wins, and the positive
// side wins a tie. h itself is left out because the caller has just found that way blocked. The
// result is 1 even if nothing is clear; the unit then keeps its goal and waits 20 calls before
// probing again.
int32_t Sweep(int32_t unit, int32_t h, int32_t look) {
  const PlacementRecord& p = gPlacements[unit];
  for (int32_t k = 1; k <= SWEEP_STEPS; ++k) {
    for (int32_t sign = 1; sign >= -1; sign -= 2) {
      SetCurrentAngle(h + sign * SWEEP_ANGLE * k);
      int32_t cx = TruncateWorldUnits(p.x + std::cos(gCurrentAngleRadians) * static_cast<float>(look));
      int32_t cy = TruncateWorldUnits(p.y - std::sin(gCurrentAngleRadians) * static_cast<float>(look));
      if (IsLineBlockedForUnit(unit, 0, p.x, p.y, static_cast<float>(cx), static_cast<float>(cy))) continue;
      SetDetourWaypoint(unit, cx, cy);
      return 1;
    }
  }
  gObjects[unit].handlerHold = FAILED_SWEEP_WAIT_TICKS;
  return 1;
}

}  // namespace

// Answers 1 only when Sweep ran, whether it found a detour or set a wait. 0 covers a clear way, a
// unit that is exempt, and one that is waiting.
int32_t AvoidObstacleStep(int32_t unit) {
  if (gNetMode != 0) return 0;
  const ResourceRecord* r = ClassRecordOfObject(unit);
  if (!r || gObjects[unit].resourceIndex <= 0) return 0;
  ObjectRecord& o = gObjects[unit];
  const PlacementRecord& p = gPlacements[unit];
  if (r->armor == ARMOR_DETECTOR && o.smokeCounter <= 0) return 0;
  bool fromParent = RunsBehaviour(unit, MOVE_FROM_PARENT);
  if (fromParent && o.phaseCounter < MOVE_FROM_PARENT_AVOIDS_FROM) return 0;
  // Each call takes one off the hold and does no probing, so a hold of 10 uses up ten calls.
  if (o.handlerHold != 0) {
    --o.handlerHold;
    return 0;
  }
  if (p.side == SIDE_NEUTRAL || p.state != 0 || p.altitude >= 1 || !IsMoving(o)) return 0;
  // A unit that has just arrived stops in this motion step: no swerve.
  if (o.stopRequested) return 0;
  // During a detour the probe aims at the waypoint, not the final target, so an obstacle on the
  // detour leads to a new one.
  bool detouring = RunsBehaviour(unit, FOLLOW_PATH_BEHAVIOUR);
  float gx = static_cast<float>(detouring ? o.nextWaypointX : o.targetX);
  float gy = static_cast<float>(detouring ? o.nextWaypointY : o.targetY);
  float dist = std::sqrt(SqDistance(p.x, p.y, gx, gy));
  int32_t d = dist < 1.0e9f ? static_cast<int32_t>(dist) : 1000000000;
  int32_t toGoal = AngleFromVector(gx - p.x, gy - p.y);
  // Probes half-way between the present heading and the direction of the goal, since the unit is
  // still turning. With a difference of 400 h is the heading plus 200.
  int32_t h = p.heading + AngleDifference4096(p.heading, toGoal) / 2;
  float reach = o.maxSpeed * 8.0f;
  int32_t look = d;
  // Looks as far as the goal, or eight ticks of top speed if that is nearer, but then at least 64.
  // maxSpeed 20 with a goal 300 away looks 160 ahead; maxSpeed 5 gives 40, raised to 64.
  if (static_cast<float>(d) > reach) look = std::max(reach < 1.0e6f ? static_cast<int32_t>(reach) : 1000000, 64);
  SetCurrentAngle(h);
  float ahead = static_cast<float>(look) + o.length;
  int32_t px = TruncateWorldUnits(p.x + std::cos(gCurrentAngleRadians) * ahead);
  int32_t py = TruncateWorldUnits(p.y - std::sin(gCurrentAngleRadians) * ahead);
  // The route test reports what it hit through these globals. They are cleared first so that a hit
  // left from an earlier test is not read as this one's.
  gLastTerrainObject = 0;
  gTerrainHit = 0;
  if (!IsRouteBlockedForUnit(unit, p.x, p.y, static_cast<float>(px), static_cast<float>(py))) return 0;
  // Blocked without an object means terrain is in the way; b stays 0 and this function does not
  // swerve.
  int32_t b = gTerrainHit ? gLastTerrainObject : 0;
  if (b <= 0 || !IsLiveObject(b) || b == unit || !ReactsTo(unit, b)) return 0;
  const ObjectRecord& ob = gObjects[b];
  if (!IsMoving(ob) && ob.handlerHold == 0 && !fromParent) {
    // Remembered even if no swerve follows, since IsArrivalBlocked uses it to recognise group
    // mates. If the next step takes the unit farther from the standing object, it simply drives
    // on.
    o.contactObject = IndexPlusOne(b);
    const PlacementRecord& q = gPlacements[b];
    if (SqDistance(p.x + o.velocityX, p.y + o.velocityY, q.x, q.y) > SqDistance(p.x, p.y, q.x, q.y)) {
      o.handlerHold = 0;
      return 0;
    }
  } else if (IsMoving(ob) && ob.handlerHold == 0 && b > unit && !fromParent) {
    // Of two units meeting, the lower slot waits.
    o.velocityX = o.velocityY = 0.0f;
    // When slots 5 and 9 meet, 5 stops and 9 goes on to Sweep. The hold also matters to the other
    // unit: a stopped unit with a hold matches neither branch above, so it is driven around.
    o.handlerHold = MEET_WAIT_TICKS;
    return 0;
  }
  return Sweep(unit, h, look);
}

void AvoidObstacle(int32_t unit) { AvoidObstacleStep(unit); }

void SetDetourWaypoint(int32_t unit, int32_t x, int32_t y) {
  if (!IsValidSlot(unit)) return;
  ObjectRecord& o = gObjects[unit];
  o.nextWaypointX = x;
  o.nextWaypointY = y;
  o.pathCell = 0;
  o.detourTicks = 0;
  o.detourState = 0;
  o.pathState = 0;
  // The present handler must be saved before the install below replaces it.
  if (!KeepsSavedHandler(unit)) o.savedHandler = o.behaviourHandler;
  InstallBehaviourHandler(unit, HandlerIdOf(FOLLOW_PATH_BEHAVIOUR));
  o.pathWait = 0;
}

// Answers 1 if the move should end here although the target is not reached. It tries three grounds
// in turn: a touched mate of the same move group while the target is occupied, an unfit or
// occupied target close by, and a touched mate of the same task force.
int32_t IsArrivalBlocked(int32_t unit) {
  if (!IsLiveObject(unit)) return 0;
  ObjectRecord& o = gObjects[unit];
  const PlacementRecord& p = gPlacements[unit];
  float len2 = 2.0f * o.length;
  int32_t r = len2 > 0.0f && len2 < 1.0e6f ? static_cast<int32_t>(len2) : 0;
  int32_t tx = o.targetX, ty = o.targetY;
  int32_t terrain;
  {
    // The inner block ends the scope object's life before the search for an occupant starts.
    TerrainModeScope scope;
    gTerrainMover = unit;
    terrain = GetTerrainTypeAt(tx, ty);
  }
  int32_t occupant = FindStationaryObjectNear(tx, ty, r, unit);
  if (occupant != 0 && o.moveGroup != 0) {
    int32_t touched = o.contactObject != 0 ? SlotFromIndexPlusOne(o.contactObject) : gLastTerrainObject;
    if (IsLiveObject(touched) && gObjects[touched].moveGroup == o.moveGroup) {
      o.contactObject = 0;
      return 1;
    }
  }
  const ResourceRecord* res = ClassRecordOfObject(unit);
  // Near means less than 128 on each axis separately, a square and not a circle.
  if (o.moveGroup != 0 && std::fabs(p.x - static_cast<float>(tx)) < ARRIVAL_NEAR &&
      std::fabs(p.y - static_cast<float>(ty)) < ARRIVAL_NEAR) {
    bool unfit = !res || terrain < 0 || terrain >= TERRAIN_TYPES || res->terrainFactors[terrain] <= 0.0f;
    // An occupant that will not move away soon ends the move here.
    if (unfit || (occupant != 0 && IsUnitIdle(occupant))) {
      o.contactObject = 0;
      return 1;
    }
  }
  int32_t touched = SlotFromIndexPlusOne(o.contactObject);
  if (o.contactObject != 0 && IsLiveObject(touched) && o.taskForceId != 0 &&
      gObjects[touched].taskForceId == o.taskForceId && !RunsBehaviour(unit, MOVE_FROM_PARENT)) {
    int32_t leader = o.taskForceLeader;
    if (std::fabs(p.x - static_cast<float>(tx)) < ARRIVAL_NEAR && std::fabs(p.y - static_cast<float>(ty)) < ARRIVAL_NEAR) {
      // A member close to its target stops once the leader is idle. Farther out, only packageRole
      // 1 without a target stops, when something stands within 64 of its destination. Both exits
      // keep contactObject, while the earlier ones clear it.
      if (leader != unit && IsLiveObject(leader) && IsUnitIdle(leader)) return 1;
    } else if (o.packageRole == 1 && o.target < 0 &&
               FindStationaryObjectNear(o.destinationX, o.destinationY, PACKAGE_ARRIVAL_RADIUS, unit) != 0) {
      return 1;
    }
  }
  return 0;
}

void StepAllObjectMotion() {
  for (int32_t obj = 0; obj < ObjectLoopEnd(); ++obj) {
    // Saved before the pose is refreshed, so it holds the value from before this pass.
    // MakeAirTrails uses it as the start of its altitude slope.
    gPreviousDrawAltitude[obj] = gObjects[obj].drawAltitude;
    SyncObjectDisplayPose(obj);
  }
}
