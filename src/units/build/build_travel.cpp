// Three special tasks of units: a builder driving to its build site and
// starting the building there, a layer laying barriers or mines along its
// ordered line, and a ship backing away from the shore after a pick-up.
#include <cmath>
#include <cstdlib>

#include "net/net_services.h"
#include "platform/angles.h"
#include "units/animation_rows.h"
#include "units/behaviour_program.h"
#include "construction.h"
#include "units/air/flight.h"
#include "units/motion/heading_control.h"
#include "units/motion/steering.h"
#include "units/motion/travel_internal.h"
#include "units/unit_classes.h"
#include "units/unit_services.h"
#include "units/combat/weapons.h"
#include "world/behaviour_table.h"
#include "world/motion_neighbours.h"
#include "world/objects/object_create.h"
#include "world/objects/object_slots.h"
#include "world/objects/objects.h"
#include "world/orders/queued_commands.h"
#include "world/objects/resource_record.h"
#include "world/map/terrain_query.h"
#include "world/unit_motion.h"
#include "world/unit_queries.h"
#include "world/objects/world_units.h"

using namespace travel;

namespace {

constexpr float SITE_SCALE = 0.01f;
constexpr int32_t SITE_PHASE_MOVING_BUILDER = 60;
constexpr int32_t SITE_POINTS = 4;

constexpr int32_t ARMOR_MINE = 11;
constexpr int32_t ARMOR_MINE_46 = 46;
constexpr int32_t ARMOR_MINE_3 = 3;
constexpr int32_t LINE_END_EXTEND_RANGE = 128;
constexpr int32_t LINE_END_EXTEND = 40;
constexpr int32_t LAY_GROUND_NEAR = 65, LAY_GROUND_FAR = 319;
constexpr int32_t LAY_AIR_NEAR = 30, LAY_AIR_FAR = 240;
constexpr int32_t LAY_AT_POINT = 32;
constexpr int32_t LAY_HEADING_ERROR = 100;
constexpr int32_t LINE_END = 33;
constexpr int32_t ARRIVAL_SLOWDOWN = 64;

constexpr int32_t BACKUP_CANDIDATES = 4096;
constexpr int32_t BACKUP_PROBES = 32;
constexpr int32_t BACKUP_PROBE_STEP = 16;
constexpr int32_t BACKUP_ALLOWANCE = 12;
constexpr int32_t BACKUP_LAST_PHASE = 31;
constexpr int32_t BACKUP_SAND_REPLAN = 32;
constexpr int32_t BACKUP_LAND_GRACE = 9;
constexpr float BACKUP_SPEED = 4.0f;

bool IsLaidAtPoint(int32_t weapon) {
  const ResourceRecord* r = ClassRecordOfType(weapon & 0x7FFF);
  return r && (r->armor == ARMOR_MINE || r->armor == ARMOR_MINE_46 || r->armor == ARMOR_MINE_3);
}

bool IsBackupWater(int32_t t) { return t == TERRAIN_OCEAN || t == TERRAIN_RIVER; }
bool IsSandOrIce(int32_t t) { return t == TERRAIN_SOFT_SAND || t == TERRAIN_ICEPACK; }

// The last point one probe of BackupFirst's search asked, and its answer.
struct ProbeMemo {
  int32_t x = 0, y = 0, type = 0;
  bool known = false;
};

// Slots after the given steps keep their old values, which is why callers end the list with
// PROGRAM_END. Steps beyond BEHAVIOUR_PROGRAM_LENGTH are dropped, and the cursor goes back to the
// first step.
void SetProgram(int32_t unit, std::initializer_list<int32_t> steps) {
  ObjectRecord& o = gObjects[unit];
  int32_t i = 0;
  for (int32_t s : steps)
    if (i < BEHAVIOUR_PROGRAM_LENGTH) o.behaviourProgram[i++] = s;
  o.programCursor = 0;
}

void StartBuilding(int32_t builder) {
  ObjectRecord& o = gObjects[builder];
  PlacementRecord& p = gPlacements[builder];
  int32_t side = p.side;
  // Outside network games SIDE_OTHER builds without a supply check, while the other sides need at
  // least weaponCost. In a network game only the local side can pay; for a peer's builder both
  // flags are false and nothing is created here.
  bool pays = gNetMode == 0 || side == SIDE_LOCAL;
  bool free = side == SIDE_OTHER && gNetMode == 0;
  // Resource 0 is "none" like every resource field's 0: no building chosen.
  if (o.weaponType <= 0 || o.weaponType >= gResourceCount || !(free || (pays && GetSideSupply(builder) >= o.weaponCost)))
    return;
  SpendSupply(builder, o.weaponCost);
  int32_t old = o.target;
  bool replaces = old >= 0 && IsLiveObject(old);
  gCreateMode = CREATE_ORDINARY;
  gCreateLocalOnly = 0;
  // The building replacing another takes over its owner, from the creation
  // on, so that the peers' copy depends on the same owner.
  if (replaces && gObjects[old].creationTag != 0) gCreateTag = gObjects[old].creationTag;
  gCreatingBuilderId = o.uniqueId;
  int32_t site = CreateObject(o.weaponType, o.targetX, o.targetY, 0, HANDLER_BUILD_BUILDING, p.altitude - 1, side);
  gCreatingBuilderId = 0;
  if (site <= 0) return;
  ObjectRecord& s = gObjects[site];
  PlacementRecord& sp = gPlacements[site];
  sp.x = static_cast<float>(o.targetX);
  sp.y = static_cast<float>(o.targetY);
  // Construct counts on from this phase, so the site of a builder that cannot move has 60 more
  // phases to go through.
  s.phaseCounter = o.maxSpeed <= 0.0f ? 0 : SITE_PHASE_MOVING_BUILDER;
  s.weaponCost = o.weaponCost;
  s.phaseCounter2 = 0;
  s.objAlias = 0;
  s.scale = SITE_SCALE;
  // CreatePart raises this by 10 for each slot it works and copies it to the hit points: 4 here,
  // 14 after the first slot, 24 after the second.
  s.pointsPerStage = SITE_POINTS;
  s.damagePoints = 0;
  s.totalHitPoints = SITE_POINTS;
  s.holderSide = side;
  s.launcher = builder;
  sp.state = STATE_UNDER_CONSTRUCTION;
  if (replaces && old != site && IsLiveObject(old)) {
    // The building replaces the one the builder was sent to.
    ObjectRecord& t = gObjects[old];
    // The old tag must be read before the next line overwrites it with the site's id. remoteId
    // keeps the old building's id for CreatePart, which names it with the parts in a network game.
    if (t.creationTag != 0) s.creationTag = t.creationTag;
    t.creationTag = static_cast<int32_t>(s.uniqueId);
    s.remoteId = t.uniqueId;
    t.replacedBy = builder;
    o.target = -1;
  }
}

}  // namespace

