// Transports and their passengers. The transport side: travelling to a unit
// to pick it up, waiting for it, taking it aboard, carrying the load (a
// landing craft stops at the beach) and standing at the drop point. The
// passenger side: leaving the transport on the shore one after another, the
// parachute drop, going back to one's transport, and boarding the home base.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "os/os_clock.h"
#include "platform/angles.h"
#include "platform/random.h"
#include "platform/sound/sound_cues.h"
#include "units/behaviour_program.h"
#include "units/combat/effect_objects.h"
#include "units/combat/engagement.h"
#include "units/air/flight.h"
#include "units/motion/heading_control.h"
#include "units/groups/task_forces.h"
#include "units/transports.h"
#include "units/motion/travel_moves.h"
#include "units/unit_classes.h"
#include "units/unit_services.h"
#include "world/behaviour_table.h"
#include "world/orders/issue_order.h"
#include "world/map/map_bounds.h"
#include "world/map/map_store.h"
#include "world/mission_services.h"
#include "world/motion_neighbours.h"
#include "world/objects/object_remove.h"
#include "world/objects/objects.h"
#include "world/orders/order_codes.h"
#include "world/orders/order_lists.h"
#include "world/paths/pass_grid.h"
#include "world/paths/path_following.h"
#include "world/orders/queued_commands.h"
#include "world/map/terrain_query.h"
#include "world/transports.h"
#include "world/unit_motion.h"

namespace {

// Compared with the transport's primaryCommand: MoveFromParent and AirDropPassengers empty a
// transport only while it holds this value.
constexpr int32_t PICKUP_ROLE = 13;
constexpr int32_t FULL_FOR_PICKUP = 6;
constexpr int32_t ARMOR_REMOVED_ON_PICKUP = 24;
constexpr uint8_t MEDIUM_SEA_CRAFT = 2;
constexpr uint32_t FLAG_JUST_UNLOADED = 0x40000;
constexpr int32_t PARACHUTE_ROW = 7;
constexpr int32_t CUE_SPLASH = 39;
constexpr int32_t CUE_SCREAM = 20;
constexpr int32_t EXIT_STEPS = 64;
constexpr int32_t ARRIVAL_TICKS = 12;

ObjectRecord& O(int32_t u) { return gObjects[u]; }
PlacementRecord& P(int32_t u) { return gPlacements[u]; }

bool IsSea(int32_t u) { return O(u).medium == MEDIUM_SEA_CRAFT; }
bool IsPlaneUnit(int32_t u) { return O(u).homeBehaviour == 1; }
bool IsHeliUnit(int32_t u) { return O(u).homeBehaviour == 2; }
bool IsWater(int32_t t) { return t == TERRAIN_OCEAN || t == TERRAIN_RIVER || t == TERRAIN_STREAM; }

int32_t Whole(float v) { return static_cast<int32_t>(v); }

// The type's speed factor on terrain class t (0 when it cannot go there).
float SpeedFactor(int32_t u, int32_t t) {
  // An unknown class record or a terrain class outside the table gives 0, which the unloading code
  // reads as ground the unit cannot stand on.
  const ResourceRecord* r = ClassRecordOfObject(u);
  if (r == nullptr || t < 0 || t >= TERRAIN_TYPES) return 0.0f;
  return r->terrainFactors[t];
}

float DistanceTo(int32_t u, float x, float y) {
  const float dx = x - P(u).x, dy = y - P(u).y;
  return std::sqrt(dx * dx + dy * dy);
}

void Along(float x, float y, int32_t heading, float r, float* ox, float* oy) {
  // SetCurrentAngle has to run first, because the cosine and sine are taken from the global it
  // sets. The sine is subtracted since y grows the other way from the angle: heading 1024, a
  // quarter of the 4096 steps in a turn, moves the point r units towards smaller y.
  SetCurrentAngle(heading);
  *ox = x + std::cos(gCurrentAngleRadians) * r;
  *oy = y - std::sin(gCurrentAngleRadians) * r;
}

void Fly(int32_t u, float v) {
  SetCurrentAngle(P(u).heading);
  O(u).velocityX = std::cos(gCurrentAngleRadians) * v;
  O(u).velocityY = -std::sin(gCurrentAngleRadians) * v;
}

void StopHorizontal(int32_t u) { O(u).velocityX = O(u).velocityY = 0.0f; }

void StopAll(int32_t u) {
  StopHorizontal(u);
  O(u).velocityZ = 0.0f;
}

// Emptying takes both writes: the cursor goes back to the first entry, and that entry becomes the
// end mark, so nothing of the old program is run again.
void EndProgram(int32_t u) {
  O(u).programCursor = 0;
  O(u).behaviourProgram[0] = PROGRAM_END;
}

// Links between objects hold the slot plus one, so that 0 can mean no link. A missing link and a
// link to an object that is no longer live both come back as -1, and callers need just one test.
int32_t LiveSlot(int32_t indexPlusOne) {
  if (indexPlusOne <= 0) return -1;
  const int32_t s = SlotFromIndexPlusOne(indexPlusOne);
  return IsLiveObject(s) ? s : -1;
}

// The clamp keeps loops over the passenger list, and the copies into local arrays of
// MAX_PASSENGERS entries, inside their bounds whatever count the record holds.
int32_t PassengerCount(int32_t t) { return std::clamp<int32_t>(O(t).passengerCount, 0, MAX_PASSENGERS); }

// A contact may be recorded in just one of the two objects, so both records are looked at.
bool Touches(int32_t a, int32_t b) { return O(a).contactObject == IndexPlusOne(b) || O(b).contactObject == IndexPlusOne(a); }

// A missing passenger sends the transport home.
int32_t GoHome(int32_t t) {
  SetTargetToHome(t);
  O(t).phaseCounter = 0;
  RemoveFromOrderLists(t);
  IssueOrderNow(t, O(t).destinationX, O(t).destinationY, -1, ORDER_RETURN_TO_BASE);
  return 1;
}

// The passenger is told to come to the transport, once for each place the
// transport stands at.
void CallPassenger(int32_t t, int32_t p) {
  ObjectRecord& po = O(p);
  const int32_t x = Whole(P(t).x), y = Whole(P(t).y);
  // The passenger's own destination is the memory of the last call. While the transport stands
  // still, repeated calls end here and the passenger's walk is not restarted; once the transport
  // has moved by a whole unit the passenger is sent to the new place.
  if (po.destinationX == x && po.destinationY == y) return;
  if (O(t).transportState != 1) PurgeQueuedCommands(p);
  po.targetX = po.destinationX = x;
  po.targetY = po.destinationY = y;
  InstallBehaviourHandler(p, HandlerIdOf(GO_TO_LOCATION));
  po.phaseCounter = 0;
  O(t).phaseCounter2 = 0;
}

// The transport must be below altitude 2 before anything counts as reached. The last test covers a
// task force: bumping into one of its members is enough when p is that member's leader, since the
// transport may be unable to get through the group to the leader itself.
bool PickupReached(int32_t t, int32_t p, float d) {
  if (P(t).altitude >= 2) return false;
  if (d <= 32.0f || Touches(t, p)) return true;
  if (O(t).packageIndex > 2 && O(p).packageIndex > 2 && O(t).contactObject > 0) {
    const int32_t touched = SlotFromIndexPlusOne(O(t).contactObject);
    return IsValidSlot(touched) && GetTaskForceLeader(touched) == p;
  }
  return false;
}

// The common end of TravelToPickup and WaitToPickup. Nobody is loaded here: the transport is
// settled on the ground if it is there, and HANDLER_ADVANCE_PROGRAM takes over for the next step
// of its program.
int32_t PickupPointReached(int32_t t) {
  ObjectRecord& o = O(t);
  PlacementRecord& pl = P(t);
  o.controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
  o.phaseCounter = 0;
  if (pl.altitude < 1) {
    o.stopRequested = 1;
    pl.altitude = 0;
  }
  o.velocityZ = 0.0f;
  InstallBehaviourHandler(t, HANDLER_ADVANCE_PROGRAM);
  pl.defaultBehaviour = o.homeBehaviour;
  return 1;
}

// The allowance is asked for first, so a unit that is refused does not call StartPathMove and
// steers straight for its goal on this tick. Callers return at once on true, because the path move
// then steers the unit and their own steering would overwrite it.
bool StartPathWhenAllowed(int32_t u, int32_t x, int32_t y) {
  return TakePathAllowance(u) && StartPathMove(u, x, y) != 0;
}

// The handler every unit falls back to after standing at its drop point.
void SettleAfterArrival(int32_t t) {
  ObjectRecord& o = O(t);
  PlacementRecord& p = P(t);
  EndProgram(t);
  o.phaseCounter = 0;
  o.velocityZ = 0.0f;
  // Below 11 an aircraft counts as landed and is set down exactly. A helicopter at altitude 10
  // goes to 0 and waits where it is; at 11 it falls through to the aircraft branch and flies to
  // base instead.
  if (IsHeliUnit(t) && p.altitude < 11) {
    p.altitude = 0;
    InstallBehaviourHandler(t, HandlerIdOf(HELI_WAITING));
  } else if (IsPlaneUnit(t) && p.altitude < 11) {
    p.altitude = 0;
    InstallBehaviourHandler(t, HandlerIdOf(PLANE_WAITING));
  } else if (IsAircraft(t)) {
    SetTargetToHome(t);
    InstallBehaviourHandler(t, HandlerIdOf(TO_BASE));
  } else {
    InstallBehaviourHandler(t, HANDLER_WAIT_FOR_ORDERS);
  }
  p.defaultBehaviour = o.homeBehaviour;
}

void PlaceAt(int32_t u, float x, float y) {
  P(u).x = x;
  P(u).y = y;
}

// A unit that has left its transport: a task-force leader spreads its
// members, and the unit belongs to no transport any more.
void LeftTransportForGood(int32_t u) {
  if (O(u).packageRole == 1 && O(u).taskForceId != 0) MoveTaskForceBehindLeader(u);
  LeaveAssignedTransport(u);
  O(u).assignedTransport = 0;
}

// A drop point for q around the unloading passenger's destination (cx, cy),
// or that destination itself.
void DropPoint(int32_t q, int32_t cx, int32_t cy, int32_t heading, int32_t* x, int32_t* y) {
  *x = cx;
  *y = cy;
  FindDropPointNear(cx, cy, q, Whole(2.0f * O(q).length), NormaliseHeading(heading), x, y);
}

}  // namespace

