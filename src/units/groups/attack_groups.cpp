/*
 * Rebuilds a per-tick table of how many members of each group travel and how far they still have
 * to go, then lets three behaviour handlers time the attack from it. ConvergeOnTarget holds a unit
 * back while a lower class is not yet clearly nearer, then orders it to its stage. TravelToStage
 * drives it to the staging distance and installs WaitForGroupThenAttack, which gives the attack
 * order once the counted classes have stopped travelling. The handlers only read the tables, so
 * SumAttackGroupDistances must have run earlier in the same tick.
 */
#include "attack_groups.h"

#include <cmath>
#include <cstring>

#include "platform/angles.h"
#include "units/motion/heading_control.h"
#include "patrols.h"
#include "units/motion/travel_internal.h"
#include "units/unit_classes.h"
#include "units/unit_services.h"
#include "world/behaviour_table.h"
#include "world/combat.h"
#include "world/orders/issue_order.h"
#include "world/motion_neighbours.h"
#include "world/objects/objects.h"
#include "world/orders/order_codes.h"
#include "world/paths/path_following.h"
#include "world/unit_motion.h"
#include "world/objects/world_units.h"

using namespace travel;

int32_t gAttackGroupCounts[ATTACK_GROUP_ROWS][ATTACK_GROUP_WORDS];
int32_t gAttackGroupDistances[ATTACK_GROUP_ROWS][ATTACK_GROUP_WORDS];

namespace {

constexpr uint32_t PASSENGER_WEAPON_BIT = 0x8000;
// With a lower class at a mean distance of 1000, a unit holds as long as its own distance is at
// most about 1400.
constexpr float WAIT_FACTOR = 1.4f;
constexpr float SLOW_DOWN_WITHIN = 96.0f;
constexpr float SNAP_HEADING_WITHIN = 64.0f;

bool Runs(BehaviourHandlerId h, int32_t slot) { return h == HandlerIdOf(slot); }

// The saved handler counts too, so a unit that runs another handler for a while, such as path
// following, is still on its way. WaitForGroupThenAttack overwrites savedHandler with its own id,
// which keeps an arrived unit out of the count.
bool IsTravelling(const ObjectRecord& o) {
  return Runs(o.behaviourHandler, CONVERGE_ON_TARGET) || Runs(o.behaviourHandler, TRAVEL_TO_STAGE) ||
         Runs(o.savedHandler, CONVERGE_ON_TARGET) || Runs(o.savedHandler, TRAVEL_TO_STAGE);
}

// The row of the key among rows 0..*n-1, or a new row n; -1 when the tables are full.
int32_t RowForKey(int32_t key, int32_t* n) {
  // Only rows already in use are searched. The unused ones hold key 0 and would otherwise match a
  // real key of 0.
  for (int32_t r = 0; r < *n; ++r)
    if (gAttackGroupCounts[r][0] == key) return r;
  if (*n >= ATTACK_GROUP_ROWS) return -1;
  int32_t r = (*n)++;
  gAttackGroupCounts[r][0] = gAttackGroupDistances[r][0] = key;
  return r;
}

// The distance word keeps whole units: truncated after every addition.
int32_t AddDistance(int32_t word, float d) {
  double sum = static_cast<double>(word) + static_cast<double>(d);
  // The negated comparison also catches NaN, which must not reach the integer cast. As the
  // fraction is lost at each step, 10 plus 5.7 gives 15, and another 5.7 gives 20, not 21.
  if (!(sum > -2147483648.0)) return INT32_MIN;
  if (sum >= 2147483647.0) return INT32_MAX;
  return static_cast<int32_t>(sum);
}

// A live target slot, -1 for none or one that names nothing.
int32_t TargetOf(int32_t unit) {
  int32_t t = gObjects[unit].target;
  if (t < 1 || t >= ObjectLoopEnd() || !IsLiveObject(t)) return -1;
  return t;
}

// The group behaviour ends: the behaviour program goes on.
void LeaveGroupBehaviour(int32_t unit) {
  ObjectRecord& o = gObjects[unit];
  o.programCursor = 0;
  o.behaviourProgram[0] = 0;
  o.phaseCounter = 0;
  InstallBehaviourHandler(unit, HANDLER_ADVANCE_PROGRAM);
  gPlacements[unit].defaultBehaviour = o.homeBehaviour;
}

// Climbing or sinking stops in every case, horizontal movement only on the ground or for a
// helicopter. A plane in the air keeps its forward speed, and with planeCircles it is handed to
// ClosePatrol.
void HoldPosition(int32_t unit, bool planeCircles) {
  ObjectRecord& o = gObjects[unit];
  PlacementRecord& p = gPlacements[unit];
  if (p.altitude < 1) {
    p.altitude = 0;
    StopHorizontal(unit);
  } else if (IsHeli(unit)) {
    StopHorizontal(unit);
  } else if (IsPlane(unit) && planeCircles) {
    ClosePatrol(unit);
  }
  o.velocityZ = 0.0f;
}

void OrderAtTarget(int32_t unit, int32_t target, int32_t order) {
  IssueOrder(unit, TruncateWorldUnits(gPlacements[target].x), TruncateWorldUnits(gPlacements[target].y), target,
             order);
}

}  // namespace

