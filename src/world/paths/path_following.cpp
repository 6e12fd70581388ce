// FollowPathBehaviour: steering along a planned path, waiting for a deferred
// search, re-planning where the way ahead closes, and handing back to the
// interrupted handler once the goal is in sight.
#include "path_following.h"

#include <cmath>

#include "net/net_services.h"
#include "platform/angles.h"
#include "world/behaviour_table.h"
#include "world/orders/issue_order.h"
#include "line_tests.h"
#include "world/objects/objects.h"
#include "world/orders/order_codes.h"
#include "pass_grid.h"
#include "path_cache.h"
#include "path_requests.h"
#include "path_search.h"
#include "world/objects/resource_record.h"
#include "world/world_tick.h"
#include "world/objects/world_units.h"

namespace {

constexpr int32_t WAIT_LIMIT = 250;
constexpr int32_t SEA_MEDIUM = 2;
constexpr int32_t ARMOR_LANDING_CRAFT = 4;
constexpr float WAITING_CREEP = 0.02f;
constexpr float WAITING_STOP_DISTANCE = 16.0f;
constexpr int32_t HANDED_BACK_ALLOWANCE = -2;
constexpr int32_t TIMED_OUT_ALLOWANCE = 2;

constexpr BehaviourHandlerId HANDLER_FOLLOW_PATH = HandlerIdOf(FOLLOW_PATH_BEHAVIOUR);

// Centre of a cell in world units along one axis, from integer halves. With 32-unit cells, cell 3
// would give 3 * 32 + 16 = 112.
int32_t CellCentre(int32_t c) { return c * PASS_CELL_UNITS + PASS_CELL_UNITS / 2; }

bool Sees(float x0, float y0, int32_t x1, int32_t y1) {
  return IsDirectLineBlocked(x0, y0, static_cast<float>(x1), static_cast<float>(y1)) == 0;
}

int32_t ArmorOf(int32_t obj) {
  int32_t r = gObjects[obj].resourceIndex;
  return r >= 0 && r < RESOURCE_SLOTS ? gResources[r].armor : 0;
}

// Needs no test of the sign. pathState 0 asks for slot -1 and a waiting unit's negative state for
// a slot further below, and both come back null.
bool HoldsCachedPath(const ObjectRecord& o) { return CachedPathAt(o.pathState - 1) != nullptr; }

void SteerTowardWaypoint(int32_t obj) {
  const ObjectRecord& o = gObjects[obj];
  const PlacementRecord& p = gPlacements[obj];
  // A unit standing exactly on its waypoint has no direction to it, so the desired heading it
  // already had is kept.
  if (static_cast<float>(o.nextWaypointX) != p.x || static_cast<float>(o.nextWaypointY) != p.y)
    SetDesiredHeadingToward(obj, o.nextWaypointX, o.nextWaypointY);
  GetHeadingError(obj);
  TurnTowardDesiredHeading(obj);
  RotateTurretToTarget(obj, 0);
}

void SetVelocityAlongHeading(int32_t obj, float speed) {
  ObjectRecord& o = gObjects[obj];
  float radians = AngleToRadians(WrapAngle(gPlacements[obj].heading));
  o.velocityX = std::cos(radians) * speed;
  // The sine is negated because world y runs against the angle: a heading with a positive sine
  // moves the unit toward smaller y.
  o.velocityY = -std::sin(radians) * speed;
}

void TakeFirstWaypoint(ObjectRecord& o) {
  o.nextWaypointX = gFirstWaypointX;
  o.nextWaypointY = gFirstWaypointY;
  // pathCell is kept one above the cell index, so that 0 can mean no cell. AdvanceObjectPath takes
  // the 1 off again when it looks for the unit's place on the path.
  o.pathCell = gFirstWaypointCell + 1;
}

// Hands the unit back to the handler it interrupted (the behaviour program
// goes on when there was none).
void ReinstallSavedHandler(int32_t obj) {
  BehaviourHandlerId saved = gObjects[obj].savedHandler;
  InstallBehaviourHandler(obj, saved != HANDLER_NONE ? saved : HANDLER_ADVANCE_PROGRAM);
}

void StopWhereItStands(int32_t obj) {
  const PlacementRecord& p = gPlacements[obj];
  IssueOrder(obj, TruncateWorldUnits(p.x), TruncateWorldUnits(p.y), 0, ORDER_MOVE);
}

// A done request serves the unit when it was asked from where the unit
// stands and for where the unit is going (a record can be reused once it
// was cleared, so a number alone could name another unit's answer).
bool RequestServes(const PathRequestRecord& q, int32_t obj) {
  const ObjectRecord& o = gObjects[obj];
  const PlacementRecord& p = gPlacements[obj];
  // The unit may have moved while it waited, so a clear line to the asked start is enough; the two
  // points need not be equal. The goal is tested the same way, against the target or the
  // destination.
  if (!Sees(p.x, p.y, q.startX, q.startY)) return false;
  auto goalSees = [&](int32_t x, int32_t y) {
    return IsDirectLineBlocked(static_cast<float>(q.goalX), static_cast<float>(q.goalY), static_cast<float>(x),
                               static_cast<float>(y)) == 0;
  };
  return goalSees(o.targetX, o.targetY) || goalSees(o.destinationX, o.destinationY);
}

// Plans again from the unit's position to its target point, its own path
// left out of the lookup: true with FollowPathBehaviour installed anew.
bool Replan(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  const PlacementRecord& p = gPlacements[obj];
  // Keeps the lookup from returning the very path that just failed the unit. pathState 5 leaves
  // out slot 4; a unit without a path leaves out nothing.
  gExcludedCachedPath = o.pathState > 0 ? o.pathState - 1 : -1;
  float wx = 0.0f, wy = 0.0f;
  int32_t cell = PlanPathForObject(obj, p.x, p.y, static_cast<float>(o.targetX), static_cast<float>(o.targetY), &wx,
                                   &wy, o.medium);
  // Reset before the early return, since a value left here would hide the slot from the lookups of
  // other units.
  gExcludedCachedPath = -1;
  if (cell <= 0) return false;
  InstallBehaviourHandler(obj, HANDLER_FOLLOW_PATH);
  o.nextWaypointX = TruncateWorldUnits(wx);
  o.nextWaypointY = TruncateWorldUnits(wy);
  o.pathCell = cell;
  o.detourTicks = o.detourState = 0;
  if (gNetMode == 0) o.turnSlowdown = 1;
  return true;
}

// Ends the journey: target and destination both move to the unit's own position, so the restored
// handler has no far goal that would start the same failed plan again.
void GiveUp(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  const PlacementRecord& p = gPlacements[obj];
  ReinstallSavedHandler(obj);
  o.targetX = o.destinationX = TruncateWorldUnits(p.x);
  o.targetY = o.destinationY = TruncateWorldUnits(p.y);
  o.pathState = 0;
  o.target = -1;
  StopWhereItStands(obj);
}

// Step 1: waiting on a deferred request. Clients give up like the server:
// a client never hearing of its path would otherwise wait for ever.
void Wait(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  // A waiting unit holds minus its request number: pathState -7 waits for request 7.
  int32_t r = -o.pathState;
  if (++o.pathWait >= WAIT_LIMIT) {
    o.pathWait = 0;
    ReinstallSavedHandler(obj);
    o.pathAllowance = TIMED_OUT_ALLOWANCE;
    StopWhereItStands(obj);
    return;
  }
  const PathRequestRecord* q = PathRequestAt(r);
  // States below 2 carry no answer. A record that was cleared meanwhile also ends up here, and the
  // wait limit then frees the unit.
  if (!q || q->requestState < 2) return;
  // Tells AgePathRequests that this unit no longer holds the record. The release only lowers a
  // count, so q can still be read below.
  ReleasePathRequest(r);
  if (q->cellIndex < 0 || !RequestServes(*q, obj)) {
    // A negative cell index means the search found no way, and asking again is pointless. An
    // answer that exists but belongs to another journey is worth a new plan first.
    if (q->cellIndex >= 0 && Replan(obj)) return;
    GiveUp(obj);
    return;
  }
  if (gNetMode == 0) o.turnSlowdown = 1;
  o.nextWaypointX = CellCentre(q->cellX);
  o.nextWaypointY = CellCentre(q->cellY);
  o.pathCell = q->cellIndex + 1;
  o.pathState = q->slot + 1;  // 0 for an answer of one cell
  // The answer starts at the path's first cell, which the unit may have passed while waiting. When
  // a later cell is in sight it becomes the waypoint; otherwise the one set above stays.
  if (AdvanceObjectPath(obj, 0)) TakeFirstWaypoint(o);
}

// Steps 2 to 5: steering along the path, the path advancing every 8 ticks,
// and the arrival at a waypoint.
void Follow(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  const PlacementRecord& p = gPlacements[obj];
  SteerTowardWaypoint(obj);
  o.speed = o.maxSpeed;
  float dx = static_cast<float>(o.nextWaypointX) - p.x, dy = static_cast<float>(o.nextWaypointY) - p.y;
  o.waypointDistance = std::sqrt(dx * dx + dy * dy);
  // Spreads the line tests over eight ticks by the low three bits of the object number. Object 13
  // has low bits 5, so it is due on ticks 5, 13, 21 and so on.
  bool due = ((gTickCount ^ obj) & 7) == 0;
  // Sea units other than landing craft take no early advance: they go right up to each waypoint
  // and move on only in the arrival step below.
  bool seaFollows = o.medium != SEA_MEDIUM || ArmorOf(obj) == ARMOR_LANDING_CRAFT;
  if (due && o.detourTicks < 1 && HoldsCachedPath(o) && seaFollows && AdvanceObjectPath(obj, 0)) {
    TakeFirstWaypoint(o);
    return;
  }
  // Arrived once the distance is no more than the speed: at speed 6, a waypoint 5.5 away counts as
  // reached and one 6.5 away does not.
  if (o.speed < o.waypointDistance) return;
  SteerTowardWaypoint(obj);
  SetVelocityAlongHeading(obj, o.speed);
  // Handing back is the default from here on. The returns that follow leave the saved handler in
  // place, and only an advance along the path or a successful Replan installs path following
  // again.
  ReinstallSavedHandler(obj);
  bool inRange = o.target >= 0 && o.weaponRange >= o.targetDistance;
  if (o.pathState < 0 || inRange) return;
  if (IsDirectLineBlocked(p.x, p.y, static_cast<float>(o.targetX), static_cast<float>(o.targetY)) == 0) return;
  // Forced, because the unit has reached its waypoint and needs the next cell even when that cell
  // is not in sight.
  if (HoldsCachedPath(o) && AdvanceObjectPath(obj, 1)) {
    InstallBehaviourHandler(obj, HANDLER_FOLLOW_PATH);
    TakeFirstWaypoint(o);
    return;
  }
  Replan(obj);
}

}  // namespace