// Looks along 32 rays, 128 angle steps apart and so a full turn of 4096, in strides of 24 units,
// for the nearest unblocked spot where both terrain types of the tile are ocean. When there is
// none it returns 0 and leaves the outputs untouched, so the caller's old values stand.
int32_t FindShoreExitPoint(int32_t x, int32_t y, int32_t* outX, int32_t* outY) {
  TerrainModeScope modes;
  gTerrainOffMapMode = 0;  // off the map reads as plain ground during the search
  float reach = 4096.0f;
  bool found = false;
  float hitX = 0.0f, hitY = 0.0f;
  for (int32_t ray = 0; ray < 32; ++ray) {
    SetCurrentAngle(ray * 128);
    const float cx = std::cos(gCurrentAngleRadians), cy = -std::sin(gCurrentAngleRadians);
    for (float r = 24.0f; r <= reach; r += 24.0f) {
      const int32_t px = Whole(static_cast<float>(x) + cx * r), py = Whole(static_cast<float>(y) + cy * r);
      // Impassable ground ends the ray, so water lying behind it is not offered.
      if (GetTerrainTypeAt(px, py) == TERRAIN_NOPASS) break;
      int32_t a = 0, b = 0;
      GetTileTerrainTypes(px, py, &a, &b);
      if (a == TERRAIN_OCEAN && b == TERRAIN_OCEAN && IsPassCellBlocked(px, py) == 0) {
        // Later rays search only as far as this hit, which makes the last accepted hit the nearest
        // one. At equal distance the later ray wins, because the loop still tests r equal to
        // reach.
        reach = r;
        hitX = static_cast<float>(px);
        hitY = static_cast<float>(py);
        found = true;
        break;
      }
    }
  }
  if (!found) return 0;
  // Back toward the start while over the ocean, then 12 steps (48 units) out.
  const float dx = static_cast<float>(x) - hitX, dy = static_cast<float>(y) - hitY;
  // The hit can lie up to a stride or more from the shoreline, so the shore is found again in
  // steps of 4 units. With a start at x 1000, a hit at 1240 and ocean from 1221 on, the walk back
  // stops at 1224 and the result is 1272. It goes back 96 units at most.
  const float len = std::sqrt(dx * dx + dy * dy);
  const float sx = len > 0.0f ? dx / len * 4.0f : 0.0f, sy = len > 0.0f ? dy / len * 4.0f : 0.0f;
  float px = hitX, py = hitY;
  for (int32_t i = 0; i < 24 && GetTerrainTypeAt(Whole(px + sx), Whole(py + sy)) == TERRAIN_OCEAN; ++i) {
    px += sx;
    py += sy;
  }
  *outX = Whole(px - 12.0f * sx);
  *outY = Whole(py - 12.0f * sy);
  return 1;
}