int32_t TravelToBuildSite(int32_t builder) {
  if (!IsLiveObject(builder)) return 1;
  ObjectRecord& o = gObjects[builder];
  PlacementRecord& p = gPlacements[builder];
  o.controlFlags &= ~(CONTROL_SPECIAL_ACTION | CONTROL_VERTICAL_MANOEUVRE);
  o.speed = o.maxSpeed;
  bool canMove = o.maxSpeed > 0.0f;
  const ResourceRecord* building = o.weaponType > 0 ? ClassRecordOfType(o.weaponType) : nullptr;
  o.destinationX = o.targetX;
  o.destinationY = o.targetY;
  // A builder that can move aims off the site by visualRange on both axes: target (1000, 2000)
  // with a range of 40 gives (1040, 2040). StartBuilding still uses the target itself, and a
  // bridge is approached at the target.
  if (canMove && building && building->type != RESOURCE_BRIDGE) {
    o.destinationX += building->visualRange;
    o.destinationY += building->visualRange;
  }
  float dx = static_cast<float>(o.destinationX) - p.x, dy = static_cast<float>(o.destinationY) - p.y;
  if (dx != 0.0f || dy != 0.0f) SetDesiredHeading(builder, dx, dy);
  int32_t d = WholeUnitDistance(builder, static_cast<float>(o.destinationX), static_cast<float>(o.destinationY));
  o.phaseCounter += 1;
  bool flying = p.altitude > 0;
  // Arrival means being within one tick's travel and on the ground. A flying builder stays in this
  // branch, even right over the point, until its altitude is down; one that cannot move skips it
  // and builds from where it stands.
  if (canMove && (static_cast<float>(d) > o.speed || flying)) {
    TurnStepsForDistance(builder, d);
    o.phaseCounter = 0;
    if (!flying || static_cast<float>(d) > DescentDistance(builder)) {
      o.controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
      Cruise(builder);
    } else {
      ReturnToNearestBase(builder, static_cast<float>(d));
      Cruise(builder);
      // An aircraft that is not a plane stops moving sideways once over the point, so that it does
      // not drift off while its altitude is still above 0.
      if (!IsPlane(builder) && static_cast<float>(d) <= o.speed) StopHorizontal(builder);
    }
    return 1;
  }
  StopHorizontal(builder);
  StartBuilding(builder);
  o.phaseCounter = 0;
  int32_t cursor = o.programCursor < BEHAVIOUR_PROGRAM_LENGTH ? o.programCursor : BEHAVIOUR_PROGRAM_LENGTH - 1;
  // The running step is overwritten rather than advanced, so the program does not come back to
  // building. The cursor is clamped first, since one past the end would write outside
  // behaviourProgram.
  o.behaviourProgram[cursor] = flying ? TO_BASE : WAIT_FOR_ORDERS;
  o.programCursor = static_cast<uint8_t>(cursor);
  o.behaviourHandler = HANDLER_ADVANCE_PROGRAM;
  return 1;
}

