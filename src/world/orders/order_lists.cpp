/*
 * Runs the order lists: StepOrderLists counts down each list's wait and hands the entries of a due
 * step to ExecuteOrderStep. The step number is the list's state: 0 is not started, higher values
 * name the next step to dispatch, and ORDER_STEP_FINISHED or more is free. A list whose units are
 * already in another running list is cancelled at its start, and a later step is held until the
 * units of the one before have ended their programs. Units are named by unique id and looked up at
 * each use, so one that has gone drops out.
 */
#include "order_lists.h"

#include <cstring>

#include "world/combat.h"
#include "world/objects/object_checks.h"
#include "order_codes.h"
#include "world/objects/objects.h"
#include "world/unit_motion.h"
#include "world/unit_queries.h"
#include "world/world_trace.h"

OrderSteps gOrderLists[ORDER_LIST_ROOM];
int32_t gOrderListStep[ORDER_LIST_ROOM];
int32_t gOrderListWait[ORDER_LIST_ROOM];
int32_t gOrderListTables[ORDER_LIST_TABLES][ORDER_LIST_ROOM];
int32_t gOrderFirstStep;

namespace {

bool IsActiveStep(int32_t step) { return step >= 0 && step < ORDER_STEP_FINISHED; }

bool StepHasOrders(const OrderSteps& list, int32_t s) {
  for (const CommandRecord& c : list.steps[s]) {
    if (c.unitId != 0 && c.orderCode != 0) return true;
  }
  return false;
}

bool StepNamesUnit(const OrderSteps& list, int32_t s, uint32_t id) {
  for (const CommandRecord& c : list.steps[s]) {
    if (c.unitId == id) return true;
  }
  return false;
}

int32_t CarrierSlot(int32_t obj) {
  int32_t c = SlotFromIndexPlusOne(gObjects[obj].carrier);
  return IsValidSlot(c) ? c : -1;
}

// The carrier of an order-8 unit is in the air and is not a plane: the unit
// cannot get out yet.
bool WaitsForAirborneCarrier(int32_t obj) {
  int32_t c = CarrierSlot(obj);
  return c >= 0 && gPlacements[c].altitude > 0 && gObjects[c].homeBehaviour != 1;
}

// Pins the step at the finished value and drops the wait, which makes the list free for
// FindFreeOrderList.
void EndIfDone(int32_t list) {
  if (gOrderListStep[list] >= ORDER_STEP_FINISHED) {
    gOrderListStep[list] = ORDER_STEP_FINISHED;
    gOrderListWait[list] = 0;
  }
}

// Arms the long-range launches of the step's attack entries; answers how many
// units are still arming.
int32_t ArmLaunches(int32_t list, int32_t s) {
  int32_t arming = 0;
  for (const CommandRecord& c : gOrderLists[list].steps[s]) {
    if (c.orderCode != ORDER_ATTACK) continue;
    int32_t u = FindObjectByUniqueId(c.unitId);
    if (u <= 0) continue;
    ArmLongRangeLaunch(u, c.targetId);
    arming += IsLongRangeLaunchArming(u);
  }
  return arming;
}

void DispatchStep(int32_t list, int32_t s) {
  for (int32_t e = 0; e < ORDER_ENTRIES; ++e) {
    const CommandRecord& c = gOrderLists[list].steps[s][e];
    if (c.unitId != 0 && FindObjectByUniqueId(c.unitId) > 0) ExecuteOrderStep(list, s, e);
  }
}

void StepFirst(int32_t list) {
  if (ListsShareUnits(list)) {
    // The next pass of StepOrderLists turns the cancelled mark into free.
    gOrderListStep[list] = ORDER_STEP_CANCELLED;
    gOrderListWait[list] = 0;
    return;
  }
  // This wait stands only when a unit must stay in an airborne carrier. The other early exits
  // shorten it to 1, and a dispatch sets it to 0.
  gOrderListWait[list] = 100;
  const CommandRecord* entries = gOrderLists[list].steps[0];
  for (int32_t e = 0; e < ORDER_ENTRIES; ++e) {
    int32_t u = FindObjectByUniqueId(entries[e].unitId);
    if (u > 0 && CanLeaveCarrier(u)) {
      gOrderListWait[list] = 1;
      return;
    }
  }
  if (ArmLaunches(list, 0) > 0) {
    gOrderListWait[list] = 1;
    return;
  }
  for (int32_t e = 0; e < ORDER_ENTRIES; ++e) {
    int32_t u = FindObjectByUniqueId(entries[e].unitId);
    if (u > 0 && entries[e].orderCode == ORDER_LEAVE_TRANSPORT && WaitsForAirborneCarrier(u)) return;
  }
  // Must be set before the dispatch, because ExecuteOrderStep reads it to decide whether a unit
  // faces its point at once.
  gOrderFirstStep = 1;
  DispatchStep(list, 0);
  gOrderListWait[list] = 0;
  gOrderListStep[list] = 1;
}

// The previous step's units are all gone: the list skips ahead past the next
// step that still has a live unit with an order, without dispatching it.
void SkipPastNextLiveStep(int32_t list, int32_t s) {
  gOrderListWait[list] = 100;
  int32_t t = s;
  for (; t < ORDER_STEPS; ++t) {
    bool live = false;
    for (const CommandRecord& c : gOrderLists[list].steps[t]) {
      live = live || (c.unitId != 0 && c.orderCode != 0 && FindObjectByUniqueId(c.unitId) > 0);
    }
    if (live) break;
  }
  // Called for step 2 with the next live orders in step 4, the list goes on at step 5.
  gOrderListStep[list] = t + 1;
  EndIfDone(list);
}

void StepLater(int32_t list, int32_t s) {
  gOrderFirstStep = 0;
  bool any = false;
  bool hold = false;
  for (int32_t e = 0; e < ORDER_ENTRIES; ++e) {
    const CommandRecord& prev = gOrderLists[list].steps[s - 1][e];
    if (prev.unitId == 0 || prev.orderCode == 0) continue;
    int32_t p = FindObjectByUniqueId(prev.unitId);
    if (p <= 0) continue;
    any = true;
    const CommandRecord& cur = gOrderLists[list].steps[s][e];
    int32_t c = FindObjectByUniqueId(cur.unitId);
    // A unit that is gone or missing from this step does not hold the list back.
    bool cFree = c <= 0 || !(IsAircraftBusy(c) || CanLeaveCarrier(c));
    // Cursor 0 is taken to mean that the earlier unit's program has ended. Otherwise the list is
    // held with no wait and looked at again on the next pass.
    if (gObjects[p].programCursor == 0 && cFree) {
      if (c > 0 && cur.orderCode == ORDER_LEAVE_TRANSPORT && WaitsForAirborneCarrier(c)) {
        hold = true;
        gOrderListWait[list] = 10;
      }
    } else {
      hold = true;
    }
  }
  if (!any) {
    SkipPastNextLiveStep(list, s);
    return;
  }
  if (hold) return;
  int32_t arming = ArmLaunches(list, s);
  if (arming > 0) {
    // The wait is one pass for each arming unit: with three arming, the step is tried again on the
    // third pass from now.
    gOrderListWait[list] = arming;
    return;
  }
  DispatchStep(list, s);
  gOrderListStep[list] = s + 1;
  EndIfDone(list);
}

}  // namespace

