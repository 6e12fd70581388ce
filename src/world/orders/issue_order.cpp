/*
 * Takes every order for a unit through one gate, IssueOrder, which refuses it, queues it, sends it
 * to the network or writes it as an order list. The order of the tests matters: queueing and
 * sending come before the unit's target is changed, so a postponed order leaves the current one
 * running. What passes is adjusted by OrderChecks and then written directly or through the unit's
 * transport. The wrappers at the end set a global flag around the call, or replace or refuse the
 * order first.
 */
#include "issue_order.h"

#include <cstring>

#include "world/unit_services.h"
#include "world/alerts.h"
#include "world/build_entries.h"
#include "world/combat.h"
#include "world/air_parks.h"
#include "world/objects/resource_record.h"
#include "world/mission_services.h"
#include "net/net_services.h"
#include "net/unit_state_batch.h"
#include "platform/input.h"
#include "platform/text/messages.h"
#include "order_interface.h"
#include "world/behaviour_table.h"
#include "issue_order_internal.h"
#include "world/map/map_bounds.h"
#include "world/objects/objects.h"
#include "order_codes.h"
#include "order_lists.h"
#include "queued_commands.h"
#include "world/unit_motion.h"
#include "world/unit_queries.h"
#include "world/world_tick.h"

uint32_t gQueueNextOrder;
uint32_t gIssueNoQueue;
// Any nonzero value keeps the order off the network; 2 also lets neutral units and projectiles
// take orders.
uint32_t gIssueLocal;
uint32_t gIssuingQueued;
uint32_t gKeepQueuedCommands;
// Cleared at the start of each IssueOrder and set again only by a build order that names an
// object.
int32_t gBuildSiteObject;
int32_t gLastOrderList = ORDER_LISTS;

namespace {

constexpr int32_t TAKEABLE_LISTS = 126;

// An order a client's world gives itself (a behaviour's, a script's, a
// catch-up step's) to a unit of no player stays on this machine: the
// server owns the unit, its world gives the same order and its states reach
// every client. Sent, it would reach the others late and put the unit back
// where it stood on this machine then.
bool IsServersOwnOrder(int32_t u) {
  return gNetMode == 2 && (gWorldActing != 0 || gApplyingStateBatch != 0) && IsOwnerlessUnit(u);
}

bool RunsMoveFromParent(int32_t obj) { return RunsBehaviour(obj, MOVE_FROM_PARENT); }

// A unit (or its carrier) still leaving its parent finishes that move first;
// the order waits in the queue.
void FinishLeavingParent(int32_t u) {
  int32_t c = SlotFromIndexPlusOne(gObjects[u].carrier);
  int32_t mover = RunsMoveFromParent(u) ? u : (IsValidSlot(c) && RunsMoveFromParent(c) ? c : -1);
  if (mover < 0) return;
  // The destination becomes the mover's present position before its handler runs, so the move ends
  // where it stands.
  gObjects[mover].destinationX = static_cast<int32_t>(gPlacements[mover].x);
  gObjects[mover].destinationY = static_cast<int32_t>(gPlacements[mover].y);
  RunBehaviourHandler(HandlerIdOf(MOVE_FROM_PARENT), mover);
  gQueueNextOrder = 1;
}

bool DropsRepeatedAttack(int32_t u, int32_t target, int32_t order) {
  // Compares with the target the unit already holds, so it must run before IssueOrder stores the
  // new one.
  if (order != ORDER_ATTACK || gPlacements[u].side != SIDE_LOCAL || gObjects[u].target != target) return false;
  const ObjectRecord& o = gObjects[u];
  bool attacking = o.behaviourHandler == HANDLER_ADVANCE_PROGRAM || RunsBehaviour(u, PLANE_VEER_LEFT) ||
                   RunsBehaviour(u, PLANE_VEER_RIGHT) || RunsBehaviour(u, MOVE_TO_TARGET) ||
                   RunsBehaviour(u, FIRE_ORDINANCE) || RunsBehaviour(u, CONTINUE_MOTION);
  // A repeat gets through only when the unit has stopped attacking but still can attack the
  // target.
  return attacking || !CanAttackTarget(u, target);
}

void PrepareAircraft(int32_t u) {
  ObjectRecord& o = gObjects[u];
  if (gPlacements[u].altitude <= 0 || o.carrier != 0) return;
  // Released before the launch test, so an aircraft already in normal flight gives up its runway
  // slots too.
  ReleaseRunwaySlots(u, 0);
  if (!IsAircraftLaunching(u)) return;
  o.scale = 1.0f;
  o.controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
  if (gPlacements[u].altitude != o.cruiseAltitude) AdjustFlightAltitude(u);
}

void MarkerSet(uint32_t bits) {
  if (uint32_t* f = CurrentMarkerFlags()) *f |= bits;
}
void MarkerClear(uint32_t bits) {
  if (uint32_t* f = CurrentMarkerFlags()) *f &= ~bits;
}

// 0 go on, 1 return 0 (the order is refused or fully handled here).
int32_t OrderChecks(int32_t u, int32_t x, int32_t y, int32_t* target, int32_t* order) {
  ObjectRecord& o = gObjects[u];
  // Comes first so that a recon turned into an attack also passes the attack tests below.
  if (*order == ORDER_RECON && *target > 0 && HasSpotterPartner(u)) *order = ORDER_ATTACK;
  if (*order == ORDER_ATTACK) {
    // Slot 0 means no target, and IssueOrder has already turned out-of-range targets into 0, so an
    // attack on a bad slot ends here.
    if (*target == 0) return 1;
    int32_t link = o.linkCount > 0 ? o.links[0] : -1;
    if (IsValidSlot(link) && RunsBehaviour(link, COAST_TO_STOP)) return 1;
  }
  // Handled completely here: the chosen entry's cost and resource go into the unit and no list is
  // written, which is why IssueOrder lets this order pass without a free list.
  if (*order == ORDER_CHOOSE_PRODUCTION) {
    RemoveUnitFromOrderLists(u);
    int32_t resource = 0, cost = 0;
    if (GetBuildEntry(BuildListEntry(u), &resource, &cost)) {
      o.weaponCost = cost;
      o.weaponType = resource;
    }
    if (*target > 0) StepSupplyCounter(*target, 0);
    MarkerSet(MARKER_BUILD_ACCEPTED);
    MarkerClear(MARKER_PENDING);
    return 1;
  }
  if (*order == ORDER_BUILD && o.primaryCommand == ROLE_BUILD) {
    if (*target == 0) {
      // Outside a network game only the local side's sites are tested; in one, every side's are.
      if ((gNetMode != 0 || gPlacements[u].side == SIDE_LOCAL) && BuildSiteBlocked(u, x, y)) {
        RemoveUnitFromOrderLists(u);
        // Replaces the build with a move to where the unit stands. The nested call cannot come
        // back to this branch, since its order is a move.
        IssueOrder(u, static_cast<int32_t>(gPlacements[u].x), static_cast<int32_t>(gPlacements[u].y), 0,
                   ORDER_MOVE);
        if (gPlacements[u].side == SIDE_LOCAL) PostAlert(LookUpMessage("Couldn't Build\nin that Location.", 0));
        MarkerClear(MARKER_PENDING);
        return 1;
      }
    } else {
      // The site object travels in gBuildSiteObject and the order itself goes on with target 0;
      // o.target was set by IssueOrder before this and is not changed here.
      gBuildSiteObject = *target;
      MarkerSet(MARKER_BUILD_ACCEPTED);
      *target = 0;
    }
  }
  if ((*order == ORDER_ATTACK || *order == ORDER_BUILD) && o.primaryCommand != ROLE_BUILD) CountOrderIssued(u);
  return 0;
}

bool ShiftQueues(int32_t order) {
  if (gIssueNoQueue || gNetSuppressSend || gIssuingQueued) return false;
  // Shift does not queue patrol or protect orders, but gQueueNextOrder queues any order.
  return (IsKeyDown(VK_SHIFT) && order != ORDER_PATROL && order != ORDER_PROTECT) || gQueueNextOrder;
}

}  // namespace