int32_t LayBarriers(int32_t layer) {
  if (!IsLiveObject(layer)) return 1;
  ObjectRecord& o = gObjects[layer];
  PlacementRecord& p = gPlacements[layer];
  o.weaponType = o.slotWeapon[0];
  float dx = static_cast<float>(o.targetX) - p.x, dy = static_cast<float>(o.targetY) - p.y;
  int32_t e = 0;
  if (dx != 0.0f || dy != 0.0f) e = std::abs(SetDesiredHeading(layer, dx, dy));
  int32_t d = WholeUnitDistance(layer, static_cast<float>(o.targetX), static_cast<float>(o.targetY));
  o.phaseCounter += 1;
  // Ticks between two drops, fewer for a faster layer: speed 4 gives 6, speed 8 gives 2 and is
  // raised to 3. The lower limit also keeps the modulo below from dividing by zero.
  int32_t k = 10 - static_cast<int32_t>(o.speed);
  if (k < 3) k = 3;
  bool ground = p.altitude < 1;
  // d was measured before the end moves, so the new end counts from the next tick. With a muzzle
  // offset of 10 the end moves 30 units along the desired heading. phaseCounter2 keeps it from
  // moving again.
  if (ground && d <= LINE_END_EXTEND_RANGE && o.phaseCounter2 == 0) {
    // Once: the line is laid to its end, past the muzzle's offset.
    o.phaseCounter2 = 1;
    float a = AngleToRadians(NormaliseHeading(p.desiredHeading));
    float ext = LINE_END_EXTEND - o.muzzleOffsetX;
    o.targetX += static_cast<int32_t>(std::cos(a) * ext);
    o.targetY += static_cast<int32_t>(-std::sin(a) * ext);
  }
  bool lay = false;
  if (o.weaponType > 0) {
    if (IsLaidAtPoint(o.weaponType)) {
      lay = d <= LAY_AT_POINT;
    } else if (o.speed >= o.maxSpeed - 0.15f && o.phaseCounter % k == 0 && o.contactObject == 0 &&
               e <= LAY_HEADING_ERROR) {
      lay = ground ? (d >= LAY_GROUND_NEAR && d <= LAY_GROUND_FAR) : (d >= LAY_AIR_NEAR && d <= LAY_AIR_FAR);
    }
  }
  if (lay && (gNetMode == 0 || p.side == SIDE_LOCAL)) {
    if (gNetMode != 0) SendEngageTargetMessage(layer);
    o.animationTimer = 1;
    FireWeapon(layer);
    o.animationTimer = 0;
  }
  if (p.altitude <= 0 && o.speed >= o.maxSpeed - 0.1f) StepAnimation(layer, 1);
  else if (p.altitude < 1) StepAnimation(layer, 0);
  // Whole distances below 33 are the same as those up to LAY_AT_POINT, so a weapon laid at a point
  // gets its shot above in the very tick that ends the line.
  if (d < LINE_END) {
    o.phaseCounter = 0;
    bool queued = HasQueuedCommand(layer) != 0;
    if (ground) {
      StopHorizontal(layer);
      if (queued) SetProgram(layer, {WAIT_FOR_ORDERS, PROGRAM_END});
      else SetProgram(layer, {CONTINUE_MOTION, WAIT_FOR_ORDERS, PROGRAM_END});
    } else {
      SetTargetToHome(layer);
      if (queued) SetProgram(layer, {PATROL_AROUND, PROGRAM_END});
      else SetProgram(layer, {TO_BASE, PROGRAM_END});
    }
    o.behaviourHandler = HANDLER_ADVANCE_PROGRAM;
    AdvanceBehaviourProgram(layer);
    return 1;
  }
  // A ground layer brakes below 64 and lays no nearer than 65, so braking does not cost it a drop.
  if ((ground || IsHeli(layer)) && d < ARRIVAL_SLOWDOWN) SlowDownOnArrival(layer, static_cast<float>(d));
  TurnTowardDesiredHeading(layer);
  o.controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
  Cruise(layer);
  return 1;
}