void FillOrderListSteps(uint8_t fill) {
  std::memset(gOrderLists, 0, sizeof gOrderLists);
  std::memset(gOrderListWait, 0, sizeof gOrderListWait);
  std::memset(gOrderListTables, 0, sizeof gOrderListTables);
  // memset repeats the byte, so a fill of 1 makes each step 0x01010101 and not 1. A fill of 0
  // leaves the lists at step 0 with empty entries.
  std::memset(gOrderListStep, fill, sizeof gOrderListStep);
  gOrderFirstStep = 0;
}

int32_t FindFreeOrderList() {
  for (int32_t l = 0; l < ORDER_LISTS; ++l) {
    // A cancelled list already counts as free here, but a negative step does not until
    // StepOrderLists has put it right.
    if (gOrderListStep[l] >= ORDER_STEP_FINISHED) return l;
  }
  return ORDER_LISTS;
}

void StepOrderLists() {
  TraceWorldStep("StepOrderLists");
  for (int32_t l = 0; l < ORDER_LISTS; ++l) {
    int32_t& step = gOrderListStep[l];
    int32_t& wait = gOrderListWait[l];
    // The fills of map load and mission start, and "cancelled", become "free".
    if (step > ORDER_STEP_FINISHED || step < 0) {
      step = ORDER_STEP_FINISHED;
      wait = 0;
    }
    // Counted down before the test, so a wait of 1 means the very next pass.
    if (wait > 0) --wait;
    if (step >= ORDER_STEP_FINISHED || wait > 0) continue;
    wait = 0;
    if (step == 0) {
      StepFirst(l);
    } else {
      StepLater(l, step);
    }
  }
}