// Finds the unit's place on its path by pathCell, picks a later cell to start the usable tail,
// copies the tail to gPathResult, and aims at the farthest tail cell in sight. The last cell is
// neither matched nor used as a start, so in a path of five cells a unit at index 3 gets 0.
int32_t AdvanceObjectPath(int32_t obj, int32_t force) {
  if (!IsValidSlot(obj)) return 0;
  ObjectRecord& o = gObjects[obj];
  const PlacementRecord& p = gPlacements[obj];
  int32_t slot = o.pathState - 1;
  CachedPath* path = const_cast<CachedPath*>(CachedPathAt(slot));
  if (!path) return 0;
  const int32_t* cells = CachedPathCells(path);
  int32_t n = static_cast<int32_t>(path->count);
  auto index = [&](int32_t i) { return cells[2 * i + 1] * gPassGridWidth + cells[2 * i]; };
  int32_t match = -1;
  for (int32_t i = 0; i + 1 < n; ++i)
    if (index(i) == o.pathCell - 1) {
      match = i;
      break;
    }
  if (match < 0) return 0;
  // On a blocked cell the next cell may not be taken blindly, so only one in sight will do.
  if (IsPassCellBlocked(TruncateWorldUnits(p.x), TruncateWorldUnits(p.y))) force = 0;
  int32_t from = -1;
  for (int32_t k = match + 1; k + 1 < n; ++k)
    if (force || Sees(p.x, p.y, CellCentre(cells[2 * k]), CellCentre(cells[2 * k + 1]))) {
      from = k;
      break;
    }
  if (from < 0) return 0;
  gPathResult.count = 0;
  for (int32_t k = from; k < n && gPathResult.count < PATH_RESULT_CAPACITY; ++k) {
    gPathResult.x[gPathResult.count] = cells[2 * k];
    gPathResult.y[gPathResult.count] = cells[2 * k + 1];
    ++gPathResult.count;
  }
  // Scans from the far end, so corners that can be cut are skipped. With nothing in sight,
  // possible only when forced, the tail's first cell stays the choice.
  int32_t seen = 0;
  for (int32_t j = gPathResult.count - 1; j >= 0; --j)
    if (Sees(p.x, p.y, CellCentre(gPathResult.x[j]), CellCentre(gPathResult.y[j]))) {
      seen = j;
      break;
    }
  int32_t wx = gPathResult.x[seen], wy = gPathResult.y[seen];
  if (seen + 1 < gPathResult.count)
    SlideTowardCell(TruncateWorldUnits(p.x), TruncateWorldUnits(p.y), wx, wy, gPathResult.x[seen + 1],
                    gPathResult.y[seen + 1], &wx, &wy);
  // Marks the path as followed, so that a store later in the tick cannot replace it.
  ++path->references;
  gLastStoredPath = slot;
  gFirstWaypointX = CellCentre(wx);
  gFirstWaypointY = CellCentre(wy);
  // The start of the tail, not the cell of the waypoint: the waypoint may have slid off the path,
  // while the next call must find this cell among the path's own.
  gFirstWaypointCell = gPathResult.y[0] * gPassGridWidth + gPathResult.x[0];
  return 1;
}