// Steers the transport to its target unit, working out the goal afresh on each call because that
// unit may be moving. A target that is gone or has turned neutral ends the trip through GoHome.
int32_t TravelToPickup(int32_t t) {
  if (!IsLiveObject(t)) return 1;
  ObjectRecord& o = O(t);
  PlacementRecord& pl = P(t);
  const int32_t p = o.target >= 0 && IsLiveObject(o.target) ? o.target : -1;
  if (p < 0 || P(p).side == SIDE_NEUTRAL) return GoHome(t);
  float tx, ty;
  // The goal lies 32 units in front of the passenger rather than on it, so the two do not have to
  // share one spot.
  Along(P(p).x, P(p).y, P(p).heading, 32.0f, &tx, &ty);
  o.targetX = Whole(tx);
  o.targetY = Whole(ty);
  if (pl.altitude < 2 && StartPathWhenAllowed(t, o.targetX, o.targetY)) return 1;
  bool atShore = false;
  // A sea craft that is no longer over ocean or river cannot go on to the passenger, so a
  // passenger with a speed above 0 is called to it. One without speed could not come, and the
  // craft keeps trying. The atShore flag stops the later Fly call from setting the craft moving
  // again.
  if (IsSea(t) && pl.altitude < 2 && O(p).speed > 0.0f) {
    const int32_t under = GetTerrainTypeAt(Whole(pl.x), Whole(pl.y));
    if (under != TERRAIN_OCEAN && under != TERRAIN_RIVER) {
      CallPassenger(t, p);
      // CallPassenger sets this counter to 0 whenever it sends the passenger to a new place, so it
      // counts the calls spent waiting at the present one.
      ++o.phaseCounter2;
      StopAll(t);
      atShore = true;
    }
  }
  SetDesiredHeading(t, tx - pl.x, ty - pl.y);
  const float d = DistanceTo(t, tx, ty);
  if (PickupReached(t, p, d)) return PickupPointReached(t);
  TurnTowardDesiredHeading(t);
  // Close to the goal a transport on the ground takes the wanted heading at once. With gradual
  // turning it could circle a point that lies inside its turning circle.
  if (pl.altitude < 2 && d <= 64.0f) pl.heading = static_cast<int16_t>(NormaliseHeading(pl.desiredHeading) & 4095);
  o.phaseCounter = 0;
  // The distance from the goal at which the descent begins: at altitude 200 and speed 5 it is 20 *
  // 5 = 100 units. Farther out the transport flies level.
  const float descent = static_cast<float>(pl.altitude / 10) * o.speed;
  if (pl.altitude < 1 || d > descent) {
    if (!atShore) Fly(t, o.speed);
    return 1;
  }
  ReturnToNearestBase(t, d);
  Fly(t, o.speed);
  // A plane has to keep its forward speed, but other aircraft stop over the goal once it is less
  // than one tick's travel away, or they would overshoot it.
  if (!IsPlaneUnit(t) && d <= o.speed) StopHorizontal(t);
  return 1;
}

// The pickup in which the passenger does the moving: the transport calls it and stands still, then
// applies the same test as TravelToPickup, so both ways end in PickupPointReached.
int32_t WaitToPickup(int32_t t) {
  if (!IsLiveObject(t)) return 1;
  ObjectRecord& o = O(t);
  const int32_t p = o.target >= 0 && IsLiveObject(o.target) ? o.target : -1;
  if (p < 0 || P(p).side == SIDE_NEUTRAL) return GoHome(t);
  CallPassenger(t, p);
  StopAll(t);
  float tx, ty;
  Along(P(p).x, P(p).y, P(p).heading, 32.0f, &tx, &ty);
  if (PickupReached(t, p, DistanceTo(t, tx, ty))) return PickupPointReached(t);
  return 1;
}

