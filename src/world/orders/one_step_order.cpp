// The last steps of IssueOrder: the order becomes entry 0 of a one-step list
// (or of the interface's order plan).
#include "world/combat.h"
#include "world/objects/resource_record.h"
#include "order_interface.h"
#include "issue_order.h"
#include "issue_order_internal.h"
#include "world/objects/objects.h"
#include "order_codes.h"
#include "order_lists.h"
#include "queued_commands.h"
#include "world/unit_queries.h"

OrderSteps gOrderBuffer;

namespace {

constexpr int32_t ARMOR_ANY_PASSENGER = 4;

// Entries hold unique ids, not slots; ExecuteOrderStep looks the slot up again when the step runs.
// Slot 0 and an invalid slot both give id 0.
uint32_t IdOf(int32_t slot) { return slot > 0 && IsValidSlot(slot) ? gObjects[slot].uniqueId : 0; }

// A pick-up takes only a free dynamic object, and only infantry unless the
// carrier takes anything.
bool CanPickUp(int32_t u, int32_t t) {
  if (t < gLodgmentCount || !IsLiveObject(t) || gObjects[t].transportState != 0) return false;
  int32_t tt = SlotFromIndexPlusOne(gObjects[t].assignedTransport);
  // An object whose assigned transport is already in use counts as taken, even when its own
  // transport state is 0.
  if (IsValidSlot(tt) && gObjects[tt].transportState != 0) return false;
  return gResources[gObjects[u].resourceIndex].armor == ARMOR_ANY_PASSENGER || IsInfantry(t);
}

// 1 entry made, 0 refused, -1 the recon case that made no entry.
int32_t FillEntry(int32_t u, int32_t x, int32_t y, int32_t target, int32_t order, CommandRecord* e) {
  const ObjectRecord& o = gObjects[u];
  e->unitId = o.uniqueId;
  e->x = x;
  e->y = y;
  e->orderCode = order;
  e->targetId = IdOf(target);
  // The unit's role can change the stored code: ORDER_PROTECT (6) given to a ROLE_PICKUP unit is
  // stored as ORDER_PICK_UP (13).
  if (order == ORDER_PROTECT && o.primaryCommand == ROLE_PICKUP) {
    if (!CanPickUp(u, target)) return 0;
    e->orderCode = ORDER_PICK_UP;
  } else if ((order == ORDER_PROTECT || order == ORDER_RECON || order == ORDER_RETURN_TO_BASE) &&
             o.primaryCommand == ROLE_SUPPLY) {
    e->orderCode = ORDER_SUPPLY_ROLE;
  } else if (order == ORDER_RECON && o.primaryCommand == ROLE_RECON) {
    // The plan skips this case; a list takes the entry, snapped or not.
    SnapToNearObject(e);
    return -1;
  } else if (order == ORDER_BUILD && o.primaryCommand == ROLE_BUILD) {
    FillBuilderEntry(u, e);
  } else if (order == ORDER_ATTACK && HasSpotterPartner(u)) {
    gObjects[u].controlFlags |= CONTROL_NO_ENGAGEMENT;
  }
  return 1;
}

}  // namespace

void FillBuilderEntry(int32_t u, CommandRecord* entry) {
  // Here targetId is a list entry number, not an object's id, so a reader of the entry must know
  // the unit's role first.
  entry->targetId = static_cast<uint32_t>(BuildListEntry(u));
  entry->secondId = IdOf(gBuildSiteObject);
}

bool SnapToNearObject(CommandRecord* entry) {
  int32_t n = FindObjectNear(entry->x, entry->y, 65);
  // With no object near, the entry stays untouched; otherwise the object's position, fractions cut
  // off, replaces the ordered point.
  if (n <= 0) return false;
  entry->x = static_cast<int32_t>(gPlacements[n].x);
  entry->y = static_cast<int32_t>(gPlacements[n].y);
  entry->targetId = IdOf(n);
  return true;
}

int32_t WriteOneStepOrder(int32_t u, int32_t x, int32_t y, int32_t target, int32_t order) {
  // The whole buffer is cleared, so every entry but the first has unit id 0 and is passed over
  // when the list runs.
  gOrderBuffer = OrderSteps{};
  OrderSteps& scratch = gOrderBuffer;
  CommandRecord& e = scratch.steps[0][0];
  int32_t filled = FillEntry(u, x, y, target, order, &e);
  if (filled == 0) return 0;
  if (gOrderPlanRecording) {
    if (filled < 0) return 0;
    if (gOrderPlanStep >= 0 && gOrderPlanStep < ORDER_STEPS && gOrderPlanEntry >= 0 && gOrderPlanEntry < ORDER_ENTRIES) {
      gOrderPlan.steps[gOrderPlanStep][gOrderPlanEntry] = e;
    }
    return 1;
  }
  // The free list is sought before the old orders are touched: if there is none, the unit keeps
  // its queue and its list entries.
  int32_t list = FindFreeOrderList();
  if (list >= 126) return 0;
  if (!gIssuingQueued && !gKeepQueuedCommands) PurgeQueuedCommands(u);
  // This must come before the new list is installed, because it wipes the unit from each active
  // list and could take the new entry too.
  RemoveUnitFromOrderLists(u);
  InstallOrderList(scratch, list);
  return 1;
}
