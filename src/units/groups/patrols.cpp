/*
 * Steers patrolling units one tick per call. PatrolAround takes the first case that applies: radar
 * units switch to waiting, a unit fresh from an engagement cools down, then come the target scan,
 * dogfight manoeuvres, the stored route and free wandering. PlanePatrol and HeliPatrol set the
 * movement kind and go through the same steps, while RadarPlane goes to the racetrack of
 * ClosePatrol. The steps share engageTicks for scan timing and phaseCounter for leg length, and a
 * one-point route ends by handing its point to the wandering code as an anchor.
 */
#include "patrols.h"

#include <cmath>

#include "platform/angles.h"
#include "units/combat/engagement.h"
#include "units/air/flight.h"
#include "units/motion/heading_control.h"
#include "units/motion/steering.h"
#include "units/motion/travel_internal.h"
#include "units/unit_classes.h"
#include "units/unit_services.h"
#include "world/behaviour_table.h"
#include "world/objects/objects.h"
#include "world/paths/path_following.h"
#include "world/target_finding.h"
#include "world/map/terrain_types.h"
#include "world/unit_motion.h"
#include "world/paths/waypoint_lists.h"
#include "world/objects/world_units.h"

using namespace travel;

namespace {

constexpr int32_t ARMOR_RADAR_UNIT = 36;
constexpr int32_t ARMOR_JUMP_JET = 10;
constexpr int32_t WANDER_TICKS = 20;
constexpr int32_t ANCHOR_WANDER_GROUND = 10;
constexpr int32_t ANCHOR_WANDER_AIR = 15;
constexpr int32_t POLYGON_TURN = 256;
constexpr int32_t HALF_TURN = 2048;
constexpr float POINT_REACHED = 8.0f;
constexpr float ANCHOR_FAR_AIR = 99.0f;
constexpr float ANCHOR_FAR_LOW = 47.0f;

// Velocity follows the present heading, not the desired one, so a turn made after this call shows
// in the movement on the next tick.
void MoveAtSpeed(int32_t unit, float speed) {
  ObjectRecord& o = gObjects[unit];
  SetCurrentAngle(gPlacements[unit].heading);
  o.velocityX = std::cos(gCurrentAngleRadians) * speed;
  o.velocityY = -std::sin(gCurrentAngleRadians) * speed;
}

void KeepFlyingWhenAirborne(int32_t unit) {
  if (!IsGroundedUnit(unit)) MoveAtSpeed(unit, gObjects[unit].speed);
}

// The point of a route; false for a route number or point index that names
// nothing (both arrive with orders, scripts and peers) and for the (0, 0)
// end mark.
bool RoutePoint(int32_t path, int32_t point, int32_t* x, int32_t* y) {
  const WaypointList* list = GetWaypointList(path);
  // Points are stored as x, y pairs, so point 3 is words 6 and 7. When this test fails, x and y
  // are left untouched, which is why callers preset them.
  if (list == nullptr || point < 0 || point >= WAYPOINT_LIST_POINTS) return false;
  *x = list->words[2 * point];
  *y = list->words[2 * point + 1];
  return *x != 0 || *y != 0;
}

void LeaveRoute(int32_t unit) {
  gObjects[unit].patrolPath = 0;
  gObjects[unit].patrolPoint = 0;
}

// The scan of a patrolling unit: true when it found a target and took it on.
bool ScanForTarget(int32_t unit) {
  ObjectRecord& o = gObjects[unit];
  // Starting from 0, the first 39 calls only count and the 40th looks for a target. The counter is
  // not reset here, so a fruitless search is repeated on the next tick.
  if (++o.engageTicks < PATROL_SCAN_FROM) return false;
  int32_t t = FindTargetForObject(unit);
  if (t < 1) return false;
  // An own aircraft with no shots left for the air goes home instead.
  if (gPlacements[unit].side == SIDE_LOCAL && IsAircraft(unit) && RecallAircraftWithoutAmmo(unit)) return true;
  o.engagedTarget = t;
  EngageFoundTarget(unit, t);
  return true;
}

// Flies toward the current point and steps to the next on arrival. A point that cannot be read
// falls back to point 0, and if that fails too the route is dropped, so the next tick wanders
// instead.
void FollowRoute(int32_t unit) {
  ObjectRecord& o = gObjects[unit];
  PlacementRecord& p = gPlacements[unit];
  if (o.patrolPoint < 0 || o.patrolPoint >= WAYPOINT_LIST_POINTS) o.patrolPoint = 0;
  int32_t px = 0, py = 0;
  if (!RoutePoint(o.patrolPath, o.patrolPoint, &px, &py)) o.patrolPoint = 0;
  if (o.patrolPoint == 0 && !RoutePoint(o.patrolPath, 0, &px, &py)) {
    // An empty route or one that names no stored list: nothing to follow.
    LeaveRoute(unit);
    KeepFlyingWhenAirborne(unit);
    return;
  }
  // The anchor moves along with the route, so it is already in place when a one-point route is
  // given up below.
  o.targetX = o.anchorX = px;
  o.targetY = o.anchorY = py;
  if (!IsPointOnMap(px, py)) {
    LeaveRoute(unit);
    KeepFlyingWhenAirborne(unit);
    return;
  }
  float dx = static_cast<float>(px) - p.x, dy = static_cast<float>(py) - p.y;
  // A unit standing exactly on the point has no direction to it, so it keeps its desired heading.
  if (dx != 0.0f || dy != 0.0f) SetDesiredHeading(unit, dx, dy);
  RotateTurretToTarget(unit, 0);
  float d = std::sqrt(dx * dx + dy * dy);
  TurnStepsForDistance(unit, static_cast<int32_t>(d));
  // A point within one step is taken as reached, because a full step would overshoot and the unit
  // would circle back: at speed 12 and distance 11 it is put on the point. Slower units get the
  // fixed 8.
  if (d <= o.speed || d <= POINT_REACHED) {
    p.x = static_cast<float>(px);
    p.y = static_cast<float>(py);
    int32_t next = o.patrolPoint + 1;
    int32_t nx = 0, ny = 0;
    // The end mark and the end of the list both lead back to the first point: a route with points
    // 0 to 2 goes 0, 1, 2, 0.
    if (next >= WAYPOINT_LIST_POINTS || !RoutePoint(o.patrolPath, next, &nx, &ny)) {
      int32_t fx = 0, fy = 0;
      RoutePoint(o.patrolPath, 0, &fx, &fy);
      next = 0;
      nx = fx;
      ny = fy;
      if (o.patrolPoint == 0) {
        // A one-point route is flown to once; then the unit patrols around it.
        LeaveRoute(unit);
        o.phaseCounter = 0;
        o.controlFlags |= CONTROL_PATROL_ANCHOR;
      }
    }
    // LeaveRoute may have cleared the path just above; writing the next point then would bring
    // back part of a route the unit has left.
    if (o.patrolPath != 0) {
      o.patrolPoint = next;
      o.targetX = nx;
      o.targetY = ny;
      SetDesiredHeading(unit, static_cast<float>(nx) - p.x, static_cast<float>(ny) - p.y);
    }
  }
  MoveAtSpeed(unit, o.speed);
}

// Holds a course for n ticks, then picks a new one. Without an anchor that is a fixed turn; with
// one, the unit flies on until it is too far away and then heads back.
void WanderFree(int32_t unit, int32_t n) {
  ObjectRecord& o = gObjects[unit];
  PlacementRecord& p = gPlacements[unit];
  ++o.phaseCounter;
  RotateTurretToTarget(unit, 0);
  if (o.speed <= 0.0f) return;
  if (o.phaseCounter < n) {
    TurnTowardDesiredHeading(unit);
    MoveAtSpeed(unit, IsGroundedUnit(unit) ? o.speed * 0.5f : o.speed);
    return;
  }
  if ((o.controlFlags & CONTROL_PATROL_ANCHOR) == 0) {
    // Turn a little at each corner: the unit draws a wide polygon.
    p.desiredHeading = p.heading + POLYGON_TURN;
    TurnTowardDesiredHeading(unit);
    MoveAtSpeed(unit, o.speed);
    // A corner comes every n ticks. With n = 20 and 256 as an eighth of the half turn 2048,
    // sixteen completed corners close the figure in 320 ticks.
    o.phaseCounter = 0;
    return;
  }
  float dx = static_cast<float>(o.anchorX) - p.x, dy = static_cast<float>(o.anchorY) - p.y;
  float far = p.altitude < 2 ? ANCHOR_FAR_LOW : ANCHOR_FAR_AIR;
  // Still near the anchor, the unit keeps its last velocity, and since phaseCounter stays at n or
  // above, the distance is tested again on each tick.
  if (std::sqrt(dx * dx + dy * dy) <= far) return;
  p.desiredHeading = AngleFromDelta(o.anchorX - TruncateWorldUnits(p.x), o.anchorY - TruncateWorldUnits(p.y));
  // From -2n up to n: the course toward the anchor is held for 3n ticks.
  o.phaseCounter = -2 * n;
  TurnTowardDesiredHeading(unit);
  MoveAtSpeed(unit, o.speed);
}

}  // namespace

