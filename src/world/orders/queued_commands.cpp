/*
 * Holds orders back until their unit can take them, in one heap block of records. QueueCommand
 * stores unit and target as unique ids; TryQueuedCommand later finds the unit's first record,
 * turns the target id back into a slot and issues the order through IssueOrderIfOwnSide. Appends
 * and removals go through ResizeQueue, which moves the block, so pointers and references into it
 * do not outlive such a call.
 */
#include "queued_commands.h"

#include <cstring>

#include "world/build_entries.h"
#include "world/objects/resource_record.h"
#include "net/net_services.h"
#include "platform/memory.h"
#include "world/behaviour_table.h"
#include "issue_order.h"
#include "world/objects/objects.h"
#include "order_codes.h"
#include "order_lists.h"
#include "world/unit_queries.h"
#include "world/world_tick.h"

CommandRecord* gQueuedCommands;
int32_t gQueuedCommandCount;

namespace {

// Re-allocates the block to count records, keeping the first ones.
void ResizeQueue(int32_t count) {
  CommandRecord* next = nullptr;
  if (count > 0) {
    next = static_cast<CommandRecord*>(AllocateMemory(static_cast<uint32_t>(count) * sizeof(CommandRecord)));
    // The smaller of the two counts bounds the copy: growing from 3 to 4 copies 3 and leaves the
    // last for the caller to fill, shrinking from 3 to 2 copies 2.
    int32_t keep = count < gQueuedCommandCount ? count : gQueuedCommandCount;
    if (keep > 0) std::memcpy(next, gQueuedCommands, static_cast<size_t>(keep) * sizeof(CommandRecord));
  }
  if (gQueuedCommands != nullptr) FreeMemory(gQueuedCommands);
  gQueuedCommands = next;
  gQueuedCommandCount = count;
}

bool IsBusyInTheAir(int32_t obj) {
  return IsInFlightManoeuvre(obj) || IsAircraftLaunching(obj) || IsAircraftBusy(obj);
}

// A unit also waits for its carrier's manoeuvres. Without a valid carrier only its own state and
// order lists count.
bool MustWait(int32_t u) {
  if (IsBusyInTheAir(u) || IsInOrderList(u)) return true;
  int32_t c = SlotFromIndexPlusOne(gObjects[u].carrier);
  if (!IsValidSlot(c)) return false;
  return IsBusyInTheAir(c) || (gObjects[c].controlFlags & CONTROL_VERTICAL_MANOEUVRE) != 0;
}

// A builder's build order waits until its side can pay for the entry.
bool WaitsForSupply(int32_t u, const CommandRecord& r) {
  const ObjectRecord& o = gObjects[u];
  if (r.orderCode != ORDER_BUILD || o.primaryCommand != ROLE_BUILD) return false;
  int32_t side = gPlacements[u].side;
  // In a network game only the local side's supply is checked here.
  if (gNetMode != 0 && side != SIDE_LOCAL) return false;
  int32_t resource = 0, cost = 0;
  int32_t entry = BuildListEntryNumber(gResources[o.resourceIndex].buildingList, r.speedOrView);
  if (!GetBuildEntry(entry, &resource, &cost)) return false;
  // Supply equal to the cost is enough: at cost 500, 499 waits and 500 does not. Sides other than
  // 1 and 2 have no place in gSideSupply and do not wait.
  return side >= 1 && side <= 2 && gSideSupply[side - 1] < cost;
}

}  // namespace

void ClearQueuedCommands() {
  if (gQueuedCommands != nullptr) FreeMemory(gQueuedCommands);
  gQueuedCommands = nullptr;
  gQueuedCommandCount = 0;
}

void QueueCommand(int32_t obj, int32_t order, int32_t x, int32_t y, int32_t target) {
  const ObjectRecord& o = gObjects[obj];
  CommandRecord r{};
  r.unitId = o.uniqueId;
  r.orderCode = order;
  r.x = x;
  r.y = y;
  r.targetId = IsValidSlot(target) && target > 0 ? gObjects[target].uniqueId : 0;
  // Keeps the item chosen at queueing time; TryQueuedCommand puts it back before a builder's order
  // is issued.
  r.speedOrView = o.buildMenuItem;
  r.secondId = static_cast<uint32_t>(o.moveGroup);
  QueueRecord(r);
}

