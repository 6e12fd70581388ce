// IssueOrderViaTransport: an order to a unit with a transport becomes a
// multi-step list, one entry per step, from a table of step templates.
#include "world/combat.h"
#include "order_interface.h"
#include "issue_order.h"
#include "issue_order_internal.h"
#include "world/objects/objects.h"
#include "order_codes.h"
#include "order_lists.h"
#include "queued_commands.h"

// Each call that gets as far as filling it rebuilds it from scratch. A step uses entry 0 alone,
// and the steps past the end of the route stay cleared.
OrderSteps gTransportOrderBuffer;

namespace {

enum Who : uint8_t { UNIT, TRANSPORT };
enum Where : uint8_t { AT_POINT, UNIT_HOME, TRANSPORT_HOME };
constexpr int32_t OWN_ORDER = -1;

struct StepTemplate {
  Who who;
  int32_t order;   // OWN_ORDER: the order given
  Where where;
  bool withTarget;
  bool snap;       // RECON-role unit: snapped to an object within 65 units
  bool flag8;      // the transport gets control bit 0x8
};

// The first steps elements of step are the route. kAttack fills all five places, so a longer route
// needs a larger array.
struct RouteCase {
  int32_t steps;
  StepTemplate step[5];
};

constexpr StepTemplate U5H = {UNIT, 5, UNIT_HOME, false, false, false};
constexpr StepTemplate T10P = {TRANSPORT, 10, AT_POINT, false, false, false};
constexpr StepTemplate T5H = {TRANSPORT, 5, TRANSPORT_HOME, false, false, false};
constexpr StepTemplate T1PAIRED = {TRANSPORT, 1, AT_POINT, true, false, true};
constexpr StepTemplate UOWN = {UNIT, OWN_ORDER, AT_POINT, true, false, false};
constexpr StepTemplate U4SNAP = {UNIT, 4, AT_POINT, false, true, false};
constexpr StepTemplate U1 = {UNIT, 1, AT_POINT, true, false, false};
constexpr StepTemplate U13 = {UNIT, 13, AT_POINT, true, false, false};

constexpr RouteCase kPickupRidingPaired = {1, {T1PAIRED}};
constexpr RouteCase kPickupRiding = {4, {T10P, {UNIT, 8, AT_POINT, false, false, false}, UOWN, T5H}};
constexpr RouteCase kRecon = {4, {U5H, T10P, U4SNAP, T5H}};
constexpr RouteCase kReconRiding = {3, {T10P, U4SNAP, T5H}};
constexpr RouteCase kReconNewBase = {2, {{UNIT, 16, AT_POINT, true, false, false}, T5H}};
// IssueOrderViaTransport recognises this case by its address, so ChooseCase has to return this
// very object and not an equal copy.
constexpr RouteCase kOwn = {3, {U5H, T10P, UOWN}};
constexpr RouteCase kMoveRiding = {2, {T10P, {UNIT, 20, AT_POINT, false, false, false}}};
constexpr RouteCase kOwnRiding = {2, {T10P, UOWN}};
constexpr RouteCase kPickUp = {4, {U5H, T10P, U13, T5H}};
constexpr RouteCase kPickUpRiding = {3, {{TRANSPORT, 10, AT_POINT, true, false, false}, U13, T5H}};
constexpr RouteCase kProtect = {2, {U5H, {TRANSPORT, 6, AT_POINT, true, false, false}}};
constexpr RouteCase kProtectRiding = {1, {{TRANSPORT, 6, AT_POINT, true, false, false}}};
constexpr RouteCase kPatrol = {2, {U5H, {TRANSPORT, 2, AT_POINT, true, false, false}}};
constexpr RouteCase kPatrolRiding = {1, {{TRANSPORT, 2, AT_POINT, true, false, false}}};
constexpr RouteCase kAttackPaired = {2, {U5H, T1PAIRED}};
constexpr RouteCase kAttack = {5, {U5H, T10P, U1, U5H, T5H}};
constexpr RouteCase kAttackRiding = {4, {T10P, U1, U5H, T5H}};
constexpr RouteCase kHome = {2, {U5H, T5H}};
constexpr RouteCase kHomeRiding = {1, {T5H}};
constexpr RouteCase kEmpty = {0, {}};

// The first test outranks the order: a riding unit whose transport is ROLE_PICKUP gets
// kPickupRiding for a patrol as well as for a move, and only a paired attack differs. unitPickup
// matters for ORDER_PROTECT alone.
const RouteCase& ChooseCase(int32_t order, bool riding, bool transportPickup, bool unitPickup, bool paired) {
  if (riding && transportPickup) return order == ORDER_ATTACK && paired ? kPickupRidingPaired : kPickupRiding;
  switch (order) {
    case ORDER_RECON: return riding ? kReconRiding : kRecon;
    case ORDER_RECON_NEW_BASE: return kReconNewBase;
    case ORDER_MOVE: return riding ? kMoveRiding : kOwn;
    case ORDER_STAGE: case ORDER_BUILD: case ORDER_STOP: return riding ? kOwnRiding : kOwn;
    case ORDER_PROTECT:
      if (unitPickup) return riding ? kPickUpRiding : kPickUp;
      return riding ? kProtectRiding : kProtect;
    case ORDER_PATROL: return riding ? kPatrolRiding : kPatrol;
    case ORDER_ATTACK:
      if (paired) return riding ? kPickupRidingPaired : kAttackPaired;
      return riding ? kAttackRiding : kAttack;
    case ORDER_RETURN_TO_BASE: return riding ? kHomeRiding : kHome;
    default: return kEmpty;
  }
}

}  // namespace

