/*
 * Advances one object by one tick, working on a local copy of its velocity that each stage scales
 * down. MoveObject first applies turning slowdown and altitude; an object left without horizontal
 * velocity idles, while a moving one accelerates, checks for collisions and then takes either the
 * ground branch, with terrain tests, or the air branch, without them. Ground movement that meets
 * impassable terrain leaves the position alone and tries a planned path, giving way or a sidestep
 * instead. The detour fields, contactObject and blockedTicks carry that state from one tick to the
 * next. UpdateLinkedObjects copies the parent's position to links and passengers, so it has to
 * follow the parent's own move.
 */
#include "object_motion.h"

#include <cmath>

#include "net/net_services.h"
#include "platform/angles.h"
#include "platform/profile_timers.h"
#include "render/lights.h"
#include "world/behaviour_table.h"
#include "world/effects.h"
#include "graphic_word.h"
#include "world/paths/line_tests.h"
#include "world/motion_neighbours.h"
#include "object_links.h"
#include "object_remove.h"
#include "world/paths/pass_grid.h"
#include "world/paths/path_following.h"
#include "resource_record.h"
#include "world/map/terrain_query.h"
#include "world/map/terrain_types.h"
#include "world/unit_motion.h"
#include "world/unit_queries.h"
#include "world/unit_services.h"
#include "world/world_tick.h"
#include "world/world_trace.h"
#include "world/target_finding.h"
#include "world_units.h"

int32_t gPreviousDrawAltitude[OBJECT_SLOTS];

