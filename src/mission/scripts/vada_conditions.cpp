// The conditions of script gates.
#include <cstdint>

#include <cstring>

#include "mission/triggers/mission_outcome.h"
#include "world/objects/resource_record.h"
#include "mission/skirmish_setup.h"
#include "vada_code.h"
#include "vada_interpreter.h"
#include "vada_links.h"
#include "vada_slots.h"
#include "mission/triggers/trigger_records.h"
#include "net/net_services.h"
#include "platform/input.h"
#include "world/behaviour_table.h"
#include "world/paths/line_tests.h"
#include "world/map/map_store.h"
#include "world/objects/objects.h"
#include "world/world_tick.h"
#include "world/paths/path_following.h"
#include "world/combat.h"

namespace {

// An index outside the loaded resources or the fixed table reads as type 0. CountSideInArea can
// still count such an object with filter 0, but no other filter matches it.
int32_t ResourceTypeOf(int32_t resource) {
  return resource >= 0 && resource < gResourceCount && resource < RESOURCE_SLOTS ? gResources[resource].type : 0;
}

// Compares names and not indexes, so two resource records with the same name count as one kind.
bool SameResourceName(int32_t a, int32_t b) {
  if (a < 0 || b < 0 || a >= RESOURCE_SLOTS || b >= RESOURCE_SLOTS) return false;
  return std::strcmp(gResources[a].name, gResources[b].name) == 0;
}

int32_t MapUnitsWide() { return static_cast<int32_t>(gMapWidth * MAP_CELL_UNITS); }
int32_t MapUnitsHigh() { return static_cast<int32_t>(gMapHeight * MAP_CELL_UNITS); }

struct Rect {
  int32_t x0, y0, x1, y1;
};

// A rectangle of four zeros stands for the whole map.
Rect AreaOrMap(Rect r) {
  if (r.x0 == 0 && r.y0 == 0 && r.x1 == 0 && r.y1 == 0)
    return {0, 0, MapUnitsWide(), MapUnitsHigh()};
  return r;
}

// All four edges belong to the area, unlike UnitInArea, which leaves out the far edges. A square
// at x 100 with half 10 takes x from 90 through 110.
bool InRect(int32_t i, const Rect& r) {
  float x = gPlacements[i].x, y = gPlacements[i].y;
  return x >= r.x0 && x <= r.x1 && y >= r.y0 && y <= r.y1;
}

// half reaches out from the centre both ways, so the square is 2 x half wide. Centre 0,0 with half
// 0 gives four zeros, which AreaOrMap turns into the whole map.
Rect Square(int32_t x, int32_t y, int32_t half) { return {x - half, y - half, x + half, y + half}; }

bool Gone(int32_t object) { return object < 0; }
// Indexes gPlacements directly, so the object must already be known to exist; ObjectCondition
// makes sure of that by testing its pointer first in each expression.
bool OnSide3(int32_t object) { return gPlacements[object].side == SIDE_NEUTRAL; }

bool NamesDynamicObject(int32_t id) {
  return id != 0 && FindDynamicObjectById(static_cast<uint32_t>(id)) != 0;
}

// SELECTED and TARGETED read slot 0's mark for an id that names nothing.
int32_t SelectionMarkOf(int32_t id) {
  int32_t o = FindVadaObject(id);
  return gObjects[o < 0 ? 0 : o].selectionMark;
}

// Gives 0 when the object is gone or stands on another side than the script's own object. Past
// that check the loop compares resource names only and does not look at sides again.
int32_t CountSameResource(int32_t object) {
  if (object < 0 || gPlacements[gVadaSelf].side != gPlacements[object].side) return 0;
  int32_t resource = gObjects[object].resourceIndex;
  int32_t n = 0;
  int32_t end = ObjectLoopEnd();
  for (int32_t i = FirstDynamicSlot(); i < end; ++i)
    if (IsLiveObject(i) && SameResourceName(gObjects[i].resourceIndex, resource)) ++n;
  return n;
}

bool CountCondition(int32_t slot, int32_t code, const int32_t* op) {
  int32_t value, limit;
  // The gate compiler writes this kind word: 1 for PHASE, 2 for POWER, otherwise 0. Only 1 is told
  // apart here, so 2 counts objects just as 0 does. With PHASE the limit is a and b goes unread;
  // otherwise a names the object and b is the limit.
  if (op[2] == 1) {
    value = VadaCurrentPhase();  // PHASE: the current phase against a
    limit = op[0];
  } else {
    value = CountSameResource(ResolveVadaObject(slot, op[0]));
    limit = op[1];
  }
  if (code == VADA_COND_COUNT_GREATER) return value > limit;
  if (code == VADA_COND_COUNT_LESS) return value < limit;
  return value == limit;
}

// IN_AREA's a: below 4 a side; otherwise side a AND 3 with TYPE filter a / 4.
bool InAreaCondition(const int32_t* op) {
  // An a of 22 splits into side 2 (22 & 3) and filter 5 (22 / 4). A negative a is below 4 too, so
  // it passes through unchanged as the side.
  int32_t side = op[0] < 4 ? op[0] : op[0] & 3;
  int32_t filter = op[0] < 4 ? 0 : op[0] / 4;
  Rect r = Square(op[2], op[3], op[4]);
  // The count must reach b, so a b of 0 holds even with nothing in the square.
  return CountSideInArea(side, r.x0, r.y0, r.x1, r.y1, filter) >= op[1];
}

bool ForcesInArea(int32_t slot, const int32_t* op) {
  int32_t x = op[0], y = op[1], half = op[2], d = op[3], count = op[4];
  // x doubles as a selector: when it equals one of these two operand values, the square is centred
  // on that object's present position and y is ignored.
  if (x == VADA_OBJECT_SELF || x == VADA_OBJECT_REGISTER_A) {
    int32_t centre = ResolveVadaObject(slot, x);
    if (centre < 0) return false;  // no centre, no square
    Rect r = Square(static_cast<int32_t>(gPlacements[centre].x),
                    static_cast<int32_t>(gPlacements[centre].y), half);
    // Around an object the side count is used whatever d carries.
    return CountSideInArea(d, r.x0, r.y0, r.x1, r.y1, 0) >= count;
  }
  Rect r = Square(x, y, half);
  if (d >= 0) return CountSideInArea(d, r.x0, r.y0, r.x1, r.y1, 0) >= count;
  // A negative d is the packed form that TypedForcesSide builds. For side 1 and package 4 it is
  // 0x80020011: the low two bits give side 1, and dropping bit 31 and shifting right by 2 gives
  // selector 0x8004.
  uint32_t bits = static_cast<uint32_t>(d);
  int32_t selector = static_cast<int32_t>((bits & ~VADA_FORCES_TYPED) >> 2);
  return CountTypeInArea(static_cast<int32_t>(bits & 3), r.x0, r.y0, r.x1, r.y1, selector) >= count;
}

// x0 <= x < x1 and y0 <= y < y1, all four 0 meaning the whole map.
bool UnitInArea(int32_t object, const int32_t* op) {
  Rect r = AreaOrMap({op[1], op[2], op[3], op[4]});
  float x = gPlacements[object].x, y = gPlacements[object].y;
  return x >= r.x0 && x < r.x1 && y >= r.y0 && y < r.y1 && gObjects[object].assignedTransport == 0;
}

// INMAP reads inverted: true when the object lies outside the map grown by 32.
bool OutsideGrownMap(int32_t object) {
  float x = gPlacements[object].x, y = gPlacements[object].y;
  // The bounds are strict, so an object exactly 32 units beyond an edge already counts as outside.
  bool inside = -32 < x && -32 < y && x < MapUnitsWide() + 32 && y < MapUnitsHigh() + 32;
  return !inside;
}

bool PathOk(int32_t slot, const int32_t* op) {
  int32_t object = ResolveVadaObject(slot, op[0]);
  if (Gone(object)) return false;
  // The shortcut looks at the script's own object, while the line and path tests below start from
  // the operand's object; the two can differ.
  const ObjectRecord& self = gObjects[gVadaSelf];
  if (self.homeBehaviour == 1 || self.homeBehaviour == 2 || gPlacements[gVadaSelf].altitude > 9)
    return true;
  int32_t x = op[1], y = op[2];
  // Only x is tested for -1, and it replaces both coordinates with the spot stored for this slot.
  if (x == -1) x = gVadaSlots.foundX[slot], y = gVadaSlots.foundY[slot];
  float x0 = gPlacements[object].x, y0 = gPlacements[object].y;
  // An unblocked straight line settles the answer, so the path planner is asked only when
  // something is in the way.
  if (IsDirectLineBlocked(x0, y0, static_cast<float>(x), static_cast<float>(y)) == 0) return true;
  return VadaCanPlanPath(object, x, y);
}

bool PatrolReady(int32_t slot) {
  const int32_t* path = gVadaSlots.patrolPath[slot];
  int32_t kind = path[VADA_PATROL_KIND];
  return kind >= 1 && kind <= 3 && path[VADA_PATROL_STARTED] != 0;
}

// Not the exact opposite of PatrolReady: a started patrol with a kind of 5 or more fails both
// tests.
bool NotPatrolReady(int32_t slot) {
  const int32_t* path = gVadaSlots.patrolPath[slot];
  int32_t kind = path[VADA_PATROL_KIND];
  return kind == 4 || kind < 1 || path[VADA_PATROL_STARTED] == 0;
}

// The amount is remembered only when the test holds, because REPEATIFEASY later sizes its supply
// grant by it. With 200 remembered, skirmish difficulty 1 grants 100 and any higher one grants 250
// and resets the amount to 0. Evaluating this gate therefore changes state.
bool EnemySupplyBelow(int32_t amount) {
  if (GetScriptSideSupply(2) >= amount) return false;
  gLastEnemySupplyThreshold = amount;
  return true;
}

// Conditions about one object operand; `object` is -1 when it is gone.
bool ObjectCondition(int32_t code, int32_t object, const int32_t* op) {
  // Each case gives its own answer for a missing object. DESTROYED, SHOT_DOWN, ATTACKED, JAMMED
  // and both FLAG_OWNER and RECONNED forms hold for it, while NOT_DESTROYED, INMAP, MFP and both
  // area forms fail. The null test must come first in each expression, since object is then -1 and
  // no valid index.
  const ObjectRecord* o = Gone(object) ? nullptr : &gObjects[object];
  switch (code) {
    case VADA_COND_DESTROYED: return !o || OnSide3(object);
    case VADA_COND_NOT_DESTROYED: return o && !OnSide3(object);
    case VADA_COND_SHOT_DOWN: return !o || gPlacements[object].state == STATE_PROJECTILE || OnSide3(object);
    case VADA_COND_ATTACKED:
      return !o || o->damagePoints + o->damageStage >= 1 || o->nearestAirContact != 0 || OnSide3(object);
    // FLAG_OWNER reads inverted: true when the side differs from b.
    case VADA_COND_FLAG_OWNER: return !o || object < gLodgmentCount || gPlacements[object].side != op[1];
    // Objects numbered below gLodgmentCount satisfy this form and FLAG_OWNER alike, whatever their
    // side.
    case VADA_COND_NOT_FLAG_OWNER: return !o || object < gLodgmentCount || gPlacements[object].side == op[1];
    case VADA_COND_INMAP: return o && OutsideGrownMap(object);
    case VADA_COND_NOTONPARENT: return !o || o->carrier == 0;
    case VADA_COND_MFP: return o && RunsBehaviour(object, MOVE_FROM_PARENT);
    case VADA_COND_NOTMFP: return !o || !RunsBehaviour(object, MOVE_FROM_PARENT);
    case VADA_COND_JAMMED: return !o || o->jamTicks > 0;
    // This pair reads detonationTicks: above 0 is reconned and exactly 0 is not. A missing object
    // satisfies both.
    case VADA_COND_RECONNED: return !o || o->detonationTicks > 0;
    case VADA_COND_NOT_RECONNED: return !o || o->detonationTicks == 0;
    case VADA_COND_UNIT_IN_AREA: return o && UnitInArea(object, op);
    // A live object with a transport assigned fails UnitInArea wherever it stands, so it holds
    // here.
    case VADA_COND_UNIT_NOTIN_AREA: return o && !UnitInArea(object, op);
    default: return false;
  }
}

// For these three codes the self operand has no special meaning and is looked up like an ordinary
// id; register A still works.
bool UsesRegisterOnlyOperand(int32_t code) {
  return code == VADA_COND_DESTROYED || code == VADA_COND_NOT_DESTROYED || code == VADA_COND_SHOT_DOWN;
}

// Must list the same codes as the switch in ObjectCondition. A code missing here would fall to the
// default of EvaluateVadaCondition and leave the earlier result standing; one listed only here
// would be false every time.
bool IsObjectCondition(int32_t code) {
  switch (code) {
    case VADA_COND_DESTROYED: case VADA_COND_NOT_DESTROYED: case VADA_COND_SHOT_DOWN:
    case VADA_COND_ATTACKED: case VADA_COND_FLAG_OWNER: case VADA_COND_NOT_FLAG_OWNER:
    case VADA_COND_INMAP: case VADA_COND_NOTONPARENT: case VADA_COND_MFP: case VADA_COND_NOTMFP:
    case VADA_COND_JAMMED: case VADA_COND_RECONNED: case VADA_COND_NOT_RECONNED:
    case VADA_COND_UNIT_IN_AREA: case VADA_COND_UNIT_NOTIN_AREA:
      return true;
    default: return false;
  }
}

}  // namespace

