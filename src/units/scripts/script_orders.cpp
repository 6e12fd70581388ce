// The script commands that order single units: move, search and destroy,
// stop, return to base, clear, attack, protect, patrol, drop, supply, board a
// transport, reconnoitre, and the deployment points of producers.
#include <cmath>

#include "mission/scripts/vada_code.h"
#include "mission/scripts/vada_interpreter.h"
#include "mission/scripts/vada_slots.h"
#include "platform/angles.h"
#include "platform/random.h"
#include "units/behaviour_program.h"
#include "script_commands_internal.h"
#include "world/orders/issue_order.h"
#include "world/map/map_bounds.h"
#include "world/map/map_store.h"
#include "world/objects/object_grid.h"
#include "world/objects/objects.h"
#include "world/orders/order_codes.h"
#include "world/orders/order_lists.h"
#include "world/paths/pass_grid.h"
#include "world/paths/path_search.h"
#include "world/objects/resource_record.h"
#include "world/unit_services.h"

namespace {

// Carries out script instructions that give orders to one object at a time. RunScriptOrderCommand
// picks a handler by operand 0; the handler usually resolves operand 1 to an object index, works
// out a point or target, and passes both to IssueScriptOrder. Stop and return to base call
// IssueOrder themselves and so must set and clear gQueueNextOrder around the call. The queueOrders
// switch lasts per script slot until another VADA_MULTICOMMANDS changes it. The result is the next
// program counter, except that Reconnoitre may answer the current one to run again.
constexpr int32_t MOVE_MODE_STAY = 2;      // the point becomes the unit's own position
constexpr int32_t MOVE_MODE_TELEPORT = 4;  // the unit is put down at a free spot at once
constexpr int32_t TARGET_REGISTER_B = -1;
constexpr int32_t TARGET_SELF = -2;
constexpr int32_t TARGET_AIR_CONTACT = -4;
constexpr int32_t TRANSPORT_DRIVEN = -5;
constexpr int32_t RECON_RANDOM_WAYPOINT = -3;
constexpr int32_t RECON_RANDOM_POINT = -4;
constexpr int32_t RECON_TRIES = 60;
constexpr int32_t RECON_LAST_TRIES = 58;  // from here a random point is taken and no path is tested
constexpr int32_t RECON_EDGE = 480;
// World units per pass grid cell. Positions are divided by it as integers, so x = 100 falls in
// cell 3.
constexpr int32_t PASS_CELL_UNITS = 32;
constexpr int32_t LOW_ALTITUDE = 10;

int32_t MapWidthUnits() { return static_cast<int32_t>(gMapWidth * MAP_CELL_UNITS); }
int32_t MapHeightUnits() { return static_cast<int32_t>(gMapHeight * MAP_CELL_UNITS); }

// Reconnoitre uses this to spare such units the straight-line test on the pass grid.
bool IsAircraftHome(int32_t unit) { return gObjects[unit].homeBehaviour == 1 || gObjects[unit].homeBehaviour == 2; }

// The point of a move: just below register B's footprint when `boxed` and
// register B names an object, else the operands.
void OrderPoint(const ScriptCommand* c, bool boxed, int32_t* x, int32_t* y) {
  *x = c->Op(2);
  *y = c->Op(3);
  int32_t b = ScriptRegisterB(c->slot);
  if (!boxed || b < 0) return;
  *x = static_cast<int32_t>(gObjects[b].bounds[0]);
  *y = static_cast<int32_t>(gObjects[b].bounds[3]) + 4;
}

// Operand 4 does two jobs: a negative value asks OrderPoint for the spot below register B's
// object, while 2 and 4 choose the modes tested below. Other values give a plain move to the
// point.
void MoveUnit(const ScriptCommand* c) {
  int32_t unit = ResolveVadaObject(c->slot, c->Op(1));
  if (unit < 0) return;
  int32_t mode = c->Op(4);
  int32_t x, y;
  OrderPoint(c, mode < 0, &x, &y);
  ObjectRecord& o = gObjects[unit];
  // This comes before the mode is looked at, so a supply unit's home becomes the scripted point
  // even when mode 2 then replaces x and y with the unit's own position.
  if (o.primaryCommand == ROLE_SUPPLY) {
    o.homeX = x;
    o.homeY = y;
  }
  if (mode == MOVE_MODE_STAY) {
    x = ObjectX(unit);
    y = ObjectY(unit);
  } else if (mode == MOVE_MODE_TELEPORT) {
    // The requested point goes in by value and the free spot comes back in the same x and y, so
    // the placement and the order below both use the spot found.
    FindFreeSpotNear(x, y, unit, &x, &y);
    gPlacements[unit].x = static_cast<float>(x);
    gPlacements[unit].y = static_cast<float>(y);
    // The new position must be stored first, then the bounds renewed, then the grid. In another
    // order, lookups could still work with the place the unit has left.
    ComputeObjectBounds(unit);
    RebuildObjectGrid();
  }
  IssueScriptOrder(c->slot, unit, x, y, 0, ORDER_MOVE);
}

// Operand 2 is both the x coordinate and the switch to register B's object, so no separate mode
// operand is read here. The order issued is a plain ORDER_MOVE.
void SearchAndDestroy(const ScriptCommand* c) {
  int32_t x, y;
  OrderPoint(c, c->Op(2) < 0, &x, &y);
  int32_t unit = ResolveVadaObject(c->slot, c->Op(1));
  if (IsUsableScriptUnit(unit)) IssueScriptOrder(c->slot, unit, x, y, 0, ORDER_MOVE);
}

void StopUnit(const ScriptCommand* c) {
  int32_t unit = ResolveVadaObject(c->slot, c->Op(1));
  if (unit < 0) return;
  // No removal: the stop goes through the queue switch alone.
  gQueueNextOrder = gVadaSlots.queueOrders[c->slot] != 0;
  // The stop is a move to a point 5 units away on both axes: a unit at (1000, 2000) is sent to
  // (1005, 2005).
  IssueOrder(unit, ObjectX(unit) + 5, ObjectY(unit) + 5, 0, ORDER_MOVE);
  // The switch is global and must not stay set, or a later order for another unit would be queued
  // too.
  gQueueNextOrder = 0;
}

void ReturnToBase(const ScriptCommand* c) {
  int32_t unit = ResolveVadaObject(c->slot, c->Op(1));
  if (!IsUsableScriptUnit(unit)) return;
  gQueueNextOrder = gVadaSlots.queueOrders[c->slot] != 0;
  // Only an order that takes effect at once clears the unit's place in the order lists and sets
  // its old base. A queued return leaves the present orders alone.
  if (gQueueNextOrder == 0) {
    RemoveFromOrderLists(unit);
    SetOldBase(unit);
  }
  // The destination fields are read after the SetOldBase call above, so the order goes to whatever
  // they hold at that moment.
  IssueOrder(unit, gObjects[unit].destinationX, gObjects[unit].destinationY, 0, ORDER_RETURN_TO_BASE);
  gQueueNextOrder = 0;
}

// This uses the register-only resolver, unlike the other handlers, and asks only for an index of 0
// or more, not for a usable unit. No new order follows.
void ClearMission(const ScriptCommand* c) {
  int32_t unit = ResolveVadaObjectRegisterOnly(c->slot, c->Op(1));
  if (unit >= 0) RemoveFromOrderLists(unit);
}

void RandomSearchAndDestroy(const ScriptCommand* c) {
  int32_t unit = ResolveVadaObject(c->slot, c->Op(1));
  if (!IsUsableScriptUnit(unit)) return;
  // The distance is one of eight values from 500 to 4000 in steps of 500, and the angle one of
  // eight from 0 to 3584 in steps of 512.
  int32_t distance = (Random() % 8 + 1) * 500;
  SetCurrentAngle((Random() % 8) * 512);
  // The angle must have been set before this line, because the cosine and sine read the shared
  // gCurrentAngleRadians.
  int32_t dx = static_cast<int32_t>(std::cos(gCurrentAngleRadians) * static_cast<float>(distance));
  int32_t dy = static_cast<int32_t>(std::sin(gCurrentAngleRadians) * static_cast<float>(distance));
  int32_t x = ObjectX(unit), y = ObjectY(unit);
  // An offset that would leave the map turns back into it.
  if (x + dx < 0 || x + dx > MapWidthUnits()) dx = -dx;
  // Each axis is turned on its own. With y = 1000 and dy = -3000 the sum is -2000, so dy becomes
  // 3000 and the order goes to y = 4000, while dx may stay as it was.
  if (y + dy < 0 || y + dy > MapHeightUnits()) dy = -dy;
  IssueScriptOrder(c->slot, unit, x + dx, y + dy, 0, ORDER_BUILD);
}

// A target operand: -1 register B, -2 the running object (when allowed), -4
// the running object's nearest air contact (when allowed), else an id.
int32_t ResolveTarget(const ScriptCommand* c, int32_t operand, bool self, bool airContact) {
  // Register B may itself name no object; the negative result is passed on, and callers must test
  // it before using it as an index.
  if (operand == TARGET_REGISTER_B) return ScriptRegisterB(c->slot);
  if (operand == TARGET_SELF && self) return c->object;
  if (operand == TARGET_AIR_CONTACT && airContact) {
    // An object index kept by the radar scan; it may be stale or damaged.
    int32_t t = gObjects[c->object].nearestAirContact;
    // The range test comes first so that IsLiveObject is asked only about indexes within the
    // table. Index 0 counts as no contact.
    return t >= 1 && t < OBJECT_SLOTS && IsLiveObject(t) ? t : -1;
  }
  // A special operand that the caller did not allow also ends here and is looked up as an ordinary
  // id.
  return FindVadaObject(operand);
}

void AttackUnit(const ScriptCommand* c) {
  int32_t unit = ResolveVadaObject(c->slot, c->Op(1));
  int32_t target = ResolveTarget(c, c->Op(2), true, true);
  if (!IsUsableScriptUnit(unit) || target < 0) return;
  // A target outside the map gets no order, and the unit keeps what it was doing. The test above
  // must come first, since ObjectX needs a valid index.
  if (!IsPointInsideMap(ObjectX(target), ObjectY(target))) return;
  IssueScriptOrder(c->slot, unit, ObjectX(target), ObjectY(target), target, ORDER_ATTACK);
}

// The flag is the only difference between the two commands served here: VADA_PRTCTUNIT accepts -2
// for the running object, VADA_PCKUNIT does not.
void ProtectUnit(const ScriptCommand* c, bool self) {
  int32_t unit = ResolveVadaObject(c->slot, c->Op(1));
  int32_t target = ResolveTarget(c, c->Op(2), self, false);
  if (!IsUsableScriptUnit(unit) || target < 0) return;
  IssueScriptOrder(c->slot, unit, ObjectX(target), ObjectY(target), target, ORDER_PROTECT);
}

// For orders that need neither point nor target; all three are passed as 0.
void SimpleOrder(const ScriptCommand* c, int32_t order) {
  int32_t unit = ResolveVadaObject(c->slot, c->Op(1));
  if (IsUsableScriptUnit(unit)) IssueScriptOrder(c->slot, unit, 0, 0, 0, order);
}

void DropUnit(const ScriptCommand* c) {
  int32_t unit = ResolveVadaObject(c->slot, c->Op(1));
  if (!IsUsableScriptUnit(unit)) return;
  int32_t x = c->Op(2), y = c->Op(3);
  int32_t b = ScriptRegisterB(c->slot);
  // An x of -1 replaces both coordinates with register B's position, so operand 3 then has no
  // effect.
  if (x == -1 && b >= 0) {
    x = ObjectX(b);
    y = ObjectY(b);
  }
  IssueScriptOrder(c->slot, unit, x, y, 0, ORDER_BUILD);
}

void SupplyUnit(const ScriptCommand* c) {
  int32_t unit = ResolveVadaObject(c->slot, c->Op(1));
  if (!IsUsableScriptUnit(unit)) return;
  int32_t x = c->Op(2);
  // A first operand of 0 or more is an x coordinate and gives an order to a point without a
  // target. Negative operands name an object instead.
  if (x >= 0) {
    IssueScriptOrder(c->slot, unit, x, c->Op(3), 0, ORDER_SUPPLY_ROLE);
    return;
  }
  // Only -1 and -2 name an object here. Other negative values leave -1, and no order is issued.
  int32_t it = x == TARGET_REGISTER_B ? ScriptRegisterB(c->slot) : x == TARGET_SELF ? c->object : -1;
  if (it >= 0) IssueScriptOrder(c->slot, unit, ObjectX(it), ObjectY(it), it, ORDER_SUPPLY_ROLE);
}

void LoadUnit(const ScriptCommand* c) {
  int32_t unit = ResolveVadaObject(c->slot, c->Op(1));
  int32_t operand = c->Op(2);
  int32_t transport = operand == TRANSPORT_DRIVEN ? ScriptRegisterB(c->slot) : ResolveTarget(c, operand, true, false);
  if (!IsUsableScriptUnit(unit) || transport < 0) return;
  IssueScriptOrder(c->slot, unit, ObjectX(transport), ObjectY(transport), transport, ORDER_MOVE);
  // With -5 both sides move: the unit gets the transport as its target, while the transport is
  // sent to the point where the unit stands now, without a target.
  if (operand == TRANSPORT_DRIVEN) IssueScriptOrder(c->slot, transport, ObjectX(unit), ObjectY(unit), 0, ORDER_MOVE);
}

int32_t RandomMapCoordinate(int32_t extent) {
  // A map of three cells or fewer leaves no room inside the edges: the
  // modulus is kept at 1 or more instead of dividing by zero.
  int32_t room = extent - 2 * RECON_EDGE;
  // For an extent of 4000 the room is 3040, so a draw of 5000 leaves 1960 and gives 2440. With no
  // room the remainder is 0 and the result is 480.
  return RECON_EDGE + Random() % (room < 1 ? 1 : room);
}

// A random waypoint for the unit's kind of ground; false when none is found.
bool PickReconWaypoint(int32_t unit, int32_t* x, int32_t* y) {
  int32_t r = gObjects[unit].resourceIndex;
  int32_t type = r >= 0 && r < gResourceCount ? gResources[r].type : -1;
  // Land units try waypoint kind 0 first and kind 1 only when that yields none.
  if (type == RESOURCE_LAND) return PickRandomWaypoint(0, x, y) >= 0 || PickRandomWaypoint(1, x, y) >= 0;
  if (type == RESOURCE_SEA) return PickRandomWaypoint(2, x, y) >= 0;
  if (type == RESOURCE_AIR) return PickRandomWaypoint(-1, x, y) >= 0;
  return false;
}

// RCNUNIT obj target tries: the third operand counts the attempts in the code.
int32_t Reconnoitre(ScriptCommand* c) {
  int32_t next = c->pc + VadaInstructionWords(VADA_RCNUNIT);
  // This is a reference into the script's own code, so the count survives between ticks and must
  // be set back to 0 before the instruction is used afresh.
  int32_t& tries = c->code[c->pc + 3];
  ++tries;
  // The sixtieth count gives up without an order and lets the script go on, so the instruction
  // cannot hold it forever.
  if (tries >= RECON_TRIES) {
    tries = 0;
    return next;
  }
  int32_t unit = ResolveVadaObject(c->slot, c->Op(1));
  if (!IsUsableScriptUnit(unit)) {
    tries = 0;
    return next;
  }
  int32_t operand = c->Op(2);
  int32_t target = -1;
  int32_t x = -1, y = -1;
  // From try 58 a random waypoint request turns into a random point, which cannot fail, so the
  // unit still gets an order.
  if (operand == RECON_RANDOM_POINT || (operand == RECON_RANDOM_WAYPOINT && tries >= RECON_LAST_TRIES)) {
    x = RandomMapCoordinate(MapWidthUnits());
    y = RandomMapCoordinate(MapHeightUnits());
  } else if (operand == RECON_RANDOM_WAYPOINT) {
    if (!PickReconWaypoint(unit, &x, &y)) return c->pc;  // try again next tick
  } else {
    target = operand == TARGET_REGISTER_B ? ScriptRegisterB(c->slot) : FindVadaObject(operand);
    if (target < 0) return next;  // the tries are kept
    x = ObjectX(target);
    y = ObjectY(target);
  }
  // Only low units that are not aircraft need a clear line, and only before try 58. After that the
  // order is issued even if the line is blocked.
  if (!IsAircraftHome(unit) && gPlacements[unit].altitude < LOW_ALTITUDE && tries < RECON_LAST_TRIES &&
      WalkPassGridLine(ObjectX(unit) / PASS_CELL_UNITS, ObjectY(unit) / PASS_CELL_UNITS, x / PASS_CELL_UNITS,
                       y / PASS_CELL_UNITS) != 0)
    return c->pc;  // no straight way there yet
  tries = 0;
  // A target is reconnoitred with ORDER_RECON; a bare point is just a move.
  if (target >= 0) IssueScriptOrder(c->slot, unit, x, y, target, ORDER_RECON);
  else if (x != -1 && y != -1) IssueScriptOrder(c->slot, unit, x, y, 0, ORDER_MOVE);
  return next;
}

void MoveDeployment(const ScriptCommand* c, bool start) {
  int32_t unit = ResolveVadaObject(c->slot, c->Op(1));
  if (unit < 0) return;
  int32_t x, y;
  // Operand 4 below 0 selects register B's object for the point. The same operand is stored as the
  // landing heading when the deployment point itself is set.
  OrderPoint(c, c->Op(4) < 0, &x, &y);
  ObjectRecord& o = gObjects[unit];
  if (start) {
    // The start point is stored as the map point itself; nothing is subtracted to make it relative
    // to rallyX and rallyY.
    o.rallyOffsetX = x;
    o.rallyOffsetY = y;
  } else {
    o.rallyX = x;
    o.rallyY = y;
    o.landingHeading = c->Op(4);
  }
}

}  // namespace