int32_t PickupTarget(int32_t t) {
  if (!IsLiveObject(t)) return 1;
  ObjectRecord& o = O(t);
  PlacementRecord& pl = P(t);
  // With six or more aboard nobody else is taken on. The program is emptied as well, so the
  // transport does not come back to this step.
  if (PassengerCount(t) >= FULL_FOR_PICKUP) {
    RemoveFromOrderLists(t);
    EndProgram(t);
    pl.defaultBehaviour = o.homeBehaviour;
    o.phaseCounter = 0;
    InstallBehaviourHandler(t, HANDLER_ADVANCE_PROGRAM);
    return 1;
  }
  SetTargetToHome(t);
  const int32_t p = o.target >= 0 && o.target != t && IsLiveObject(o.target) ? o.target : -1;
  if (p >= 0 && P(p).side != SIDE_NEUTRAL) {
    ObjectRecord& po = O(p);
    CheckMissionTriggers(p, TRIGGER_EVENT_PICKED_UP);
    // The old seat has to be given up before the loading below, because this call clears
    // assignedTransport and would wipe a link written earlier.
    LeaveAssignedTransport(p);
    if (o.transportState != 1) PurgeQueuedCommands(p);
    EndProgram(p);
    po.phaseCounter = 0;
    // A single unit takes over the transport's home and is left without a handler, so it does
    // nothing of its own while it rides. A task force is loaded as a whole by LoadTaskForceInto
    // instead.
    if (po.taskForceId == 0) {
      po.homeX = o.homeX;
      po.homeY = o.homeY;
      po.destinationX = Whole(pl.x);
      po.destinationY = Whole(pl.y);
      po.behaviourHandler = HANDLER_NONE;
      po.onDeck = 0;
      // Units of this class take no seat: picking one up removes it from the map.
      if (ArmorClassOf(p) == ARMOR_REMOVED_ON_PICKUP)
        KillObject(p);
      else
        AddPassenger(p, t);
    } else {
      LoadTaskForceInto(p, t);
      po.behaviourHandler = HANDLER_NONE;
    }
  }
  o.target = -1;
  o.phaseCounter = 0;
  const bool queued = HasQueuedCommand(t) != 0;
  // A craft lying at the shore backs off before it carries on, unless a command is waiting. In
  // that case the program is emptied first, so that the queued command is not held up by the steps
  // left in it.
  if (IsSea(t) && !queued) {
    InstallBehaviourHandler(t, HandlerIdOf(BACKUP_FIRST));
    return 1;
  }
  if (queued) {
    EndProgram(t);
    pl.defaultBehaviour = o.homeBehaviour;
  }
  InstallBehaviourHandler(t, HANDLER_ADVANCE_PROGRAM);
  return 1;
}

int32_t TravelTrans(int32_t t) {
  if (!IsLiveObject(t)) return 1;
  ObjectRecord& o = O(t);
  o.targetX = o.destinationX;
  o.targetY = o.destinationY;
  if (StartPathWhenAllowed(t, o.destinationX, o.destinationY)) return 1;
  o.target = -1;
  TravelToDestination(t);
  // The travel step may have ended the object, so it is tested again before its velocity is read.
  if (!IsLiveObject(t) || !IsSea(t) || P(t).altitude >= 1) return 1;
  const PlacementRecord& pl = P(t);
  // Looks at the ground one tick ahead, using the velocity TravelToDestination has just set; the
  // test therefore has to follow that call. Land where the craft's speed factor is below 0.15
  // counts as beach, while impassable ground is left to the normal travel code.
  const int32_t ahead = GetTerrainTypeAt(Whole(pl.x + o.velocityX), Whole(pl.y + o.velocityY));
  if (!IsWater(ahead) && ahead != TERRAIN_NOPASS && SpeedFactor(t, ahead) < 0.15f) {
    // The craft stops at the beach.
    o.destinationX = Whole(pl.x);
    o.destinationY = Whole(pl.y);
    TravelToDestination(t);
  }
  return 1;
}