int32_t PatrolWanderLength(int32_t unit) {
  if ((gObjects[unit].controlFlags & CONTROL_PATROL_ANCHOR) == 0) return WANDER_TICKS;
  return IsGroundedUnit(unit) ? ANCHOR_WANDER_GROUND : ANCHOR_WANDER_AIR;
}

int32_t PatrolAround(int32_t unit) {
  if (!IsLiveObject(unit)) return 1;
  ObjectRecord& o = gObjects[unit];
  AdjustAltitudeWhenOff(unit);
  LevelOutBank(unit);
  const ResourceRecord* r = ClassRecordOfObject(unit);
  if (r != nullptr && r->armor == ARMOR_RADAR_UNIT) {
    StopHorizontal(unit);
    InstallBehaviourHandler(unit, HandlerIdOf(WAIT_WITH_RADAR));
    return 1;
  }
  int32_t n = PatrolWanderLength(unit);
  // A negative count is the pause after an engagement: at -50 the unit does not scan for 50 ticks,
  // and then needs the usual 40 more. Airborne units have to keep moving meanwhile; grounded ones
  // just turn.
  if (o.engageTicks < 0) {
    // Cool-down after an engagement: only turn and fly on.
    if (++o.engageTicks == 0) o.phaseCounter = 0;
    RotateTurretToTarget(unit, 0);
    TurnTowardDesiredHeading(unit);
    KeepFlyingWhenAirborne(unit);
    o.programCursor = 0;
    return 1;
  }
  if (ScanForTarget(unit)) return 1;
  bool jumpJet = r != nullptr && r->armor == ARMOR_JUMP_JET;
  // Reached when the scan took on no target. If a manoeuvre is chosen it has this tick to itself,
  // so neither route nor wandering may overwrite its course.
  if (!IsGroundedUnit(unit) && (IsPlane(unit) || jumpJet) && ChooseDogfightManoeuvre(unit)) return 1;
  o.programCursor = 0;
  if (o.patrolPath != 0) {
    FollowRoute(unit);
    return 1;
  }
  WanderFree(unit, n);
  return 1;
}