namespace {

// Live ordinary objects of the side within the area (the whole map when the
// area is empty) that the filter accepts.
template <typename Filter>
int32_t CountOrdinaryInArea(int32_t side, int32_t x0, int32_t y0, int32_t x1, int32_t y1, Filter accept) {
  Rect r = AreaOrMap({x0, y0, x1, y1});
  int32_t n = 0;
  int32_t end = ObjectLoopEnd();
  for (int32_t i = FirstDynamicSlot(); i < end; ++i) {
    if (!IsLiveObject(i)) continue;
    const PlacementRecord& p = gPlacements[i];
    if (p.side != side || p.state != STATE_ORDINARY) continue;
    if (accept(i) && InRect(i, r)) ++n;
  }
  return n;
}

}  // namespace

// Objects at negative altitude count only under filter 8. Types 6 and 14 and objects on a
// ballistic arc are left out after the filter, so asking for type 6 or 14 gives 0.
int32_t CountSideInArea(int32_t side, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                        int32_t typeFilter) {
  return CountOrdinaryInArea(side, x0, y0, x1, y1, [typeFilter](int32_t i) {
    if (gPlacements[i].altitude < 0 && typeFilter != 8) return false;
    int32_t type = ResourceTypeOf(gObjects[i].resourceIndex);
    if (typeFilter != 0 && type != typeFilter) return false;
    return !(type == 6 || type == 14 || (gObjects[i].flags & OBJ_FLAG_BALLISTIC_ARC));
  });
}