int32_t MoveWithParent(int32_t t) {
  if (!IsLiveObject(t)) return 1;
  ObjectRecord& o = O(t);
  PlacementRecord& pl = P(t);
  const int32_t w = static_cast<int32_t>(gMapWidth) * 320, h = static_cast<int32_t>(gMapHeight) * 320;
  // The goal must lie more than 32 units inside the map. With gMapWidth 10 the map is 3200 units
  // wide and x from 33 to 3167 is accepted. Otherwise the orders of the transport and its
  // passengers are dropped, and a move to its own position makes the transport stay.
  if (o.targetX <= 32 || o.targetY <= 32 || o.targetX >= w - 32 || o.targetY >= h - 32) {
    RemoveFromOrderLists(t);
    for (int32_t i = 0; i < PassengerCount(t); ++i)
      if (IsValidSlot(o.passengers[i])) RemoveFromOrderLists(o.passengers[i]);
    IssueOrderNow(t, Whole(pl.x), Whole(pl.y), -1, ORDER_MOVE);
    return 1;
  }
  // Done once for each trip, while phaseCounter is still 0 or less. A sea craft's goal on land is
  // exchanged for the nearest open water, and landingHeading keeps the direction from there to the
  // place first asked for, so that the craft can face the shore on arrival.
  if (o.phaseCounter <= 0) {
    ++o.phaseCounter;
    o.phaseCounter2 = 0;
    if (IsSea(t) && GetTerrainTypeAt(o.targetX, o.targetY) != TERRAIN_OCEAN) {
      int32_t wx = o.targetX, wy = o.targetY;
      if (FindNearestOpenWater(o.targetX, o.targetY, &wx, &wy) != 0) {
        o.landingHeading = AngleFromVector(static_cast<float>(o.targetX - wx), static_cast<float>(o.targetY - wy));
        o.targetX = wx;
        o.targetY = wy;
      }
    }
    o.pathAllowance = 2;
  }
  const float tx = static_cast<float>(o.targetX), ty = static_cast<float>(o.targetY);
  // In the last 64 units a sea craft asks for no new path and steers straight in.
  if (!(IsSea(t) && DistanceTo(t, tx, ty) <= 64.0f) && StartPathWhenAllowed(t, o.targetX, o.targetY)) return 1;
  const float vx = tx - static_cast<float>(Whole(pl.x)), vy = ty - static_cast<float>(Whole(pl.y));
  const float dd = std::sqrt(vx * vx + vy * vy);
  const bool airborne = pl.altitude >= 1;
  // Close to the goal the bearing swings wildly with each small move, so the last heading is kept
  // once the goal is within the hull length plus one tick at full speed. An aircraft standing on
  // the ground is not turned either.
  if ((vx != 0.0f || vy != 0.0f) && dd > o.length + o.maxSpeed && (airborne || !IsAircraft(t)))
    SetDesiredHeading(t, vx, vy);
  if ((!airborne || o.speed >= 1.0f) && dd <= 64.0f) SlowDownOnArrival(t, dd);
  const bool airborneNonPlane = airborne && !IsPlaneUnit(t) && IsAircraft(t);
  // Still on the way. Once phaseCounter2 has begun to count the arrival, a transport pushed off
  // its spot does not start travelling again. Airborne craft other than planes stay in this branch
  // even over the goal, because they must come down first.
  if ((dd > o.length / 2.0f + o.maxSpeed && o.phaseCounter2 == 0) || airborneNonPlane) {
    if (!airborne && dd < static_cast<float>(Whole(o.speed))) return 1;
    if ((o.controlFlags & CONTROL_VERTICAL_MANOEUVRE) == 0) {
      // A negative engageTicks is a delay: from -3, three calls leave here without steering. After
      // that the count runs on, and from 60 up each call that gets here looks for a target.
      const int32_t before = o.engageTicks++;
      if (before < 0) return 1;
      if (o.engageTicks >= 60) {
        const int32_t found = FindTargetForObject(t);
        if (found > 0) {
          // Engaging may overwrite the target point, which here is the drop point. Putting it back
          // lets the transport shoot without being led away from its trip.
          const int32_t kx = o.targetX, ky = o.targetY, ka = o.targetAltitude;
          EngageFoundTarget(t, found);
          o.targetX = kx;
          o.targetY = ky;
          o.targetAltitude = ka;
        }
      }
    }
    TurnTowardDesiredHeading(t);
    RotateTurretToTarget(t, 0);
    // The descent begins at the same distance as in TravelToPickup. Once the vertical manoeuvre
    // flag is set the descent goes on even if the distance grows again.
    if (airborneNonPlane &&
        (dd <= static_cast<float>(pl.altitude / 10) * o.speed || (o.controlFlags & CONTROL_VERTICAL_MANOEUVRE) != 0)) {
      Fly(t, o.speed);
      ReturnToNearestBase(t, dd);
      return 1;
    }
    o.controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
    // The craft has left the water with a clear line to its goal. Making its own position the goal
    // lets the following calls find it arrived, instead of driving it farther inland.
    if (IsSea(t) && !airborne && !IsWater(GetTerrainTypeAt(Whole(pl.x), Whole(pl.y))) &&
        IsStraightLineClear(t, o.targetX, o.targetY)) {
      o.targetX = Whole(pl.x);
      o.targetY = Whole(pl.y);
    }
    const bool facing = WrapAngle(pl.heading) == WrapAngle(pl.desiredHeading);
    // On the ground the transport creeps while it turns: at speed 6 it moves 2 units a tick until
    // it faces its desired heading.
    Fly(t, !airborne && !facing ? o.speed / 3.0f : o.speed);
    return 1;
  }
  // Arrived: stand, turn to the landing heading at sea, then hand over.
  o.controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
  if (pl.altitude < 3) {
    StopHorizontal(t);
    PlaceAt(t, tx, ty);
    if (IsSea(t)) {
      pl.desiredHeading = o.landingHeading;
      if (WrapAngle(pl.heading) != WrapAngle(o.landingHeading)) TurnTowardDesiredHeading(t);
    }
  }
  // Counting from 0, twelve calls stand here and the thirteenth hands over, which gives a sea
  // craft time to turn to its landing heading.
  if (++o.phaseCounter2 > ARRIVAL_TICKS) SettleAfterArrival(t);
  return 1;
}