void ReplaceQueuedCommands(const CommandRecord* records, int32_t count) {
  // Frees the old block first, so records must not point into the queue itself.
  ClearQueuedCommands();
  ResizeQueue(count);
  if (count > 0) std::memcpy(gQueuedCommands, records, static_cast<size_t>(count) * sizeof(CommandRecord));
}

void QueueRecord(const CommandRecord& record) {
  ResizeQueue(gQueuedCommandCount + 1);
  gQueuedCommands[gQueuedCommandCount - 1] = record;
}

void RemoveQueuedCommand(int32_t k) {
  if (k < 0 || k >= gQueuedCommandCount) return;
  // Shifting down before the shrink keeps the order of arrival, and ResizeQueue then cuts off the
  // duplicate at the end.
  for (int32_t i = k; i + 1 < gQueuedCommandCount; ++i) gQueuedCommands[i] = gQueuedCommands[i + 1];
  ResizeQueue(gQueuedCommandCount - 1);
}

int32_t HasQueuedCommand(int32_t obj) {
  uint32_t id = gObjects[obj].uniqueId;
  for (int32_t i = 0; i < gQueuedCommandCount; ++i) {
    if (gQueuedCommands[i].unitId == id) return 1;
  }
  return 0;
}

void PurgeQueuedCommands(int32_t obj) {
  uint32_t id = gObjects[obj].uniqueId;
  // Runs from the end because a removal shifts only the records behind i, which have been checked
  // already.
  for (int32_t i = gQueuedCommandCount - 1; i >= 0; --i) {
    if (gQueuedCommands[i].unitId == id) RemoveQueuedCommand(i);
  }
  // A targetId of 0 means no target, so matching on id 0 would remove every untargeted command.
  if (id == 0) return;
  for (int32_t i = gQueuedCommandCount - 1; i >= 0; --i) {
    if (gQueuedCommands[i].targetId == id) RemoveQueuedCommand(i);
  }
}

int32_t TryQueuedCommand(int32_t obj) {
  ObjectRecord& o = gObjects[obj];
  if (gPlacements[obj].state != STATE_ORDINARY || o.programCursor > 0 || o.uniqueId == 0) return 0;
  int32_t k = 0;
  while (k < gQueuedCommandCount && gQueuedCommands[k].unitId != o.uniqueId) ++k;
  if (k >= gQueuedCommandCount) return 0;
  if (gPlacements[obj].side == SIDE_NEUTRAL) {
    RemoveQueuedCommand(k);
    return 1;
  }
  if (MustWait(obj)) return 0;
  // A copy, because RemoveQueuedCommand frees the block before the fields are used for the order.
  const CommandRecord r = gQueuedCommands[k];
  int32_t target = 0;
  if (r.targetId != 0) {
    target = FindObjectByUniqueId(r.targetId);
    // The target no longer exists, so the record is dropped; the unit's next record gets its turn
    // on a later call.
    if (target <= 0) {
      RemoveQueuedCommand(k);
      return 1;
    }
  }
  if (WaitsForSupply(obj, r)) return 0;
  if (r.orderCode == ORDER_BUILD && o.primaryCommand == ROLE_BUILD) o.buildMenuItem = r.speedOrView;
  o.controlFlags &= ~CONTROL_VERTICAL_MANOEUVRE;
  o.moveGroup = static_cast<int32_t>(r.secondId);
  // Removed before it is issued, so the record is used up whatever IssueOrderIfOwnSide answers.
  RemoveQueuedCommand(k);
  gIssuingQueued = 1;
  IssueOrderIfOwnSide(obj, r.x, r.y, target, r.orderCode);
  gIssuingQueued = 0;
  return 1;
}