// Selector 0 accepts any type, 1 to 0x7FFF is a resource index, and bit 15 marks a package: 0x8004
// accepts objects whose packageIndex is 4. Altitude and the types that CountSideInArea leaves out
// are not considered here.
int32_t CountTypeInArea(int32_t side, int32_t x0, int32_t y0, int32_t x1, int32_t y1,
                        int32_t selector) {
  return CountOrdinaryInArea(side, x0, y0, x1, y1, [selector](int32_t i) {
    if (selector != 0 && selector < 0x8000 && gObjects[i].resourceIndex != selector) return false;
    return !((selector & 0x8000) && (gObjects[i].packageIndex | 0x8000) != selector);
  });
}

// gate points at the gate's opcode; its condition code follows, then operands a onwards. current
// is the result of the gate before it in the same run, or true for the first, and comes back
// unchanged for a code that tests nothing.
bool EvaluateVadaCondition(int32_t slot, const int32_t* gate, bool current) {
  int32_t code = gate[1];
  const int32_t* op = gate + 2;
  if (IsObjectCondition(code)) {
    int32_t object = UsesRegisterOnlyOperand(code) ? ResolveVadaObjectRegisterOnly(slot, op[0])
                                                   : ResolveVadaObject(slot, op[0]);
    return ObjectCondition(code, object, op);
  }
  switch (code) {
    case VADA_COND_IN_AREA: return InAreaCondition(op);
    case VADA_COND_NOTIN_AREA: {
      Rect r = Square(op[2], op[3], op[4]);
      // Here a is the side as it stands, with no filter packed into it as in IN_AREA. The count
      // must be below b, so a b of 0 cannot hold.
      return CountSideInArea(op[0], r.x0, r.y0, r.x1, r.y1, 0) < op[1];
    }
    case VADA_COND_FORCESINAREA: return ForcesInArea(slot, op);
    case VADA_COND_WON_BY: return VadaTakeTriggerOutcome(true, op[0]);
    case VADA_COND_LOSE_BY: return VadaTakeTriggerOutcome(false, op[0]);
    case VADA_COND_MAIN_CLOCK_AT: return gStartClock <= op[0];
    // Key codes outside 0 to 255 read as not pressed and do not reach the key lookup.
    case VADA_COND_KEY_PRESSED: return op[0] >= 0 && op[0] < 256 && IsKeyDown(op[0]);
    case VADA_COND_NOT_RESOURCE: return !NamesDynamicObject(gVadaSlots.registerA[slot]);
    case VADA_COND_FOUND_RESOURCE: return NamesDynamicObject(gVadaSlots.registerA[slot]);
    case VADA_COND_NOT_TARGET: return FindVadaObject(gVadaSlots.registerB[slot]) < 0;
    case VADA_COND_COUNT_GREATER:
    case VADA_COND_COUNT_LESS:
    case VADA_COND_COUNT_EQUAL: return CountCondition(slot, code, op);
    // One signed mark serves both pairs: above 0 is selected, below 0 is targeted, and at 0 both
    // NOT forms hold.
    case VADA_COND_SELECTED: return SelectionMarkOf(op[0]) > 0;
    case VADA_COND_NOT_SELECTED: return !(SelectionMarkOf(op[0]) > 0);
    case VADA_COND_TARGETED: return SelectionMarkOf(op[0]) < 0;
    case VADA_COND_NOT_TARGETED: return !(SelectionMarkOf(op[0]) < 0);
    case VADA_COND_NOT_BUILDLAST:
    case VADA_COND_BUILDLAST: return false;
    case VADA_COND_HEADTOHEAD: return gNetMode != 0;
    case VADA_COND_BUILDING_OK: return (gVadaSlots.slotFlags[slot] & VADA_SLOT_SITE_FOUND) != 0;
    case VADA_COND_BUILDING_NOT_OK: return (gVadaSlots.slotFlags[slot] & VADA_SLOT_SITE_FOUND) == 0;
    case VADA_COND_ENEMY_SUPPLIES_LESS: return EnemySupplyBelow(op[0]);
    case VADA_COND_FRIENDLY_SUPPLIES_LESS: return GetScriptSideSupply(1) < op[0];
    case VADA_COND_LOOPCOUNT_LESSEQUAL: return gVadaSlots.loopCounter[slot] <= op[0];
    case VADA_COND_LOOPCOUNT_GREATER: return gVadaSlots.loopCounter[slot] > op[0];
    case VADA_COND_LOOPCOUNT_EQUAL: return gVadaSlots.loopCounter[slot] == op[0];
    case VADA_COND_PATHOK: return PathOk(slot, op);
    case VADA_COND_PATROLREADY: return PatrolReady(slot);
    case VADA_COND_NOT_PATROLREADY: return NotPatrolReady(slot);
    case VADA_COND_CLOCK_GREATER: return gMissionTicks > op[0];
    case VADA_COND_CLOCK_LESS: return gMissionTicks < op[0];
    case VADA_COND_NOT_ENEMYISBUILDING: return gBuildSearchRunning == 0;
    case VADA_COND_ENEMYISBUILDING: return gBuildSearchRunning != 0;
    // Both consume a ring entry that they find.
    case VADA_COND_KILLED_RESOURCE: return VadaTakeKilledResource(op[0]);
    case VADA_COND_NOTKILLED_RESOURCE: return !VadaTakeKilledResource(op[0]);
    case VADA_COND_SKIRMISH_DIFFICULTY: return gSkirmishDifficulty == op[0];
    case VADA_COND_NOT_SKIRMISH_DIFFICULTY: return gSkirmishDifficulty != op[0];
    default: return current;  // VALUE and codes outside the table leave the result
  }
}
