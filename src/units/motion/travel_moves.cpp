/*
 * Holds the helpers shared by the travel behaviours and the step that takes a unit straight to its
 * destination. TravelToDestination aims, tests for arrival, turns, slows, and then either cruises
 * or, inside the descent distance, hands over to ApproachFromTheAir. ToBase2 tries path following
 * first and falls back on that same step. Speed must be settled before Cruise, which turns heading
 * and speed into velocity, and Cruise clears the vertical part, so a climb rate that should
 * survive has to be saved around it.
 */
#include "travel_moves.h"

#include <cmath>

#include "platform/angles.h"
#include "units/behaviour_program.h"
#include "units/combat/engagement.h"
#include "units/air/flight.h"
#include "heading_control.h"
#include "proximity.h"
#include "steering.h"
#include "units/groups/task_forces.h"
#include "terrain_slope.h"
#include "travel_internal.h"
#include "units/unit_classes.h"
#include "unit_contact.h"
#include "units/unit_services.h"
#include "world/behaviour_table.h"
#include "world/objects/objects.h"
#include "world/orders/issue_order.h"
#include "world/paths/line_tests.h"
#include "world/map/map_bounds.h"
#include "world/orders/order_codes.h"
#include "world/paths/path_following.h"
#include "world/orders/queued_commands.h"
#include "world/objects/resource_record.h"
#include "world/map/terrain_query.h"
#include "world/map/terrain_types.h"
#include "world/unit_motion.h"
#include "world/objects/world_units.h"

namespace travel {

bool IsPlane(int32_t unit) { return gObjects[unit].homeBehaviour == 1; }
bool IsHeli(int32_t unit) { return gObjects[unit].homeBehaviour == 2; }
bool IsGroundedUnit(int32_t unit) { return gPlacements[unit].altitude < 1; }
bool IsSeaUnit(int32_t unit) { return gObjects[unit].medium == 2; }

void StopHorizontal(int32_t unit) { gObjects[unit].velocityX = gObjects[unit].velocityY = 0.0f; }

void Arrive(int32_t unit, bool stop) {
  ObjectRecord& o = gObjects[unit];
  PlacementRecord& p = gPlacements[unit];
  o.phaseCounter = 0;
  o.controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
  if (p.altitude < 1) {
    // Only a unit below altitude 1 is asked to stop; an aircraft keeps its horizontal velocity
    // unless the caller passes stop.
    o.stopRequested = 1;
    p.altitude = 0;
  }
  o.velocityZ = 0.0f;
  InstallBehaviourHandler(unit, HANDLER_ADVANCE_PROGRAM);
  p.defaultBehaviour = o.homeBehaviour;
  if (o.packageRole == 1 && o.taskForceId != 0 && p.altitude < 2) MoveTaskForceBehindLeader(unit);
  if (stop) StopHorizontal(unit);
}

void Cruise(int32_t unit) {
  ObjectRecord& o = gObjects[unit];
  // The angle goes through a shared global, so it must be read before anything else sets the
  // current angle.
  SetCurrentAngle(gPlacements[unit].heading);
  o.velocityX = std::cos(gCurrentAngleRadians) * o.speed;
  o.velocityY = -std::sin(gCurrentAngleRadians) * o.speed;
  o.velocityZ = 0.0f;
}

float DescentDistance(int32_t unit) {
  // The integer division drops the last digit: altitude 85 at speed 3 gives 24, and altitudes
  // below 10 give 0.
  return static_cast<float>(gPlacements[unit].altitude / 10) * gObjects[unit].speed;
}

float DistanceTo(int32_t unit, float x, float y) {
  float dx = x - gPlacements[unit].x, dy = y - gPlacements[unit].y;
  return std::sqrt(dx * dx + dy * dy);
}

void AdjustAltitudeWhenOff(int32_t unit) {
  if (IsAircraft(unit) && gPlacements[unit].altitude != gObjects[unit].cruiseAltitude) AdjustFlightAltitude(unit);
}

void EngageOnTheWay(int32_t unit) {
  ChooseDogfightManoeuvre(unit);
  EngageNearbyEnemies(unit);
}

void ApproachFromTheAir(int32_t unit, float d) {
  ObjectRecord& o = gObjects[unit];
  bool queued = HasQueuedCommand(unit) != 0;
  if (o.headingHold == 0 && !queued) ReturnToNearestBase(unit, d);
  Cruise(unit);
  if (!IsPlane(unit) && d <= o.speed) StopHorizontal(unit);
  // Read after the landing request, so a manoeuvre begun by that call already counts here.
  bool vertical = (o.controlFlags & CONTROL_VERTICAL_MANOEUVRE) != 0;
  bool carriedOver = o.transportState == 2 || o.transportState == 3;
  // With a command waiting, the approach ends within one tick's travel, or within 48 units for
  // planes as well, and the program restarts at its first entry.
  if (queued && ((!IsPlane(unit) && d <= o.speed) || d <= 48.0f)) {
    o.controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
    o.phaseCounter = 0;
    o.programCursor = 0;
    return;
  }
  if (vertical || o.headingHold != 0) return;
  // At speed 30 a waiting command is taken up from 60 units away.
  if (d <= 2.0f * o.speed && queued && !carriedOver) {
    o.controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
    o.programCursor = 0;
  } else if (carriedOver) {
    o.controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
    // In transport states 2 and 3 the program resumes at entry 1 and not at the start.
    o.programCursor = 1;
  }
}

}  // namespace travel