// One passenger unloads the whole transport in a single call: it finds a place to step ashore,
// puts everyone there and gives each a point to walk to. Afterwards the units run this same
// handler without a transport, and then it only walks them to their points.
int32_t MoveFromParent(int32_t u) {
  if (!IsLiveObject(u)) return 1;
  ObjectRecord& o = O(u);
  // The wait before a unit appears, during which it is drawn too small to notice. Passengers
  // unloaded behind the first start at -10 * k, so the first of them waits until its 20th call and
  // the second until its 30th, and they come ashore one by one.
  if (++o.phaseCounter2 < 10) {
    o.scale = 0.005f;
    return 1;
  }
  o.carrier = 0;
  o.target = -1;
  const int32_t T = LiveSlot(o.assignedTransport);
  if (T < 0 || T == u) {
    TravelToDestination(u);
    if (!IsLiveObject(u)) return 1;
    if (o.selectionMark == 1) {
      o.destinationX = Whole(P(u).x);
      o.destinationY = Whole(P(u).y);
    }
    // A different handler after TravelToDestination means the walk has ended, and only then is the
    // tie to the transport cut.
    if (!RunsBehaviour(u, MOVE_FROM_PARENT)) LeftTransportForGood(u);
    return 1;
  }
  o.pathAllowance = -8;
  ObjectRecord& to = O(T);
  const PlacementRecord& tp = P(T);
  if (to.primaryCommand != PICKUP_ROLE) return 1;
  RemoveFromOrderLists(T);
  o.destinationX = o.targetX;
  o.destinationY = o.targetY;
  float gx = static_cast<float>(o.targetX), gy = static_cast<float>(o.targetY);
  // A goal within 4 units of the transport gives no usable direction, so a point straight ahead
  // replaces it: 72 units out for a transport of length 40.
  if (std::hypot(gx - tp.x, gy - tp.y) <= 4.0f) Along(tp.x, tp.y, tp.heading, to.length + 32.0f, &gx, &gy);
  const int32_t exitHeading = AngleFromVector(gx - tp.x, gy - tp.y);
  const int32_t steps = Whole(std::hypot(static_cast<float>(Whole(gx) - Whole(tp.x)), static_cast<float>(Whole(gy) - Whole(tp.y))));
  float ex, ey;
  // The search for footing starts just clear of the hull, 48 units out for a length of 40, and
  // goes one unit at a time towards the goal until the passenger's type can stand there. Footing
  // more than 64 steps away is refused below.
  Along(tp.x, tp.y, exitHeading, to.length + 8.0f, &ex, &ey);
  const float len = std::hypot(gx - ex, gy - ey);
  const float sx = len > 0.0f ? (gx - ex) / len : 0.0f, sy = len > 0.0f ? (gy - ey) / len : 0.0f;
  // This mode is shared by other terrain queries, so it is put back right after the last lookup,
  // before either way out of the function.
  const int32_t savedMode = gTerrainStructureMode;
  gTerrainStructureMode = 1;
  int32_t walked = 0;
  while (walked < steps && SpeedFactor(u, GetTerrainTypeAt(Whole(ex), Whole(ey))) <= 0.0f) {
    ex += sx;
    ey += sy;
    ++walked;
  }
  const bool passable = SpeedFactor(u, GetTerrainTypeAt(Whole(ex), Whole(ey))) > 0.0f;
  gTerrainStructureMode = savedMode;
  if (!passable || walked > EXIT_STEPS) {
    // Nowhere to step ashore: everyone stays aboard for now.
    RemoveFromOrderLists(u);
    EndProgram(u);
    o.behaviourHandler = HANDLER_NONE;
    PlaceAt(u, tp.x, tp.y);
    // The carrier link was cleared near the top, so it has to be restored for the unit to go on
    // riding.
    o.carrier = IndexPlusOne(T);
    return 1;
  }
  RemovePassenger(u);
  EndProgram(T);
  to.phaseCounter = 0;
  P(T).defaultBehaviour = to.homeBehaviour;
  EndProgram(u);
  o.phaseCounter = 0;
  P(u).defaultBehaviour = o.homeBehaviour;
  o.homeX = o.destinationX;
  o.homeY = o.destinationY;
  o.homeBase = 0;
  o.scale = 0.1f;
  o.flags |= FLAG_JUST_UNLOADED;
  PlaceAt(u, ex, ey);
  int32_t heading = exitHeading;
  int32_t others[MAX_PASSENGERS];
  const int32_t n = PassengerCount(T);
  // The list is copied because RemovePassenger changes the transport's own list while the loop
  // runs. The first unit has already left it, so n counts just the others.
  std::copy(to.passengers, to.passengers + n, others);
  int32_t k = 0;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t q = others[i];
    if (q == u || !IsLiveObject(q)) continue;
    ++k;
    ObjectRecord& qo = O(q);
    PlaceAt(q, ex, ey);
    // The others fan out to alternate sides, wider each time: -64, +128, -192, +256 from the exit
    // heading.
    heading = exitHeading + (k % 2 == 1 ? -64 * k : 64 * k);
    int32_t dx, dy;
    // Near where the unloading passenger was sent (the others' own
    // destinations are still those of their last trip), looked for while it
    // still rides, so that it gets a point clear of the others.
    DropPoint(q, o.destinationX, o.destinationY, heading, &dx, &dy);
    RemovePassenger(q);
    qo.destinationX = qo.homeX = qo.targetX = dx;
    qo.destinationY = qo.homeY = qo.targetY = dy;
    qo.homeBase = 0;
    qo.pathAllowance = -8;
    InstallBehaviourHandler(q, HandlerIdOf(MOVE_FROM_PARENT));
    qo.scale = 0.1f;
    qo.flags |= FLAG_JUST_UNLOADED;
    qo.phaseCounter2 = -10 * k;
    qo.carrier = 0;
  }
  int32_t dx, dy;
  // The first unit's point is chosen last, since its old destination is the centre of the search
  // for the others and must stay unchanged until they have theirs. The heading is that of the last
  // passenger placed, or the exit heading when it rode alone.
  DropPoint(u, o.destinationX, o.destinationY, heading, &dx, &dy);
  o.destinationX = o.homeX = o.targetX = dx;
  o.destinationY = o.homeY = o.targetY = dy;
  return 1;
}