namespace {

constexpr uint32_t FLAG_FADING_IN = OBJ_FLAG_JUST_UNLOADED;
constexpr uint32_t FLAG_STEALTHY = OBJ_FLAG_STEALTHY;
constexpr int32_t ARMOR_HELI_NO_LEVEL = 10;
constexpr int32_t ARMOR_SURFACE_ROUND = 14;
constexpr int32_t ARMOR_NO_TRIGGER_A = 25;
constexpr int32_t ARMOR_NO_TRIGGER_B = 26;
constexpr int32_t ARMOR_JAMMER = 27;
constexpr int32_t ARMOR_SWIMMER = 37;
constexpr int32_t ARMOR_SLOW_TURNER = 50;
constexpr int32_t ARMOR_DETECTOR = 66;
constexpr int32_t ROLE_MOVE = 3;
constexpr int32_t BACKUP_FIRST_SLOT = BACKUP_FIRST;
constexpr int32_t PLANE_TAKE_OFF_SLOT = PLANE_TAKE_OFF;
constexpr int32_t SIDESTEP_TICKS = 32;
constexpr int32_t SIDESTEP_STEPS = 96;
constexpr int32_t SIDESTEP_ANGLE = 32;
constexpr int32_t GIVE_WAY_TICKS = 10;
constexpr int32_t BOUNDS_REFRESH_MASK = 31;
constexpr int32_t ROTOR_IDLE_SPIN = 20;
constexpr int32_t TURRET_LINK = 256;

// Working state of one step. vx and vy are copies of the stored velocity, so terrain and turning
// factors apply to this tick only and do not compound from tick to tick.
struct Motion {
  int32_t obj;
  ObjectRecord& o;
  PlacementRecord& p;
  const ResourceRecord& r;
  float vx, vy;
};

// A terrain type outside the table counts as factor 0, which the passability tests treat as
// impassable.
float Factor(const ResourceRecord& r, int32_t type) {
  return type >= 0 && type < TERRAIN_TYPES ? r.terrainFactors[type] : 0.0f;
}

// The mask compares angles modulo 4096, so headings 0 and 4096 are equal and an unwrapped or
// negative desiredHeading is harmless here.
bool Turning(const PlacementRecord& p) { return ((p.heading - p.desiredHeading) & 4095) != 0; }
bool Grounded(const PlacementRecord& p) { return p.altitude < 1; }
bool IsSea(const ObjectRecord& o) { return o.medium == 2; }
bool IsHelicopter(const ObjectRecord& o) { return o.homeBehaviour == 2; }
bool FollowsPath(int32_t obj) { return RunsBehaviour(obj, FOLLOW_PATH_BEHAVIOUR); }
bool SidestepUnderWay(const ObjectRecord& o) { return o.detourTicks > 0; }

void Scale(Motion& m, float f) {
  m.vx *= f;
  m.vy *= f;
}

void RecomputeBounds(int32_t obj) { ComputeObjectBounds(obj); }

float DistanceToTarget(const Motion& m) {
  float dx = static_cast<float>(m.o.targetX) - m.p.x, dy = static_cast<float>(m.o.targetY) - m.p.y;
  return std::sqrt(dx * dx + dy * dy);
}

// Steps 4 to 6: a unit turning on the ground slows down.
void SlowWhileTurning(Motion& m) {
  ObjectRecord& o = m.o;
  bool turning = Turning(m.p);
  if (Grounded(m.p) && turning) {
    bool moving = m.vx != 0.0f || m.vy != 0.0f;
    // pathState is positive only with a cached path. A path follower that has none, or is still
    // waiting for one, loses the turn slowdown below instead of crawling.
    bool pathWithoutCache = FollowsPath(m.obj) && o.pathState <= 0;
    // On a blocked pass cell the unit turns on the spot and moves only once it faces its desired
    // heading.
    if (moving && IsPassCellBlocked(TruncateWorldUnits(m.p.x), TruncateWorldUnits(m.p.y))) {
      m.vx = m.vy = 0.0f;
    } else if (FollowsPath(m.obj) && SidestepUnderWay(o)) {
      m.vx = m.vy = 0.0f;
    } else if (o.turnSlowdown && !pathWithoutCache) {
      Scale(m, IsSea(o) ? 0.25f : 0.05f);
    } else {
      o.turnSlowdown = 0;
    }
  } else {
    o.turnSlowdown = 0;
  }
  // The detour counter runs down only while the unit faces its desired heading, so turning time is
  // not charged to the sidestep. Facing ahead, it goes 1, 0, -1, and the next step resets it to 0
  // and clears detourState; a turning unit at 0 is cleared at once.
  if (o.detourTicks < 0) {
    o.detourTicks = 0;
    o.detourState = 0;
  } else if (!turning) {
    --o.detourTicks;
  } else if (o.detourTicks < 1) {
    o.detourTicks = 0;
    o.detourState = 0;
  }
  if (!turning) return;
  bool infantry = IsInfantry(m.obj) != 0;
  // lastSpeed still holds the previous step's value here, because StartMoving overwrites it later.
  if (m.r.armor == ARMOR_SLOW_TURNER && o.lastSpeed <= o.maxSpeed * 0.5f) Scale(m, 0.1f);
  if (m.r.type == RESOURCE_SUPPLY && Grounded(m.p)) Scale(m, 0.3f);
  // Infantry snaps to its desired heading. For others the factors multiply: a land unit with
  // turnSlowdown set and a cached path moves at 0.05 x 0.25 = 0.0125 of its velocity while
  // turning.
  if (Grounded(m.p) && FollowsPath(m.obj)) {
    if (infantry) m.p.heading = static_cast<int16_t>(m.p.desiredHeading & 4095);
    else Scale(m, 0.25f);
  }
  // Near the target a wide turn could circle the point, so within 128 units infantry turns at once
  // and other units are slowed. The test uses the stored speed, not the copy already scaled above.
  if (Grounded(m.p) && o.speed >= 2.0f && DistanceToTarget(m) < 128.0f) {
    if (infantry) m.p.heading = static_cast<int16_t>(m.p.desiredHeading & 4095);
    else SlowDownOnArrival(m.obj, -1.0f);
  }
}

void LevelHelicopter(Motion& m) {
  if (IsHelicopter(m.o) && m.r.armor != ARMOR_HELI_NO_LEVEL && m.o.formationId == 0) m.p.pitch = 0;
}

// Only live enemy infantry outside the lodgment slots qualifies. Excluding neutral units also
// keeps a victim from being run over twice, since StartMoving makes it neutral.
bool IsInfantryVictim(int32_t mover, int32_t c) {
  if (c < gLodgmentCount || !IsLiveObject(c) || !IsInfantry(c)) return false;
  int32_t side = gPlacements[c].side;
  return side != SIDE_NEUTRAL &&
         AreEnemySides(gPlacements[mover].side, gObjects[mover].ownerPlayer, side, gObjects[c].ownerPlayer) &&
         gObjects[c].behaviourHandler != HANDLER_END;
}

// Step 9: a moving unit.
void StartMoving(Motion& m) {
  ObjectRecord& o = m.o;
  PlacementRecord& p = m.p;
  // The local velocity is passed by address, so what this call does to it adds to the turning
  // factors already applied.
  AccelerateToMaxSpeed(m.obj, &m.vx, &m.vy);
  o.lastSpeed = o.speed;
  LevelHelicopter(m);
  if ((o.flags & OBJ_FLAG_ARMOR_CLASS_3) && p.state == 0 && p.side != SIDE_NEUTRAL) FlagFallingMunitionsNear(0, m.obj);
  if (m.r.armor != ARMOR_NO_TRIGGER_A && m.r.armor != ARMOR_NO_TRIGGER_B && p.state == 0 && p.side != SIDE_NEUTRAL)
    CheckMissionTriggers(m.obj, 3);
  if (Grounded(p) && !RunsBehaviour(m.obj, RUN_PARTICLE_SCRIPT) && p.state == 0) {
    CheckUnitCollision(m.obj);
    int32_t c = SlotFromIndexPlusOne(o.contactObject);
    if (o.contactObject > 0 && IsInfantryVictim(m.obj, c) && !IsInfantry(m.obj) && !IsSea(o)) {
      // Run over.
      CountUnitDestroyed(gObjects[c].resourceIndex, gPlacements[c].side);
      gPlacements[c].side = SIDE_NEUTRAL;
      gObjects[c].lastHitStrength = 50;
      InstallBehaviourHandler(c, HANDLER_EXPLODE_ON_DEATH);
      RunBehaviourHandler(HANDLER_EXPLODE_ON_DEATH, c);
      // With the contact cleared, GivesWay cannot make the mover wait for the unit it has just run
      // over.
      o.contactObject = 0;
    }
  }
  StepMovingAnimationRows(m.obj);
  bool scanner = m.r.armor == ARMOR_DETECTOR || m.r.armor == ARMOR_JAMMER || (o.flags & (OBJ_FLAG_RADAR_SCAN | FLAG_STEALTHY));
  if (!Grounded(p) && p.state == 0 && (o.primaryCommand == ROLE_MOVE || scanner)) RadarScan(m.obj);
}

// The terrain at a point with the unit's target exempt from structure
// footprints while it travels at the target.
int32_t TerrainFor(const Motion& m, int32_t x, int32_t y) {
  TerrainModeScope scope;
  if (RunsBehaviour(m.obj, TRAVEL_AT_TARGET) || (m.o.controlFlags & CONTROL_RECON_TRIP)) gTerrainExcludedObject = m.o.target;
  return GetTerrainTypeAt(x, y);
}

// Same exemption as TerrainFor, applied to a whole line instead of one point.
int32_t TerrainChangeFor(const Motion& m, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  TerrainModeScope scope;
  if (RunsBehaviour(m.obj, TRAVEL_AT_TARGET) || (m.o.controlFlags & CONTROL_RECON_TRIP)) gTerrainExcludedObject = m.o.target;
  return FindTerrainChangeOnLine(x0, y0, x1, y1);
}

// A loaded transport heading for the shore ("move prnt") or a ship going
// home: it may close in on the land up to half its length.
bool ReturningHome(int32_t obj) { return RunsBehaviour(obj, MOVE_WITH_PARENT) || RunsBehaviour(obj, TO_BASE_2); }

// Step 10d: the terrain the unit is about to meet.
int32_t TerrainAhead(const Motion& m, float nx, float ny) {
  const ObjectRecord& o = m.o;
  SetCurrentAngle(m.p.heading);
  float c = std::cos(gCurrentAngleRadians), s = std::sin(gCurrentAngleRadians);
  // The line runs from the old position to a point one length ahead of the new one. At x 100 with
  // heading 0, vx 2 and length 40 it ends at 142; a ship returning home and more than 64 units
  // from its target stops the test at 122. Closer than that, or while backing up, only the new
  // centre point is tested. The sine is subtracted because y decreases as the heading turns up
  // from 0.
  float reach = o.length;
  if (IsSea(o)) {
    bool home = ReturningHome(m.obj);
    bool far = DistanceToTarget(m) > 64.0f;
    if (RunsBehaviour(m.obj, BACKUP_FIRST_SLOT) || (home && !far))
      return TerrainFor(m, TruncateWorldUnits(nx), TruncateWorldUnits(ny));
    if (home) reach = o.length * 0.5f;
  }
  return TerrainChangeFor(m, TruncateWorldUnits(m.p.x), TruncateWorldUnits(m.p.y), TruncateWorldUnits(nx + c * reach),
                          TruncateWorldUnits(ny - s * reach));
}

// A unit already in one of these behaviours is itself on an interruption. Saving its handler again
// would replace the one it has to return to.
bool KeepsSavedHandler(int32_t obj) {
  return FollowsPath(obj) || RunsBehaviour(obj, MOVE_AWAY) || RunsBehaviour(obj, RUN_AWAY);
}

// Step 10h: a blocked unit plans a path; true when that handled it.
bool PlanAroundBlock(Motion& m) {
  ObjectRecord& o = m.o;
  float gx = static_cast<float>(o.targetX), gy = static_cast<float>(o.targetY);
  // The goal depends on what the unit is doing: a path follower replans to its next waypoint, a
  // formation member to its slot point, and others to their target.
  if (FollowsPath(m.obj)) {
    gx = static_cast<float>(o.nextWaypointX);
    gy = static_cast<float>(o.nextWaypointY);
  } else if (o.formationRank > 1) {
    gx = static_cast<float>(o.formationX);
    gy = static_cast<float>(o.formationY);
  }
  // In single player a sidestep under way is finished before a path is planned; in network games
  // planning goes ahead regardless.
  if (SidestepUnderWay(o) && gNetMode == 0) return false;
  float wx = 0.0f, wy = 0.0f;
  int32_t cell = PlanPathForObject(m.obj, m.p.x, m.p.y, gx, gy, &wx, &wy, o.medium);
  if (cell > 0) {
    o.pathCell = cell;
    o.nextWaypointX = TruncateWorldUnits(wx);
    o.nextWaypointY = TruncateWorldUnits(wy);
    // The new path replaces a sidestep, so both detour fields are cleared together.
    o.detourTicks = 0;
    o.detourState = 0;
    if (!KeepsSavedHandler(m.obj)) o.savedHandler = o.behaviourHandler;
    InstallBehaviourHandler(m.obj, HandlerIdOf(FOLLOW_PATH_BEHAVIOUR));
    return true;
  }
  return o.pathState < 0;  // a request is under way
}

bool FollowsPathByEitherHandler(int32_t c) {
  const BehaviourHandlerId path = HandlerIdOf(FOLLOW_PATH_BEHAVIOUR);
  return gObjects[c].behaviourHandler == path || gObjects[c].savedHandler == path;
}

// Step 10i: giving way to the unit bumped into.
bool GivesWay(Motion& m) {
  ObjectRecord& o = m.o;
  int32_t c = SlotFromIndexPlusOne(o.contactObject);
  if (o.contactObject <= 0 || c < gLodgmentCount || !IsLiveObject(c)) return false;
  const ObjectRecord& other = gObjects[c];
  // Between two path followers the one farther from its waypoint yields, by skipping its sidestep
  // search; it is not stopped. Distances 150 against 120 yield, 90 against 50 do not, and equal
  // distances make neither yield.
  if (!IsInfantry(m.obj) && FollowsPath(m.obj) && FollowsPathByEitherHandler(c) && o.waypointDistance > 100.0f &&
      o.waypointDistance > other.waypointDistance)
    return true;
  // In single player the lower slot waits for a moving higher one.
  if (gNetMode == 0 && c > m.obj && other.handlerHold == 0 && (other.velocityX != 0.0f || other.velocityY != 0.0f)) {
    // The stored velocity is cleared as well as the copy, so the unit stays put until its handler
    // sets a new one after the hold. Because only the lower slot waits, two units cannot wait for
    // each other.
    o.velocityX = o.velocityY = 0.0f;
    m.vx = m.vy = 0.0f;
    o.handlerHold = GIVE_WAY_TICKS;
    return true;
  }
  return false;
}

// Commits to a heading only if the straight line of length d along it is free. The angle is stored
// unwrapped and may be negative, for example 100 - 4 x 32 = -28.
bool TrySidestep(Motion& m, int32_t angle, float d, int32_t state) {
  SetCurrentAngle(angle);
  int32_t x = TruncateWorldUnits(m.p.x + std::cos(gCurrentAngleRadians) * d);
  int32_t y = TruncateWorldUnits(m.p.y - std::sin(gCurrentAngleRadians) * d);
  if (IsLineBlockedForUnit(m.obj, 0, m.p.x, m.p.y, static_cast<float>(x), static_cast<float>(y))) return false;
  SetDetourWaypoint(m.obj, x, y);
  m.o.detourTicks = SIDESTEP_TICKS;
  m.p.desiredHeading = angle;
  m.o.detourState = state;
  return true;
}

// Step 10j: headings to both sides, the larger angle first.
void SearchSidestep(Motion& m) {
  StartTimer(23, "Blocked");
  ObjectRecord& o = m.o;
  float d = std::sqrt(m.vx * m.vx + m.vy * m.vy);
  // The probe is at least one unit length and at least 32. Velocity (3, 4) gives 5, which a length
  // of 40 raises to 40. A non-infantry unit on a blocked cell probes exactly 64, even if it is
  // longer than that.
  if (d < o.length) d = o.length;
  if (d < 32.0f) d = 32.0f;
  if (IsPassCellBlocked(TruncateWorldUnits(m.p.x), TruncateWorldUnits(m.p.y)) && !IsInfantry(m.obj)) d = 64.0f;
  // During a sidestep only the side recorded in detourState is tried, so the unit does not swing
  // back and forth between left and right.
  bool free = !SidestepUnderWay(o);
  int32_t heading = m.p.heading;
  // Offsets grow from 32 to 3072 in a circle of 4096, trying plus before minus at each size. If no
  // line is free, heading and detour fields stay as they were.
  for (int32_t k = 1; k <= SIDESTEP_STEPS; ++k) {
    if ((o.detourState == 1 || free) && TrySidestep(m, heading + SIDESTEP_ANGLE * k, d, 1)) break;
    if ((o.detourState == 2 || free) && TrySidestep(m, heading - SIDESTEP_ANGLE * k, d, 2)) break;
  }
  StopTimer(23);
}

void Blocked(Motion& m) {
  ObjectRecord& o = m.o;
  ++o.blockedTicks;
  // Making the current point the destination ends the move here instead of searching for a way
  // around.
  if (RunsBehaviour(m.obj, MOVE_FROM_PARENT)) {
    o.destinationX = TruncateWorldUnits(m.p.x);
    o.destinationY = TruncateWorldUnits(m.p.y);
    StepMovingAnimationRows(m.obj);
    return;
  }
  bool backing = RunsBehaviour(m.obj, BACKUP_FIRST_SLOT);
  bool handled = !backing && PlanAroundBlock(m);
  // Called even when a path was planned, because it can also stop the unit and set its hold. Only
  // the sidestep search depends on both results, and a unit backing up neither plans nor searches.
  bool givingWay = GivesWay(m);
  if (!givingWay && !handled && !backing) SearchSidestep(m);
  StepMovingAnimationRows(m.obj);
}

bool OnNoPassOrCliff(int32_t t) { return t == TERRAIN_NOPASS || t == TERRAIN_CLIFF; }

void MoveOverGround(Motion& m) {
  ObjectRecord& o = m.o;
  PlacementRecord& p = m.p;
  int32_t t0 = GetTerrainTypeAt(TruncateWorldUnits(p.x), TruncateWorldUnits(p.y));
  float f0 = Factor(m.r, t0);
  // Terrain scaling has a floor: factor 0.5 halves the velocity, while 0.1 is raised to 0.15 so
  // the unit keeps creeping. A unit leaving its parent over such ground ends its move here and is
  // slowed further, to 0.15 x 0.25 = 0.0375.
  if (OnNoPassOrCliff(t0) && f0 == 0.0f) {
    Scale(m, 0.6f);  // a unit on impassable ground can still leave it
  } else if (f0 > 0.15f) {
    Scale(m, RunsBehaviour(m.obj, BACKUP_FIRST_SLOT) ? 0.9f : f0);
  } else {
    Scale(m, 0.15f);
    if (RunsBehaviour(m.obj, MOVE_FROM_PARENT)) {
      o.destinationX = TruncateWorldUnits(p.x);
      o.destinationY = TruncateWorldUnits(p.y);
      Scale(m, 0.25f);
    }
  }
  if (m.r.armor == ARMOR_SURFACE_ROUND && f0 <= 0.0f) {
    ApplyAreaDamage(m.obj, o.weaponRange, o.weaponDamage);
    SpawnGroundHitEffect(m.obj);
    KillObject(m.obj);
    // The object has been killed, so it must not move, leave trails or plan a path.
    return;
  }
  // Must come before nx and ny are computed, so that the slope's effect on the velocity reaches
  // the new position.
  FollowTerrainSlope(m.obj, &m.vx, &m.vy);
  float nx = p.x + m.vx, ny = p.y + m.vy;
  int32_t t1 = TerrainAhead(m, nx, ny);
  // While smokeCounter runs, ice is judged by the unit's hard-snow factor. Otherwise the ice keeps
  // its own factor and the unit loses its spotted mark.
  if (t1 == TERRAIN_ICEPACK && (o.flags & FLAG_STEALTHY)) {
    if (o.smokeCounter > 0) t1 = TERRAIN_HARD_SNOW;
    else o.flags &= ~OBJ_FLAG_SPOTTED;
  }
  // The last 96 units before the target are judged as hard dirt, so the ground at the target
  // itself does not stop the approach.
  if (RunsBehaviour(m.obj, TRAVEL_AT_TARGET) && !IsSea(o) && DistanceToTarget(m) < 96.0f) t1 = TERRAIN_HARD_DIRT;
  int32_t before = o.terrainType;
  o.terrainType = t1;
  // A unit on such terrain may move if the previous step also recorded that type. The first
  // attempt can still be blocked, but it stores the type ahead in terrainType; if that matches the
  // ground underfoot, the next step lets the unit through.
  bool stuckAlready = (t0 == TERRAIN_NOPASS && before == TERRAIN_NOPASS) || (t0 == TERRAIN_CLIFF && before == TERRAIN_CLIFF);
  bool passable = Factor(m.r, t1) > 0.0f || p.side == SIDE_NEUTRAL || stuckAlready ||
                  RunsBehaviour(m.obj, PLANE_TAKE_OFF_SLOT) || RunsBehaviour(m.obj, LAND_AT_BASE);
  if (!passable) {
    Blocked(m);
    return;
  }
  if (m.r.armor != ARMOR_SWIMMER) ++o.wakeCounter;
  MakeGroundTrails(m.obj, t0, nx, ny);
  // TerrainAhead looks in front of the unit, while this tests the point its centre will occupy. If
  // it fails, the unit stays where it is without counting as blocked.
  int32_t tn = TerrainFor(m, TruncateWorldUnits(nx), TruncateWorldUnits(ny));
  if (Factor(m.r, tn) > 0.0f || OnNoPassOrCliff(t0) || FollowsPath(m.obj) || RunsBehaviour(m.obj, TRAVEL_AT_TARGET)) {
    p.x = nx;
    p.y = ny;
    // blockedTicks keeps its count through a sidestep and restarts only on a free move.
    if (!SidestepUnderWay(o)) o.blockedTicks = 0;
    if (p.state == 0) RecomputeBounds(m.obj);
  }
}

void MoveThroughAir(Motion& m) {
  ++m.o.wakeCounter;
  MakeAirTrails(m.obj, m.vx, m.vy);
  m.p.x += m.vx;
  m.p.y += m.vy;
  // Airborne objects of state 2 and above skip the bounds refresh.
  if (m.p.state < 2 || Grounded(m.p)) RecomputeBounds(m.obj);
}

// Step 15: the object's own light goes with it.
void CarryLight(Motion& m) {
  int32_t slot = m.o.lightIndex;
  if (slot < FIRST_LIGHT_SLOT || slot >= LIGHT_TABLE_SLOTS) return;
  LightRecord& l = gLights[slot];
  if (l.state <= 0 || l.attached != 1 || l.z < 0) return;
  int32_t alt = m.p.altitude;
  if (alt > 2) {
    l.z = alt;
    l.x = m.o.cellX;
    l.y = m.o.cellY;
    return;
  }
  l.z = 2;
  l.size = m.r.lightSize + alt / 5;
  SetCurrentAngle(m.p.heading);
  float ahead = static_cast<float>(m.r.lightValue5 + alt / 5);
  l.x = TruncateWorldUnits(m.p.x + std::cos(gCurrentAngleRadians) * ahead);
  l.y = TruncateWorldUnits(m.p.y - std::sin(gCurrentAngleRadians) * ahead);
}

// A link drawn as a sprite animation (not a model) runs its frames by itself.
bool IsSpriteAnimationLink(int32_t link) {
  uint32_t word = gPlacements[link].graphicWord;
  return (word & GRAPHIC_3D) == 0 && (word & GRAPHIC_2DANIM) != 0;
}

// Returns null for an index outside the table, including the -1 of free slots and link
// sub-objects, so callers skip those.
const ResourceRecord* ResourceOf(int32_t obj) {
  int32_t r = gObjects[obj].resourceIndex;
  return r >= 0 && r < RESOURCE_SLOTS ? &gResources[r] : nullptr;
}

}  // namespace