using namespace travel;

namespace {

constexpr int32_t PICKUP = ROLE_PICKUP;
constexpr int32_t TAKEN_PLACE_NEAR = 128;
constexpr int32_t LANDING_SEARCH = 640;

// A sea transport that reaches land turns to its landing heading first; true
// while it still turns.
bool TurnsToLandingHeading(int32_t unit) {
  ObjectRecord& o = gObjects[unit];
  PlacementRecord& p = gPlacements[unit];
  if (!IsSeaUnit(unit) || o.primaryCommand != PICKUP) return false;
  SetCurrentAngle(o.landingHeading);
  int32_t x = TruncateWorldUnits(p.x + std::cos(gCurrentAngleRadians) * 32.0f);
  int32_t y = TruncateWorldUnits(p.y - std::sin(gCurrentAngleRadians) * 32.0f);
  // The hull is swept from a point 32 units along the landing heading. Ocean as the answer means
  // there is no shore to turn to, and normal arrival goes on.
  if (ProbeHullTerrain(unit, o.landingHeading, x, y) == TERRAIN_OCEAN) return false;
  StopHorizontal(unit);
  p.desiredHeading = o.landingHeading;
  TurnTowardDesiredHeading(unit);
  // The drawn heading is compared, not the placement heading, so the ship waits until it is also
  // seen to face the landing.
  return o.drawHeading != o.landingHeading;
}

// A ship on land it cannot sail stops where it is.
void StopShipOnLand(int32_t unit) {
  ObjectRecord& o = gObjects[unit];
  const PlacementRecord& p = gPlacements[unit];
  const ResourceRecord* r = ClassRecordOfObject(unit);
  if (!r || !IsSeaUnit(unit) || p.altitude >= 1) return;
  int32_t t = GetTerrainTypeAt(TruncateWorldUnits(p.x), TruncateWorldUnits(p.y));
  // A class outside the table gets factor 0 and is treated as ground the ship cannot sail.
  float f = t >= 0 && t < TERRAIN_TYPES ? r->terrainFactors[t] : 0.0f;
  if (f > 0.5f || PassClass(t) == PASS_WATER) return;
  if (IsRouteBlockedForUnit(unit, p.x, p.y, static_cast<float>(o.destinationX), static_cast<float>(o.destinationY)))
    return;
  // The destination becomes the ship's own position. The caller has already measured its distance,
  // so the arrival follows on a later tick.
  o.destinationX = TruncateWorldUnits(p.x);
  o.destinationY = TruncateWorldUnits(p.y);
}

bool LandOrSea(int32_t unit) { return !IsAircraft(unit); }

}  // namespace