// phaseCounter is the stage: 0 searches for a way out, 1 turns the ship on the spot, 2 and above
// count the backing. It ends through handOver, which stops the ship and gives it back to its
// behaviour program.
int32_t BackupFirst(int32_t ship) {
  if (!IsLiveObject(ship)) return 1;
  ObjectRecord& o = gObjects[ship];
  PlacementRecord& p = gPlacements[ship];
  int32_t x = TruncateWorldUnits(p.x), y = TruncateWorldUnits(p.y);
  auto handOver = [&]() {
    StopHorizontal(ship);
    o.phaseCounter = 0;
    o.pathAllowance = BACKUP_ALLOWANCE;
    o.behaviourHandler = HANDLER_ADVANCE_PROGRAM;
    return 1;
  };
  if (o.phaseCounter < 1) {
    int32_t best = -1, bestScore = 0;
    // 4,096 headings of 32 probes each: a heading's probe mostly lands on the
    // point the same probe of the heading one step before it met (the odd
    // candidates turn one way, the even ones the other). Nothing changes the
    // ground during the search, so that point's type is taken again rather
    // than asked again; the very last probe is always asked, so the query's
    // hit outputs end as they would.
    ProbeMemo memo[2][BACKUP_PROBES + 1];
    for (int32_t i = 0; i < BACKUP_CANDIDATES; ++i) {
      // Starts dead astern, half of the 4096 units of a turn, and fans out to both sides: i of 0
      // and 1 give +0, 2 gives -1, 3 gives +1, 4095 gives +2047.
      int32_t c = p.heading + 2048 + ((i & 1) ? i / 2 : -(i / 2));
      float a = AngleToRadians(NormaliseHeading(c));
      float ca = std::cos(a), sa = -std::sin(a);
      int32_t score = 0;
      bool water = false;
      for (int32_t k = 1; k <= BACKUP_PROBES; ++k) {
        float d = static_cast<float>(k * BACKUP_PROBE_STEP);
        const int32_t px = x + static_cast<int32_t>(ca * d), py = y + static_cast<int32_t>(sa * d);
        ProbeMemo& m = memo[i & 1][k];
        const bool last = i == BACKUP_CANDIDATES - 1 && k == BACKUP_PROBES;
        if (!m.known || m.x != px || m.y != py || last) m = {px, py, GetTerrainTypeAt(px, py), true};
        const int32_t t = m.type;
        // Water counts wherever it lies, sand or ice only ahead of the first water, other ground
        // not at all. Two probes of sand, twenty of water and ten of land score 22.
        if (IsBackupWater(t)) {
          water = true;
          ++score;
        } else if (!water && IsSandOrIce(t)) {
          ++score;
        }
      }
      // Strictly greater, so equal scores keep the earlier candidate, the one needing the smaller
      // turn.
      if (score > bestScore) {
        bestScore = score;
        best = c;
      }
    }
    if (best < 0) return handOver();
    // The ship leaves stern first, so the bow is turned opposite to the chosen way. If dead astern
    // won, 2048 + 2048 is a full turn and the heading stays as it is.
    p.desiredHeading = NormaliseHeading(best + 2048);
    o.phaseCounter = 1;
  }
  if (o.phaseCounter <= 1) {
    TurnTowardDesiredHeading(ship);
    // The stage stays at 1 and the ship is held still until the heading matches exactly; backing
    // while still turning would leave the line that was probed.
    if (NormaliseHeading(p.heading) != NormaliseHeading(p.desiredHeading)) {
      o.velocityX = o.velocityY = 0.0f;
      return 1;
    }
    o.phaseCounter = 2;
  }
  o.pathAllowance = BACKUP_ALLOWANCE;
  int32_t t = GetTerrainTypeAt(x, y);
  // In water from the start, the count goes from 2 to 32 in thirty ticks, and the last of them
  // hands over. On sand or ice a count of 32 goes back to 0 for a new search next tick. On other
  // ground a count of 9 or less falls back to 2, so land met early starts the count again.
  if (IsBackupWater(t) || IsSandOrIce(t)) {
    o.phaseCounter += 1;
    if (IsSandOrIce(t) && o.phaseCounter >= BACKUP_SAND_REPLAN) o.phaseCounter = 0;
  } else if (o.phaseCounter > BACKUP_LAND_GRACE) {
    o.phaseCounter += 1;
  } else {
    o.phaseCounter = 2;
  }
  if (!IsSandOrIce(t) && o.phaseCounter > BACKUP_LAST_PHASE) {
    float dx = static_cast<float>(o.destinationX) - p.x, dy = static_cast<float>(o.destinationY) - p.y;
    if (dx != 0.0f || dy != 0.0f) SetDesiredHeading(ship, dx, dy);
    TurnTowardDesiredHeading(ship);
    return handOver();
  }
  // SetCurrentAngle must come first, as the next lines read gCurrentAngleRadians. Forward is (cos,
  // -sin), so both signs are reversed here: heading 0 gives a velocity of (-4, 0).
  SetCurrentAngle(p.heading);
  o.velocityX = -BACKUP_SPEED * std::cos(gCurrentAngleRadians);
  o.velocityY = BACKUP_SPEED * std::sin(gCurrentAngleRadians);
  return 1;
}