// Passenger 0 empties the transport in the air, then each unit falls, lands, stands a moment and
// walks off under this same handler. The busy field tells the phases apart: it is 0 before the
// parachute opens, counts up during the fall and counts down on the ground.
int32_t AirDropPassengers(int32_t u) {
  if (!IsLiveObject(u)) return 1;
  ObjectRecord& o = O(u);
  PlacementRecord& p = P(u);
  o.carrier = 0;
  o.target = -1;
  const int32_t T = LiveSlot(o.assignedTransport);
  // Requiring the first seat lets one unit do the drop for all. It also keeps the drop from being
  // repeated: the unit gives up its seat below but keeps its assignedTransport link until it has
  // landed.
  if (T >= 0 && T != u && O(T).primaryCommand == PICKUP_ROLE && PassengerCount(T) > 0 && O(T).passengers[0] == u) {
    ObjectRecord& to = O(T);
    const PlacementRecord& tp = P(T);
    RemoveFromOrderLists(T);
    p.heading = tp.heading;
    p.desiredHeading = tp.heading;
    EndProgram(u);
    o.homeBase = 0;
    p.defaultBehaviour = o.homeBehaviour;
    o.homeX = o.destinationX;
    o.homeY = o.destinationY;
    float x, y;
    // Half a turn added to the heading puts the unit behind the tail, one transport length back
    // and 10 below it.
    Along(tp.x, tp.y, tp.heading + 2048, to.length, &x, &y);
    PlaceAt(u, x, y);
    p.altitude = static_cast<int16_t>(std::max(tp.altitude - 10, -32768));
    o.verticalSpeed = 1.0f;
    o.verticalAccel = -0.25f;
    o.busy = 0;
    int32_t others[MAX_PASSENGERS];
    const int32_t n = PassengerCount(T);
    std::copy(to.passengers, to.passengers + n, others);
    RemovePassenger(u);
    o.assignedTransport = IndexPlusOne(T);  // until it has landed
    int32_t k = 0;
    for (int32_t i = 0; i < n; ++i) {
      const int32_t q = others[i];
      if (q == u || !IsLiveObject(q)) continue;
      // The others leave in a fan around the tail direction of 2048: 1792, 2560, 1280 and 3072
      // relative to the transport's heading, at distances of 4, 8, 12 and 16 units.
      const int32_t a = tp.heading + (k % 2 == 0 ? 1792 - 256 * k : 2304 + 256 * k);
      Along(tp.x, tp.y, a, 4.0f * static_cast<float>(k + 1), &x, &y);
      RemovePassenger(q);
      ObjectRecord& qo = O(q);
      PlaceAt(q, x, y);
      P(q).altitude = p.altitude;
      int32_t dx, dy;
      DropPoint(q, o.destinationX, o.destinationY, a, &dx, &dy);
      qo.destinationX = qo.homeX = qo.targetX = dx;
      qo.destinationY = qo.homeY = qo.targetY = dy;
      qo.homeBase = 0;
      qo.carrier = 0;
      qo.busy = 0;
      InstallBehaviourHandler(q, HandlerIdOf(AIR_DROP_PASSENGERS));
      qo.verticalSpeed = 1.0f;
      qo.verticalAccel = -0.25f;
      ++k;
    }
  }
  const bool wasAirborne = p.altitude > 0;
  if (wasAirborne) {
    // Only the first airborne call finds busy at 0, so each unit gets one parachute. The
    // parachute's creationTag carries the unit's uniqueId, which ties the two together.
    if (o.busy == 0) {
      const int32_t chute = CreateEffect(FindResourceByName("Parachute"), Whole(p.x), Whole(p.y), p.heading,
                                         DESCEND_BY_PARACHUTE, p.altitude, STATE_EFFECT);
      if (chute > 0) O(chute).creationTag = static_cast<int32_t>(o.uniqueId);
      o.animationRow = PARACHUTE_ROW;
    }
    ++o.busy;
    // The altitude is a whole number and loses its fraction on each store. From 100, with speeds
    // 1, 0.75, 0.5, 0.25 and 0, it reads 101 five times, then 100 at -0.25: a short hop before the
    // fall.
    p.altitude = static_cast<int16_t>(std::clamp(static_cast<float>(p.altitude) + o.verticalSpeed, -32768.0f, 32767.0f));
    o.verticalSpeed += o.verticalAccel;
    AdvanceAnimationFrame(u);
    const float dx = static_cast<float>(o.destinationX) - p.x, dy = static_cast<float>(o.destinationY) - p.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (p.altitude > 0) {
      // The unit drifts one unit a tick towards its landing point and straight down once it is
      // closer than that, which also avoids dividing by a distance of 0.
      o.velocityX = d >= 1.0f ? dx / d : 0.0f;
      o.velocityY = d >= 1.0f ? dy / d : 0.0f;
      return 1;
    }
  }
  // The animation row also catches a unit that is already at altitude 0 when the call begins. It
  // is reset below, so touch-down is handled once.
  if (wasAirborne || o.animationRow == PARACHUTE_ROW) {
    // Touch-down.
    o.animationRow = 0;
    p.altitude = 0;
    StopHorizontal(u);
    // The length of the fall becomes the pause on the ground, 10 calls at most: a fall of 80 ticks
    // leaves 10, one of 4 leaves 4.
    o.busy = std::min(o.busy, 10);
    const int32_t x = Whole(p.x), y = Whole(p.y);
    const int32_t t = GetTerrainTypeAt(x, y);
    // A unit that lands where its type cannot go is lost. The loss is counted before KillObject,
    // while the record still gives its resource and side.
    if (SpeedFactor(u, t) <= 0.0f) {
      if (IsWater(t)) {
        PlaySoundCueAt(CUE_SPLASH, x, y);
        if (Random() % 100 >= 91) PlaySoundCueAt(CUE_SCREAM, x, y);
        if (IsObjectInView(u) != 0) {
          const int32_t e = CreateEffect(FindResourceByName("MediumSplash"), x, y, p.heading,
                                         PLAY_ANIMATION_EACH_TICK, 0, STATE_EFFECT);
          if (e > 0) O(e).scale = 2.0f;
        }
      } else if (Random() % 100 >= 91) {
        PlaySoundCueAt(CUE_SCREAM, x, y);
      }
      CountUnitDestroyed(o.resourceIndex, p.side);
      return KillObject(u);
    }
    return 1;
  }
  if (o.busy > 0) {
    --o.busy;
    StopAll(u);
    return 1;
  }
  TravelToDestination(u);
  if (!IsLiveObject(u)) return 1;
  if (o.selectionMark == 1) {
    o.destinationX = Whole(p.x);
    o.destinationY = Whole(p.y);
  }
  if (!RunsBehaviour(u, AIR_DROP_PASSENGERS)) {
    LeftTransportForGood(u);
    o.phaseCounter = 0;
    InstallBehaviourHandler(u, HANDLER_ADVANCE_PROGRAM);
  }
  return 1;
}

int32_t ResetToParent(int32_t u) {
  if (!IsLiveObject(u)) return 1;
  ObjectRecord& o = O(u);
  PlacementRecord& p = P(u);
  o.target = -1;
  const int32_t T = LiveSlot(o.assignedTransport);
  if (T < 0 || T == u) {
    InstallBehaviourHandler(u, HANDLER_ADVANCE_PROGRAM);
    return 1;
  }
  SetDesiredHeadingToward(u, Whole(P(T).x), Whole(P(T).y));
  if (!IsAircraft(u) && p.altitude < 2) p.heading = static_cast<int16_t>(WrapAngle(p.desiredHeading));
  // A tenth more than its own speed lets the unit gain on a transport that moves as fast as it
  // does.
  const float v = 1.1f * o.speed;
  const int32_t d = WholeUnitDistance(u, P(T).x, P(T).y);
  // Within one tick's travel the unit is taken as back aboard. A unit slower than 0.25 is too,
  // since it could hardly get there by itself.
  if (d > Whole(v) && o.speed >= 0.25f) {
    TurnTowardDesiredHeading(u);
    Fly(u, v);
    o.velocityZ = static_cast<float>(P(T).altitude - p.altitude) / (static_cast<float>(d) * v);
    return 1;
  }
  p.heading = P(T).heading;
  p.desiredHeading = P(T).heading;
  o.carrier = o.assignedTransport;
  StopAll(u);
  InstallBehaviourHandler(u, HANDLER_WAIT_FOR_ORDERS);
  return 1;
}