int32_t TravelToDestination(int32_t unit) {
  if (!IsLiveObject(unit)) return 1;
  ObjectRecord& o = gObjects[unit];
  PlacementRecord& p = gPlacements[unit];
  AimAtDestination(unit);
  float dx = static_cast<float>(o.destinationX) - p.x, dy = static_cast<float>(o.destinationY) - p.y;
  if (dx != 0.0f || dy != 0.0f) SetDesiredHeading(unit, dx, dy);
  RotateTurretToTarget(unit, 0);
  float d = std::sqrt(dx * dx + dy * dy);
  if (IsAircraft(unit) && p.altitude != o.cruiseAltitude && !(o.controlFlags & CONTROL_VERTICAL_MANOEUVRE))
    AdjustFlightAltitude(unit);
  if (LandOrSea(unit)) {
    // A unit that has been blocked accepts a place within two hull lengths of the goal.
    if (d <= 2.0f * o.length && o.blockedTicks != 0) {
      Arrive(unit, true);
      return 1;
    }
    // The place is taken.
    if (d < TAKEN_PLACE_NEAR && p.altitude < 1 && !RunsBehaviour(unit, MOVE_FROM_PARENT) &&
        FindStationaryObjectNear(o.destinationX, o.destinationY, static_cast<int32_t>(d), unit) != 0) {
      // The search radius was the unit's own distance: at d = 50 an object standing within 50 of
      // the goal ends the trip here.
      Arrive(unit, true);
      return 1;
    }
  }
  // Ground arrival widens with speed: at speed 3 it is 6 units, while at 2 or less it stays at 4.
  // A blocked unit, or one that can hardly move, arrives wherever it is.
  if (p.altitude < 1 &&
      ((d <= 2.0f * o.speed && o.speed > 2.0f) || d <= 4.0f || IsArrivalBlocked(unit) || o.maxSpeed <= 0.01f)) {
    p.altitude = 0;
    o.controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
    o.phaseCounter = 0;
    o.stopRequested = 1;
    // While the ship turns, the handler is left in place, so this arrival is run again next tick
    // until the heading fits.
    if (TurnsToLandingHeading(unit)) return 1;
    o.velocityZ = 0.0f;
    InstallBehaviourHandler(unit, HANDLER_ADVANCE_PROGRAM);
    p.defaultBehaviour = o.homeBehaviour;
    if (o.packageRole == 1 && o.taskForceId != 0 && p.altitude < 2) MoveTaskForceBehindLeader(unit);
    return 1;
  }
  TurnTowardDesiredHeading(unit);
  if (d <= 128.0f) SlowDownOnArrival(unit, d);
  // On the last 64 units a low unit takes a second turn step and then snaps to the desired
  // heading, so that it does not circle the goal. Below twice its speed the snap is skipped.
  if (d <= 64.0f && d >= 2.0f * o.speed && p.altitude < 2) {
    TurnTowardDesiredHeading(unit);
    p.heading = static_cast<int16_t>(NormaliseHeading(p.desiredHeading));
  }
  o.phaseCounter = 0;
  bool vertical = (o.controlFlags & CONTROL_VERTICAL_MANOEUVRE) != 0;
  if (p.altitude == 0 || (DescentDistance(unit) < d && !vertical)) {
    AdjustAltitudeWhenOff(unit);
    o.controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
    StopShipOnLand(unit);
    float vz = o.velocityZ;
    Cruise(unit);
    bool facing = GetHeadingError(unit) == 0;
    // The climb rate saved before Cruise is put back, except for a unit at altitude 0 that does
    // not face its goal yet.
    if (!(p.altitude == 0 && !facing)) o.velocityZ = vz;
    // Ground units this close have arrived above, so this catches low fliers at altitudes 1 to 9:
    // they are set on the exact destination instead of overshooting it.
    if (d <= o.speed && !IsPlane(unit)) {
      p.x = static_cast<float>(o.destinationX);
      p.y = static_cast<float>(o.destinationY);
      StopHorizontal(unit);
    }
    EngageOnTheWay(unit);
    return 1;
  }
  ApproachFromTheAir(unit, d);
  bool carriedOver = o.transportState == 2 || o.transportState == 3;
  // A unit under heading hold that finds no landing place within 640 of its destination patrols
  // where it is, unless its package role and index exempt it.
  if (!vertical && o.headingHold >= 1 && o.headingHold <= 4 && p.altitude > 1 && !carriedOver &&
      !HasQueuedCommand(unit) &&
      FindLandingPlace(unit, o.destinationX, o.destinationY, LANDING_SEARCH) == 0) {
    // With index 3 or more, a unit with role 1 and no task force still gets the patrol order; the
    // others keep their present orders.
    if (o.packageIndex >= 3 && (o.packageRole != 1 || o.taskForceId != 0)) return 1;
    IssueOrderNoBuild(unit, TruncateWorldUnits(p.x), TruncateWorldUnits(p.y), 0, ORDER_PATROL);
  }
  return 1;
}

int32_t ToBase2(int32_t unit) {
  if (!IsLiveObject(unit)) return 1;
  ObjectRecord& o = gObjects[unit];
  o.targetX = o.destinationX;
  o.targetY = o.destinationY;
  // If a path starts, the function returns before the target is cleared, so the old target
  // survives on that way out.
  if (TakePathAllowance(unit) && StartPathMove(unit, o.destinationX, o.destinationY)) return 1;
  o.target = -1;
  return TravelToDestination(unit);
}
