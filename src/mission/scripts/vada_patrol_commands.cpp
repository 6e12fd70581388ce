// The scripts' patrol routes: MAKE_PATROL_PATH gathers up to 16 points in the
// slot's path, ADD_UNIT_TO_PATROL turns them into a stored route
// (world/paths/waypoint_lists.h) and orders a unit onto it.
#include <cstring>

#include "script_unit_commands.h"
#include "vada_code.h"
#include "vada_interpreter.h"
#include "vada_run_internal.h"
#include "vada_slots.h"
#include "world/orders/issue_order.h"
#include "world/objects/objects.h"
#include "world/orders/order_codes.h"
#include "world/paths/waypoint_lists.h"

namespace {

constexpr int32_t PATROL_RELATIVE = 1;  // points around the unit's position
constexpr int32_t PATROL_ABSOLUTE = 2;
constexpr int32_t PATROL_SHORE = -1;    // a shore point around an object
constexpr int32_t PATROL_FAILED = 4;

int32_t Operand(const VadaStep* s, int32_t i) { return s->code[s->pc + i]; }

void MakePatrolPath(const VadaStep* s) {
  int32_t* path = gVadaSlots.patrolPath[s->slot];
  if (path[VADA_PATROL_STARTED] == 0) {
    std::memset(path, 0, sizeof(int32_t) * VADA_PATROL_WORDS);
    path[VADA_PATROL_STARTED] = 1;
  }
  int32_t kind = Operand(s, 1);
  path[VADA_PATROL_KIND] = kind;
  int32_t x = Operand(s, 2), y = Operand(s, 3);
  if (kind == PATROL_SHORE) {
    // A shore point at radius c around the object b (-1 register B).
    path[VADA_PATROL_KIND] = PATROL_ABSOLUTE;
    int32_t b = x == -1 ? FindVadaObject(gVadaSlots.registerB[s->slot]) : FindVadaObject(x);
    int32_t ox = 0, oy = 0;
    if (b < 0 || !FindShoreSpot(b, y, static_cast<int32_t>(gPlacements[b].x), static_cast<int32_t>(gPlacements[b].y),
                                &ox, &oy)) {
      path[VADA_PATROL_KIND] = PATROL_FAILED;
      return;
    }
    x = ox;
    y = oy;
  }
  int32_t n = path[VADA_PATROL_COUNT];
  if (n < 0 || n >= 2 * VADA_PATROL_POINTS) n = 0;  // the count comes from save games
  path[n] = x;
  path[n + 1] = y;
  n += 2;
  path[VADA_PATROL_COUNT] = n >= 2 * VADA_PATROL_POINTS ? 0 : n;
}

void AddUnitToPatrol(const VadaStep* s) {
  int32_t* path = gVadaSlots.patrolPath[s->slot];
  path[VADA_PATROL_STARTED] = 0;
  int32_t unit = ResolveVadaObject(s->slot, Operand(s, 1));
  int32_t kind = path[VADA_PATROL_KIND];
  if (unit < 0 || !IsLiveObject(unit) || kind == PATROL_FAILED) return;
  int32_t route[WAYPOINT_LIST_WORDS] = {};
  int32_t ox = 0, oy = 0;
  if (kind == PATROL_RELATIVE) {
    ox = static_cast<int32_t>(gPlacements[unit].x);
    oy = static_cast<int32_t>(gPlacements[unit].y);
  }
  if (kind == PATROL_RELATIVE || kind == PATROL_ABSOLUTE) {
    for (int32_t p = 0; p < VADA_PATROL_POINTS; ++p) {
      route[2 * p] = path[2 * p] + ox;
      route[2 * p + 1] = path[2 * p + 1] + oy;
    }
  }
  if (gVadaSlots.queueOrders[s->slot] == 0) {
    IssueOrder(unit, InternWaypointList(route), 0, 0, ORDER_PATROL);
  } else {
    IssueOrder(unit, route[0], route[1], 0, ORDER_MOVE);
  }
}

}  // namespace

bool IsVadaPatrolOpcode(int32_t op) { return op == VADA_MAKE_PATROL_PATH || op == VADA_ADD_UNIT_TO_PATROL; }

int32_t RunVadaPatrolCommand(VadaStep* step) {
  int32_t op = step->code[step->pc];
  if (step->gate) {
    if (op == VADA_MAKE_PATROL_PATH) MakePatrolPath(step);
    else AddUnitToPatrol(step);
  }
  return step->pc + VadaInstructionWords(op);
}