int32_t MoveObject(int32_t obj) {
  if (!IsValidSlot(obj)) return 1;
  TraceWorldStep("MoveObject");
  const ResourceRecord* res = ResourceOf(obj);
  if (!res) return 1;
  Motion m{obj, gObjects[obj], gPlacements[obj], *res, gObjects[obj].velocityX, gObjects[obj].velocityY};
  ObjectRecord& o = m.o;
  PlacementRecord& p = m.p;
  // Adds a tenth per step, so an object starting near scale 0 needs about ten steps before the
  // flag is dropped.
  if (o.flags & FLAG_FADING_IN) {
    o.scale += 0.1f;
    if (o.scale >= 1.0f) o.flags &= ~FLAG_FADING_IN;
  }
  // A contact stored as a negative number lasts one more step: -5 becomes 5 now and 0 on the next
  // call. A positive one is dropped, leaving the field free for a new collision.
  o.contactObject = o.contactObject < 0 ? -o.contactObject : 0;
  // Only the copy is zeroed, so the stored velocity survives the hold.
  if (o.handlerHold != 0) m.vx = m.vy = 0.0f;
  SlowWhileTurning(m);
  if (o.velocityZ != 0.0f) {
    float a = static_cast<float>(p.altitude) + o.velocityZ;
    // Clamped before the cast, since converting an out-of-range float is undefined. The fraction
    // is lost each tick: from altitude 10, velocity 0.5 gives 10 and -0.5 gives 9.
    p.altitude = static_cast<int16_t>(a < -32768.0f ? -32768.0f : a > 32767.0f ? 32767.0f : a);
  }
  // Tested after the turning slowdown, so a unit halted to turn on the spot plays its idle rows.
  bool still = m.vx == 0.0f && m.vy == 0.0f;
  if (still) {
    LevelHelicopter(m);
    if (res->armor == ARMOR_DETECTOR || (o.flags & (OBJ_FLAG_RADAR_SCAN | FLAG_STEALTHY))) RadarScan(obj);
    StepIdleAnimationRows(obj);
    o.lastSpeed = 0.0f;
    FollowTerrainSlope(obj, &m.vx, &m.vy);
  } else {
    StartMoving(m);
    // Terrain rules apply to grounded objects whose no-pass factor is 0. A neutral one is exempt
    // unless it has the surface-round armor class, and then moves like an aircraft.
    bool ground = Grounded(p) && res->terrainFactors[TERRAIN_NOPASS] == 0.0f &&
                  (p.side < SIDE_NEUTRAL || res->armor == ARMOR_SURFACE_ROUND);
    if (ground) MoveOverGround(m);
    else MoveThroughAir(m);
    // An object marked for freeing gets no further bounds, cell or light update.
    if (o.behaviourHandler == HANDLER_END) return 1;
    // A one-shot request, honoured after this tick's move. It clears the stored velocity, so the
    // next step starts at rest unless a handler sets it again.
    if (o.stopRequested) {
      o.stopRequested = 0;
      o.velocityX = o.velocityY = o.velocityZ = 0.0f;
      RecomputeBounds(obj);
    }
  }
  // Spreads the periodic refresh over 32 ticks by slot number: slot 5 is due on ticks 5, 37, 69
  // and so on. It also covers objects that are not moving.
  if (((gTickCount ^ obj) & BOUNDS_REFRESH_MASK) == 0 && (p.state < 2 || Grounded(p))) RecomputeBounds(obj);
  // Must precede CarryLight, which places the light of an airborne object from these two fields.
  o.cellX = TruncateWorldUnits(p.x);
  o.cellY = TruncateWorldUnits(p.y);
  CarryLight(m);
  return 1;
}