int32_t FollowPathBehaviour(int32_t obj) {
  if (!IsValidSlot(obj)) return 1;
  ObjectRecord& o = gObjects[obj];
  if (o.pathState < 0)
    Wait(obj);
  else
    Follow(obj);
  // The installed handler tells how the step ended. If it is still this one, the unit moves now;
  // otherwise the restored handler runs in the same call, so no tick is lost.
  if (o.behaviourHandler == HANDLER_FOLLOW_PATH) {
    SteerTowardWaypoint(obj);
    float speed = o.speed;
    // Read again after Wait: a unit that has just got its answer moves at its normal speed. One
    // still waiting creeps at a fiftieth of it, or stands still.
    if (o.pathState < 0) {
      const PlacementRecord& p = gPlacements[obj];
      float dx = static_cast<float>(o.nextWaypointX) - p.x, dy = static_cast<float>(o.nextWaypointY) - p.y;
      bool stop = std::sqrt(dx * dx + dy * dy) < WAITING_STOP_DISTANCE || p.side == SIDE_OTHER || gNetMode != 0;
      speed = stop ? 0.0f : speed * WAITING_CREEP;
    }
    SetVelocityAlongHeading(obj, speed);
    return 1;
  }
  o.pathState = 0;
  o.pathAllowance = HANDED_BACK_ALLOWANCE;
  return RunBehaviourHandler(o.behaviourHandler, obj);
}