// Returns 1 when a list was installed, and 0 when there is no valid transport, the builder is
// already in a list or no list can be taken. While a plan is being recorded it returns the route's
// step count instead.
int32_t IssueOrderViaTransport(int32_t u, int32_t x, int32_t y, int32_t target, int32_t order) {
  ObjectRecord& o = gObjects[u];
  int32_t t = SlotFromIndexPlusOne(o.assignedTransport);
  if (!IsValidSlot(t)) return 0;
  o.touchdownX = x;
  o.touchdownY = y;
  bool riding = o.carrier != 0;
  bool paired = order == ORDER_ATTACK && target > 0 && HasSpotterPartner(u);
  const RouteCase& route = ChooseCase(order, riding, gObjects[t].primaryCommand == ROLE_PICKUP,
                                      o.primaryCommand == ROLE_PICKUP, paired);
  bool builder = o.primaryCommand == ROLE_BUILD;
  // A builder that is not riding and is already in an order list keeps that list: the further
  // build order is refused before the buffer is touched.
  if (route.steps > 0 && &route == &kOwn && builder && order == ORDER_BUILD && IsInOrderList(u)) return 0;
  // Clearing first leaves targetId 0 in the steps whose template lacks withTarget, and drops what
  // the previous call left behind.
  gTransportOrderBuffer = OrderSteps{};
  OrderSteps& list = gTransportOrderBuffer;
  uint32_t targetId = target > 0 && IsValidSlot(target) ? gObjects[target].uniqueId : 0;
  for (int32_t s = 0; s < route.steps; ++s) {
    const StepTemplate& st = route.step[s];
    CommandRecord& e = list.steps[s][0];
    int32_t who = st.who == UNIT ? u : t;
    e.unitId = gObjects[who].uniqueId;
    e.orderCode = st.order == OWN_ORDER ? order : st.order;
    // For kAttack at (300, 400) with the unit's home at (50, 60), step 0 gets (50, 60), steps 1
    // and 2 get (300, 400), step 3 gets (50, 60) again and step 4 the transport's home.
    e.x = st.where == AT_POINT ? x : st.where == UNIT_HOME ? o.homeX : gObjects[t].homeX;
    e.y = st.where == AT_POINT ? y : st.where == UNIT_HOME ? o.homeY : gObjects[t].homeY;
    if (st.withTarget) e.targetId = targetId;
    if (st.order == OWN_ORDER && builder && order == ORDER_BUILD) FillBuilderEntry(u, &e);
    if (st.snap && o.primaryCommand == ROLE_RECON) SnapToNearObject(&e);
    // Takes effect now, while the list is built, not when the transport's step is dispatched.
    if (st.flag8) gObjects[t].controlFlags |= CONTROL_NO_ENGAGEMENT;
  }
  // Recording copies the route into one entry column of the plan, from row gOrderPlanStep on, and
  // leaves order lists and queued commands alone. With ten rows, a start at 7 and the five steps
  // of kAttack, rows 7, 8 and 9 are written and the loop stops at 10.
  if (gOrderPlanRecording) {
    for (int32_t s = 0; s < route.steps; ++s) {
      int32_t step = gOrderPlanStep + s;
      if (step < 0 || step >= ORDER_STEPS || gOrderPlanEntry < 0 || gOrderPlanEntry >= ORDER_ENTRIES) break;
      gOrderPlan.steps[step][gOrderPlanEntry] = list.steps[s][0];
    }
    return route.steps;
  }
  // No free list: the order is refused and the unit keeps what it had.
  int32_t free = FindFreeOrderList();
  // FindFreeOrderList answers 128 when nothing is free. This limit also turns down 126 and 127, so
  // the lists taken here are 0..125. The test has to precede the removals below, or a refused unit
  // would lose its orders.
  if (free >= 126) return 0;
  // TryQueuedCommand raises gIssuingQueued around its order; purging then would throw away the
  // unit's later queued commands.
  if (!gIssuingQueued && !gKeepQueuedCommands) PurgeQueuedCommands(u);
  // Unit and transport leave their older lists before the new one goes in; done after
  // InstallOrderList, this would take them out of the new list too.
  RemoveUnitFromOrderLists(u);
  RemoveUnitFromOrderLists(t);
  InstallOrderList(list, free);
  return 1;
}