// The order of the tests decides: the weapon comes before the home behaviour, so an aircraft with
// a large missile is class 6, not 4 or 5. Infantry is tested before the ground weapon, so armed
// infantry stays class 1.
int32_t GetAttackGroupClass(int32_t obj) {
  if (!IsValidSlot(obj) || !IsLiveObject(obj)) return ATTACK_CLASS_NONE;
  const ObjectRecord& o = gObjects[obj];
  int32_t w = o.weaponType;
  // Negative weapon types must be excluded first, because -1 read as unsigned has this bit set as
  // well.
  if (w >= 0 && (static_cast<uint32_t>(w) & PASSENGER_WEAPON_BIT) != 0) return ATTACK_CLASS_MISSILE;
  if (w > 0) {
    const ResourceRecord* wr = ClassRecordOfType(w);
    if (wr != nullptr && wr->type == RESOURCE_LARGEMISSILE) return ATTACK_CLASS_MISSILE;
  }
  if (o.homeBehaviour == 2) return ATTACK_CLASS_HELICOPTER;
  if (o.homeBehaviour == 1) return ATTACK_CLASS_PLANE;
  if (IsInfantry(obj)) return ATTACK_CLASS_INFANTRY;
  const ResourceRecord* r = ClassRecordOfObject(obj);
  if (GetGroundWeaponKind(obj) != 0 || (r != nullptr && r->type == RESOURCE_LAND)) return ATTACK_CLASS_GROUND;
  return ATTACK_CLASS_NONE;
}

// All rows are searched, also unused ones. A key of 0 that no group uses therefore finds an empty
// row with zero counts, which holds nobody back, just like the answer -1.
int32_t FindAttackGroupRow(int32_t key) {
  for (int32_t r = 0; r < ATTACK_GROUP_ROWS; ++r)
    if (gAttackGroupCounts[r][0] == key) return r;
  return -1;
}

void SumAttackGroupDistances() {
  std::memset(gAttackGroupCounts, 0, sizeof gAttackGroupCounts);
  std::memset(gAttackGroupDistances, 0, sizeof gAttackGroupDistances);
  int32_t n = 0;
  for (int32_t s = FirstDynamicSlot(); s < ObjectLoopEnd(); ++s) {
    if (!IsLiveObject(s)) continue;
    const ObjectRecord& o = gObjects[s];
    if (gPlacements[s].side != SIDE_LOCAL || !(o.maxSpeed > ATTACK_GROUP_MIN_SPEED)) continue;
    if (IsTravelling(o)) {
      // The row is made before the class is checked, so a unit without a class still claims a row
      // for its key but adds nothing to the counts.
      int32_t row = RowForKey(o.attackGroupKey, &n);
      int32_t c = GetAttackGroupClass(s);
      if (row < 0 || c < 1) continue;
      ++gAttackGroupCounts[row][c];
      gAttackGroupDistances[row][c] = AddDistance(gAttackGroupDistances[row][c], o.targetDistance);
    } else if (Runs(o.behaviourHandler, WAIT_FOR_GROUP_THEN_ATTACK)) {
      // A waiting unit only secures its group a row. Its counts stay zero, which is what tells the
      // waiting members that nobody is travelling.
      RowForKey(o.attackGroupKey, &n);
    }
  }
  // Turns sums into integer means, skipping classes without members to avoid a division by zero.
  // Distances of 300 and 501 sum to 801 and give 400.
  for (int32_t r = 0; r < n; ++r)
    for (int32_t c = 1; c < ATTACK_GROUP_WORDS; ++c)
      if (gAttackGroupCounts[r][c] != 0) gAttackGroupDistances[r][c] /= gAttackGroupCounts[r][c];
}

int32_t IssueGroupTravelOrder(int32_t unit, int32_t x, int32_t y, int32_t target) {
  return IssueOrder(unit, x, y, target, ORDER_CONVERGE);
}