int32_t BoardHomeBase(int32_t u) {
  if (!IsLiveObject(u)) return 1;
  ObjectRecord& o = O(u);
  PlacementRecord& p = P(u);
  o.controlFlags &= ~(CONTROL_SPECIAL_ACTION | CONTROL_RECON_TRIP);
  const int32_t H = LiveSlot(o.homeBase);
  // Nothing to board: the base is gone, is the unit itself, or the unit already rides in
  // something. A riding unit gets the handler DO_NO_PROC, and a free one goes on with its program.
  if (H < 0 || H == u || o.carrier != 0) {
    EndProgram(u);
    InstallBehaviourHandler(u, o.carrier == 0 ? HANDLER_ADVANCE_PROGRAM : HandlerIdOf(DO_NO_PROC));
    if (p.altitude < 1) o.stopRequested = 1;
    p.defaultBehaviour = o.homeBehaviour;
    return 1;
  }
  const PlacementRecord& hp = P(H);
  const bool seaBase = O(H).medium == MEDIUM_SEA_CRAFT;
  if (seaBase) {
    // For a base at sea the first goal is a point off the shore near it; if none is found the old
    // target stays. The counter rises only while the base is idle, so after 15 such calls the goal
    // moves to 24 units ahead of the base and is renewed at every tenth call after that.
    if (o.phaseCounter < 10) {
      o.phaseCounter = 10;
      FindShoreExitPoint(Whole(hp.x), Whole(hp.y), &o.targetX, &o.targetY);
    } else if (IsUnitIdle(H) && o.phaseCounter >= 25) {
      float x, y;
      Along(hp.x, hp.y, hp.heading, 24.0f, &x, &y);
      o.targetX = Whole(x);
      o.targetY = Whole(y);
      o.phaseCounter = 15;
    }
  } else {
    o.targetX = Whole(hp.x);
    o.targetY = Whole(hp.y);
    o.phaseCounter = 15;
  }
  o.destinationX = o.targetX;
  o.destinationY = o.targetY;
  if (StartPathWhenAllowed(u, o.targetX, o.targetY)) return 1;
  if (IsUnitIdle(H)) ++o.phaseCounter;
  SetDesiredHeading(u, static_cast<float>(o.targetX) - p.x, static_cast<float>(o.targetY) - p.y);
  RotateTurretToTarget(u, 0);
  const bool ground = !IsAircraft(u) && p.altitude < 1;
  if (ground) {
    // The boarding distance, measured from the base's centre. A unit of length 10 boards a base of
    // length 40 from 25 + 48 = 73 units, or from 25 + 96 = 121 when the base is at sea, because
    // the unit may have to stop at the water's edge.
    float r = static_cast<float>(Whole(O(H).length + 8.0f));
    if (seaBase) r *= 2.0f;
    if (DistanceTo(u, hp.x, hp.y) <= 2.5f * o.length + r || Touches(u, H)) {
      p.altitude = 0;
      o.controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
      o.phaseCounter = 0;
      o.programCursor = 0;
      InstallBehaviourHandler(u, HandlerIdOf(DO_NO_PROC));
      AddPassenger(u, H);
      // With the base link gone, another run of this handler takes the early exit at the top.
      o.homeBase = 0;
      o.onDeck = 0;
      EndProgram(H);
      O(H).phaseCounter = 0;
      const int32_t now = static_cast<int32_t>(OsGetTickCount());
      O(H).stateSentTime = now;
      o.stateSentTime = now;
      StopAll(u);
      return 1;
    }
    // The unit has reached its goal but not the base, so it stands and waits for the base to come
    // near or for the goal to be renewed.
    if (DistanceTo(u, static_cast<float>(o.targetX), static_cast<float>(o.targetY)) <= o.maxSpeed) {
      StopHorizontal(u);
      return 1;
    }
  }
  TurnTowardDesiredHeading(u);
  if (IsAircraft(u) && p.altitude != o.cruiseAltitude) AdjustFlightAltitude(u);
  // A ground unit with nothing in its way takes the wanted heading at once. One in contact with
  // something keeps the gradual turn, which lets it work its way round.
  if (ground && WrapAngle(p.heading) != WrapAngle(p.desiredHeading) && o.contactObject == 0) {
    p.heading = static_cast<int16_t>(WrapAngle(p.desiredHeading));
    Fly(u, o.speed);
    return 1;
  }
  Fly(u, o.speed);
  ChooseDogfightManoeuvre(u);
  EngageNearbyEnemies(u);
  return 1;
}

void LeaveAssignedTransport(int32_t obj) {
  if (!IsValidSlot(obj)) return;
  ObjectRecord& o = gObjects[obj];
  const int32_t carrier = o.carrier, assigned = o.assignedTransport;
  if (assigned != 0) {
    o.carrier = 0;  // so that the assigned transport's list is the one searched
    RemovePassenger(obj);
  }
  // A unit riding in another carrier than its assigned one keeps its seat.
  o.carrier = carrier != assigned ? carrier : 0;
  o.assignedTransport = 0;
}

// The counterpart of LeaveAssignedTransport: it gives up the seat the unit rides in. With carrier
// 7 and assigned transport 4, the unit leaves the list of 7 and the 4 is written back, as
// RemovePassenger may have cleared it. A carrier link that names no valid slot is simply zeroed.
void LeaveCarrier(int32_t obj) {
  if (!IsValidSlot(obj)) return;
  ObjectRecord& o = gObjects[obj];
  if (o.carrier == 0) return;
  const int32_t c = SlotFromIndexPlusOne(o.carrier);
  if (IsValidSlot(c)) {
    // Out of the carrier's list, the assigned transport kept when it is another.
    const int32_t assigned = o.assignedTransport;
    RemovePassenger(obj);
    if (assigned != IndexPlusOne(c)) o.assignedTransport = assigned;
  }
  o.carrier = 0;
}