void UpdateLinkSubObjects(int32_t obj) {
  if (!IsLiveObject(obj)) return;
  const ResourceRecord* res = ResourceOf(obj);
  if (!res) return;
  const ObjectRecord& o = gObjects[obj];
  const PlacementRecord& p = gPlacements[obj];
  for (int32_t k = 0; k < OBJECT_LINKS; ++k) {
    int32_t link = o.links[k];
    if (link < FirstDynamicSlot() || link >= ObjectLoopEnd() || link == obj || !IsLinkSubObject(link)) continue;
    PlacementRecord& lp = gPlacements[link];
    ObjectRecord& lo = gObjects[link];
    // The link is drawn where its parent is.
    lp.x = p.x;
    lp.y = p.y;
    lp.altitude = p.altitude;
    // rotateLink is 1-based, so 1 selects links[0] and 0 selects none.
    if (k == res->rotateLink - 1) {
      float s = o.speed;
      // The range test keeps the cast defined and turns NaN into 0. Speed 12.7 spins the link by
      // 12 per call; 0.4 truncates to 0 and gets the idle spin of 20.
      int32_t spin = s > -1.0e6f && s < 1.0e6f ? static_cast<int32_t>(s) : 0;
      if (spin == 0) spin = ROTOR_IDLE_SPIN;
      lp.heading = static_cast<int16_t>(WrapAngle(lp.heading - spin));
      lp.desiredHeading = lp.heading;
    } else if (res->rotateLink != TURRET_LINK) {
      lp.heading = p.heading;
      lp.desiredHeading = p.desiredHeading;
    }
    // A running animation timer, positive or negative, leaves the link's own tilt untouched.
    if (o.animationTimer == 0) {
      lp.pitch = p.pitch;
      lp.bank = p.bank;
    }
    // Runs after the placement is copied, so the link's handler works from the parent's current
    // position.
    if (lo.behaviourHandler != HANDLER_NONE) RunBehaviourHandler(lo.behaviourHandler, link);
    else if (IsSpriteAnimationLink(link)) RunBehaviourHandler(HandlerIdOf(ADVANCE_ANIMATION_FRAME), link);
  }
}