bool HasTakeableOrderList() { return FindFreeOrderList() < TAKEABLE_LISTS; }

int32_t BuildListEntry(int32_t u) {
  return BuildListEntryNumber(gResources[gObjects[u].resourceIndex].buildingList, gObjects[u].buildMenuItem);
}

bool BuildSiteBlocked(int32_t u, int32_t x, int32_t y) {
  int32_t resource = 0, cost = 0;
  int32_t widen = 0;
  if (GetBuildEntry(BuildListEntry(u), &resource, &cost) && resource > 0 && resource < gResourceCount) {
    // The clearance is the visual range of the building to be placed, not of the builder; without
    // a valid entry it stays 0 and only the bare point is tested.
    widen = gResources[resource].visualRange;
  }
  return IsPointOverObject(x, y, widen, u) != 0;
}

void InstallOrderList(const OrderSteps& list, int32_t list_index) {
  // Copies the whole list and restarts it at step 0 with no wait. The index is not checked, so the
  // caller must pass a valid one.
  gOrderLists[list_index] = list;
  gOrderListStep[list_index] = 0;
  gOrderListWait[list_index] = 0;
  gLastOrderList = list_index;
}

int32_t IsCarrierOccupied(int32_t obj) {
  const ObjectRecord& o = gObjects[obj];
  int32_t t = SlotFromIndexPlusOne(o.assignedTransport);
  if (IsValidSlot(t) && gObjects[t].transportState != 0) return 1;
  int32_t c = SlotFromIndexPlusOne(o.carrier);
  return IsValidSlot(c) && gObjects[c].primaryCommand == ROLE_PICKUP ? 1 : 0;
}