int32_t ListsShareUnits(int32_t list) {
  const OrderSteps& mine = gOrderLists[list];
  for (int32_t k = 0; k < ORDER_LISTS; ++k) {
    int32_t c = gOrderListStep[k];
    // Only lists that have begun, at steps 1 to 9, can stand in the way; one still at step 0 does
    // not.
    if (k == list || c < 1 || c > 9) continue;
    const OrderSteps& other = gOrderLists[k];
    // The search begins one step back because the step dispatched last is still being carried out:
    // a list at 3 is searched from step 2.
    for (int32_t ks = c - 1; ks < ORDER_STEPS; ++ks) {
      if (!StepHasOrders(other, ks)) continue;
      for (int32_t ms = 0; ms < ORDER_STEPS; ++ms) {
        if (!StepHasOrders(mine, ms)) continue;
        for (const CommandRecord& entry : mine.steps[ms]) {
          if (entry.unitId != 0 && StepNamesUnit(other, ks, entry.unitId)) return 1;
        }
      }
    }
  }
  return 0;
}

void RemoveUnitFromOrderLists(int32_t obj) {
  uint32_t id = gObjects[obj].uniqueId;
  // Id 0 marks an empty entry, so matching on it would hit unused places.
  if (id == 0) return;
  gObjects[obj].flags &= ~OBJ_FLAG_IN_ORDER_LIST;
  for (int32_t l = 0; l < ORDER_LISTS; ++l) {
    if (!IsActiveStep(gOrderListStep[l])) continue;
    for (auto& step : gOrderLists[l].steps) {
      for (CommandRecord& c : step) {
        if (c.unitId == id) {
          c.unitId = 0;
          c.orderCode = 0;
        }
      }
    }
  }
}

void RemoveFromOrderLists(int32_t obj) {
  RemoveUnitFromOrderLists(obj);
  const ObjectRecord& o = gObjects[obj];
  int32_t t = SlotFromIndexPlusOne(o.assignedTransport);
  // The transport loses its own orders too, but only in transport state 1.
  if (IsValidSlot(t) && gObjects[t].transportState == 1) RemoveUnitFromOrderLists(t);
  int32_t count = o.passengerCount < MAX_PASSENGERS ? o.passengerCount : MAX_PASSENGERS;
  for (int32_t i = 0; i < count; ++i) {
    if (IsValidSlot(o.passengers[i])) RemoveUnitFromOrderLists(o.passengers[i]);
  }
}

int32_t IsInOrderList(int32_t obj) { return (gObjects[obj].flags & OBJ_FLAG_IN_ORDER_LIST) != 0; }

// Only sets the flag; it does not clear it for units that have left the lists.
void MarkOrderListMembers() {
  for (int32_t l = 0; l < ORDER_LISTS; ++l) {
    if (!IsActiveStep(gOrderListStep[l])) continue;
    for (const auto& step : gOrderLists[l].steps) {
      for (const CommandRecord& c : step) {
        if (c.orderCode <= 0 || c.unitId == 0) continue;
        int32_t u = FindObjectByUniqueId(c.unitId);
        if (u <= 0) continue;
        // An attack on a target that has gone no longer holds its unit.
        if (c.orderCode == ORDER_ATTACK && FindObjectByUniqueId(c.targetId) <= 0) continue;
        gObjects[u].flags |= OBJ_FLAG_IN_ORDER_LIST;
      }
    }
  }
}

void FaceTargetPoint(int32_t obj) {
  // The desired heading must be set first, since the turn works toward it.
  SetDesiredHeadingToward(obj, gObjects[obj].targetX, gObjects[obj].targetY);
  TurnTowardDesiredHeading(obj);
}