int32_t ConvergeOnTarget(int32_t unit) {
  if (!IsLiveObject(unit)) return 1;
  ObjectRecord& o = gObjects[unit];
  o.flags |= OBJ_FLAG_TICK_MARK_B;
  int32_t target = TargetOf(unit);
  if (target < 0) {
    // Cleared so that the unit no longer counts as travelling through its saved handler after it
    // leaves the group.
    o.savedHandler = HANDLER_NONE;
    LeaveGroupBehaviour(unit);
    return 1;
  }
  o.savedHandler = HandlerIdOf(CONVERGE_ON_TARGET);
  ChooseWeaponForGivenTarget(unit, target);
  o.controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
  HoldPosition(unit, true);
  int32_t row = FindAttackGroupRow(o.attackGroupKey);
  int32_t c = GetAttackGroupClass(unit);
  // Class 1 has no lower class and never waits, nor does a unit whose group has no row. A plane
  // (5) at 1300 waits while the ground forces (2) average 1000, since 1300 is below 1400. Once
  // they average 900 the limit is 1260 and the plane goes.
  if (c >= 2 && row >= 0) {
    for (int32_t k = 1; k < c && k < ATTACK_GROUP_WORDS; ++k) {
      float mean = static_cast<float>(gAttackGroupDistances[row][k]);
      if (gAttackGroupCounts[row][k] > 0 && o.targetDistance <= WAIT_FACTOR * mean) return 1;
    }
  }
  OrderAtTarget(unit, target, ORDER_STAGE);
  return 1;
}

int32_t TravelToStage(int32_t unit) {
  if (!IsLiveObject(unit)) return 1;
  ObjectRecord& o = gObjects[unit];
  PlacementRecord& p = gPlacements[unit];
  o.flags |= OBJ_FLAG_TICK_MARK_B;
  o.savedHandler = HandlerIdOf(TRAVEL_TO_STAGE);
  int32_t target = TargetOf(unit);
  if (target < 0) {
    o.savedHandler = HANDLER_NONE;
    LeaveGroupBehaviour(unit);
    return 1;
  }
  RotateTurretToTarget(unit, 0);
  // Read again on each call, so the unit follows a target that moves.
  o.destinationX = o.targetX = TruncateWorldUnits(gPlacements[target].x);
  o.destinationY = o.targetY = TruncateWorldUnits(gPlacements[target].y);
  float stage = static_cast<float>(o.stageDistance);
  // A path is tried only outside the staging distance. When none is started, the rest of the
  // handler steers straight at the target for this tick.
  if (TakePathAllowance(unit) && DistanceTo(unit, static_cast<float>(o.destinationX),
                                            static_cast<float>(o.destinationY)) > stage &&
      StartPathMove(unit, o.destinationX, o.destinationY))
    return 1;
  float dx = static_cast<float>(o.destinationX) - p.x, dy = static_cast<float>(o.destinationY) - p.y;
  if (dx != 0.0f || dy != 0.0f) SetDesiredHeading(unit, dx, dy);
  float d = std::sqrt(dx * dx + dy * dy);
  // The distance is measured to the staging ring, not to the target: with a stage of 200, slowing
  // begins at 296.
  if (d - stage <= SLOW_DOWN_WITHIN && o.speed > 1.0f) SlowDownOnArrival(unit, d - stage);
  // A unit that is no aircraft but still above the ground keeps moving even inside the ring, so it
  // cannot begin to wait in mid-air.
  if (d > stage || (p.altitude > 1 && !IsAircraft(unit))) {
    TurnTowardDesiredHeading(unit);
    if (d <= SNAP_HEADING_WITHIN && p.altitude < 2) p.heading = static_cast<int16_t>(NormaliseHeading(p.desiredHeading));
    o.phaseCounter = 0;
    o.controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
    Cruise(unit);
    return 1;
  }
  o.controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
  o.phaseCounter = 0;
  HoldPosition(unit, false);
  InstallBehaviourHandler(unit, HandlerIdOf(WAIT_FOR_GROUP_THEN_ATTACK));
  return 1;
}

int32_t WaitForGroupThenAttack(int32_t unit) {
  if (!IsLiveObject(unit)) return 1;
  ObjectRecord& o = gObjects[unit];
  o.flags |= OBJ_FLAG_TICK_MARK_B;
  o.savedHandler = HandlerIdOf(WAIT_FOR_GROUP_THEN_ATTACK);
  int32_t target = TargetOf(unit);
  if (target < 0) {
    LeaveGroupBehaviour(unit);
    return 1;
  }
  o.controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
  o.phaseCounter = 0;
  HoldPosition(unit, false);
  int32_t row = FindAttackGroupRow(o.attackGroupKey);
  if (row >= 0) {
    int32_t travelling = 0;
    // Class 6 is left out of the sum, so missile units still under way do not delay the attack.
    // Waiting members of a group read the same row and get the same total, so they are released in
    // the same tick.
    for (int32_t c = ATTACK_CLASS_INFANTRY; c <= ATTACK_CLASS_PLANE; ++c) travelling += gAttackGroupCounts[row][c];
    if (travelling > 0) return 1;
  }
  OrderAtTarget(unit, target, ORDER_ATTACK);
  return 1;
}

void RegisterAttackGroupBehaviours() {
  RegisterBehaviourHandler(CONVERGE_ON_TARGET, ConvergeOnTarget);
  RegisterBehaviourHandler(TRAVEL_TO_STAGE, TravelToStage);
  RegisterBehaviourHandler(WAIT_FOR_GROUP_THEN_ATTACK, WaitForGroupThenAttack);
}