void CarryPassengers(int32_t obj) {
  if (!IsLiveObject(obj)) return;
  ObjectRecord& c = gObjects[obj];
  const PlacementRecord& cp = gPlacements[obj];
  int32_t n = c.passengerCount;
  // The second bound keeps a larger count from reading past the eight passenger slots.
  for (int32_t k = 0; k < n && k < 8; ++k) {
    int32_t q = c.passengers[k];
    if (q < FirstDynamicSlot() || q >= ObjectLoopEnd() || q == obj || !IsLiveObject(q)) continue;
    // The link must hold in both directions: a passenger of slot 12 has carrier 13. A stale entry
    // is skipped, so a unit that has left is not pulled back.
    if (gObjects[q].carrier != IndexPlusOne(obj)) continue;
    ObjectRecord& o = gObjects[q];
    PlacementRecord& p = gPlacements[q];
    if (p.side != cp.side && p.side != SIDE_NEUTRAL) p.side = cp.side;
    // An aircraft being launched still takes the carrier's side but keeps its own position and
    // velocity.
    if (IsAircraftLaunching(q)) continue;
    p.altitude = cp.altitude;
    p.heading = cp.heading;
    p.desiredHeading = cp.desiredHeading;
    p.x = cp.x;
    p.y = cp.y;
    // Setting the destination to the carrier's position and zeroing the velocity leaves the
    // passenger no move of its own to resume.
    o.destinationX = TruncateWorldUnits(cp.x);
    o.destinationY = TruncateWorldUnits(cp.y);
    o.velocityX = o.velocityY = o.velocityZ = 0.0f;
    o.onDeck = 0;
  }
}

void UpdateLinkedObjects(int32_t obj) {
  UpdateLinkSubObjects(obj);
  CarryPassengers(obj);
}

void SetGroundUnitTerrainMode(int32_t on) { gTerrainOffMapMode = on != 0 ? 1 : 0; }

bool MovesInGroundMode(int32_t obj) {
  if (!IsValidSlot(obj)) return false;
  const ObjectRecord& o = gObjects[obj];
  const ResourceRecord* r = ResourceOf(obj);
  // Planes, helicopters and slots without a resource do not use ground mode.
  if (r == nullptr || o.homeBehaviour == 1 || o.homeBehaviour == 2) return false;
  if (IsSea(o)) {
    // Off-map water would read as open to a ship's terrain tests, and a move
    // it cannot finish (a point on land) would carry it out along the map's
    // edge. A ship still sailing in from outside may move there until it is
    // on the map; from then on it keeps to it.
    const PlacementRecord& p = gPlacements[obj];
    return IsPointOnMap(TruncateWorldUnits(p.x), TruncateWorldUnits(p.y));
  }
  // Among land units only counted ones that are not supply vehicles qualify.
  return o.counted && r->type != RESOURCE_SUPPLY;
}