int32_t RunScriptOrderCommand(ScriptCommand* c) {
  int32_t op = c->Op(0);
  switch (op) {
    case VADA_MULTICOMMANDS: gVadaSlots.queueOrders[c->slot] = c->Op(1); break;
    case VADA_MOVE_UNIT: MoveUnit(c); break;
    case VADA_SAD_UNIT: SearchAndDestroy(c); break;
    case VADA_STOP_UNIT: StopUnit(c); break;
    case VADA_RETURN_TO_BASE: ReturnToBase(c); break;
    case VADA_CLEAR_VECHICLE_MISSION: ClearMission(c); break;
    case VADA_RANDOM_SAD: RandomSearchAndDestroy(c); break;
    case VADA_ATKUNIT: AttackUnit(c); break;
    case VADA_PCKUNIT: ProtectUnit(c, false); break;
    case VADA_PRTCTUNIT: ProtectUnit(c, true); break;
    case VADA_PTRLUNIT: SimpleOrder(c, ORDER_PATROL); break;
    case VADA_DRPUNIT: DropUnit(c); break;
    case VADA_SPLYUNIT: SupplyUnit(c); break;
    case VADA_QTSPLYUNIT: SimpleOrder(c, ORDER_SUPPLY_ROLE); break;
    case VADA_LOADUNIT: LoadUnit(c); break;
    // Returned directly because Reconnoitre decides for itself whether the script advances or
    // repeats the instruction.
    case VADA_RCNUNIT: return Reconnoitre(c);
    case VADA_MOVEDEPLOYMENT: MoveDeployment(c, false); break;
    case VADA_MOVEDEPLOYSTART: MoveDeployment(c, true); break;
    // One value shared by all scripts, not one per slot, so the last script to set it wins.
    case VADA_SHORESIDE: gShoreLandingHeading = c->Op(1); break;
    default: break;
  }
  return c->pc + VadaInstructionWords(op);
}