// A result of 0 covers orders refused, queued, sent or fully handled by OrderChecks; otherwise the
// result is that of the function that wrote the order.
int32_t IssueOrder(int32_t u, int32_t x, int32_t y, int32_t target, int32_t order) {
  if (!IsValidSlot(u) || !IsLiveObject(u)) return 0;
  ObjectRecord& o = gObjects[u];
  const PlacementRecord& p = gPlacements[u];
  if (p.side == SIDE_LOCAL) gIdleTauntCounter = 0;
  gBuildSiteObject = 0;
  FinishLeavingParent(u);
  if ((p.side == SIDE_NEUTRAL || p.state == STATE_PROJECTILE) && gIssueLocal != 2) {
    RemoveUnitFromOrderLists(u);
    return 0;
  }
  if (order == ORDER_RETURN_TO_BASE) {
    // Replaced before queueing and sending, so both carry the home point instead of the caller's
    // coordinates.
    x = o.homeX;
    y = o.homeY;
  }
  // This test ignores gIssueNoQueue: even an order meant for now waits while the unit is busy or
  // still leaving its parent.
  if (o.busy != 0 || RunsMoveFromParent(u)) {
    QueueCommand(u, order, x, y, target);
    gQueueNextOrder = 0;
    return 0;
  }
  if (ShiftQueues(order)) {
    // Supply vehicles do not keep a queue: their queued orders are dropped.
    if (o.primaryCommand != ROLE_SUPPLY) QueueCommand(u, order, x, y, target);
    gQueueNextOrder = 0;
    gLastOrderQueued = 1;
    return 0;
  }
  if ((gNetMode != 0 || IsSkirmishGame()) && DropsRepeatedAttack(u, target, order)) return 0;
  if (gNetMode != 0) {
    if (order == ORDER_MOVE && o.maxSpeed <= 0.0f) return 0;
    // Sending ends the call with the unit's target and list untouched. Group orders, local orders
    // and production choices go on to be applied here.
    if (!gNetSuppressSend && !gGroupOrderActive && !gIssueLocal && order != ORDER_CHOOSE_PRODUCTION &&
        !IsServersOwnOrder(u)) {
      SendUnitOrderMessage(u, x, y, target, order);
      gLastOrderQueued = 0;
      return 0;
    }
  }
  // No free list: refuse before the unit is touched, so it keeps its current
  // order and its queue (an order that needs no list still goes on).
  if (!gOrderPlanRecording && order != ORDER_CHOOSE_PRODUCTION && !HasTakeableOrderList()) return 0;
  if (gSpeakOnNextOrder && p.side == SIDE_LOCAL && !gIssuingQueued) {
    gSpeakOnNextOrder = 0;
    PlayUnitSpeech(u, order == ORDER_ATTACK ? 2 : 1);
  }
  PrepareAircraft(u);
  if (target < 0 || target >= gObjectCount) target = 0;
  // Kept because the next line overwrites it and the repeated-attack test below needs the old
  // value.
  int32_t previousTarget = o.target;
  o.target = target;
  if (OrderChecks(u, x, y, &target, &order)) return 0;
  bool sameAttack = order == ORDER_ATTACK && previousTarget == target;
  // A running animation is cut off by a new order, except when the same target is attacked again:
  // a timer of 12 becomes -1 for a move but stays 12 for that repeat.
  if (o.animationTimer > 0 && !sameAttack) o.animationTimer = -1;
  if (IsCarrierOccupied(u)) return IssueOrderViaTransport(u, x, y, target, order);
  return WriteOneStepOrder(u, x, y, target, order);
}

int32_t IssueOrderNow(int32_t obj, int32_t x, int32_t y, int32_t target, int32_t order) {
  // Saved and restored rather than cleared, so a call made inside another one leaves the outer
  // setting in force.
  uint32_t saved = gIssueNoQueue;
  gIssueNoQueue = 1;
  int32_t r = IssueOrder(obj, x, y, target, order);
  gIssueNoQueue = saved;
  return r;
}

int32_t IssueOrderLocal(int32_t obj, int32_t x, int32_t y, int32_t target, int32_t order) {
  uint32_t saved = gIssueLocal;
  gIssueLocal = 2;
  int32_t r = IssueOrder(obj, x, y, target, order);
  gIssueLocal = saved;
  return r;
}

int32_t IssueOrderNoBuild(int32_t obj, int32_t x, int32_t y, int32_t target, int32_t order) {
  if (order == ORDER_BUILD && IsValidSlot(obj) && gObjects[obj].primaryCommand == ROLE_BUILD) {
    // A builder's build order becomes a patrol at point 0,0 that keeps the target; other units'
    // build orders pass unchanged.
    return IssueOrder(obj, 0, 0, target, ORDER_PATROL);
  }
  return IssueOrder(obj, x, y, target, order);
}

int32_t IssueOrderIfOwnSide(int32_t obj, int32_t x, int32_t y, int32_t target, int32_t order) {
  // Applies in network games only; an invalid slot falls through and is refused by IssueOrder.
  if (gNetMode != 0 && IsValidSlot(obj) && gPlacements[obj].side != SIDE_LOCAL) return 0;
  return IssueOrder(obj, x, y, target, order);
}