int32_t PlanePatrol(int32_t unit) {
  if (!IsLiveObject(unit)) return 1;
  gObjects[unit].homeBehaviour = 1;
  gObjects[unit].controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
  return PatrolAround(unit);
}

int32_t HeliPatrol(int32_t unit) {
  if (!IsLiveObject(unit)) return 1;
  gObjects[unit].homeBehaviour = 2;
  gObjects[unit].controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
  return PatrolAround(unit);
}

int32_t RadarPlane(int32_t unit) {
  if (!IsLiveObject(unit)) return 1;
  gObjects[unit].homeBehaviour = 1;
  gObjects[unit].controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
  return ClosePatrol(unit);
}

// Flies 70 ticks, then reverses the desired heading and starts the next leg. There is no target
// scan here, so a RadarPlane does not take on enemies by itself.
int32_t ClosePatrol(int32_t unit) {
  if (!IsLiveObject(unit)) return 1;
  ObjectRecord& o = gObjects[unit];
  o.programCursor = 0;
  if (o.speed <= 0.0f) return 1;
  if (o.phaseCounter < CLOSE_PATROL_LEG) {
    MoveAtSpeed(unit, o.speed);
    // Turning twice per tick doubles the turn rate, which leaves more of the leg straight after
    // the half turn.
    TurnTowardDesiredHeading(unit);
    TurnTowardDesiredHeading(unit);
    ++o.phaseCounter;
    return 1;
  }
  // The reversing tick does not touch the velocity, so the unit glides on along its old course for
  // that tick.
  o.phaseCounter = 0;
  gPlacements[unit].desiredHeading += HALF_TURN;
  return 1;
}

// PatrolAround is registered directly as well, and a unit on it keeps the homeBehaviour it already
// has.
void RegisterPatrolBehaviours() {
  RegisterBehaviourHandler(PATROL_AROUND, PatrolAround);
  RegisterBehaviourHandler(PLANE_PATROL, PlanePatrol);
  RegisterBehaviourHandler(HELI_PATROL, HeliPatrol);
  RegisterBehaviourHandler(RADAR_PLANE, RadarPlane);
  RegisterBehaviourHandler(CLOSE_PATROL, ClosePatrol);
}
