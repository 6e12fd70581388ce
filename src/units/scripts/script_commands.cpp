// The entry of the script commands that order units, search and build: the
// false gate, the dispatch, and the helpers the command files share.
#include "mission/scripts/script_unit_commands.h"

#include "mission/scripts/vada_code.h"
#include "mission/scripts/vada_interpreter.h"
#include "mission/scripts/vada_slots.h"
#include "script_commands_internal.h"
#include "world/orders/issue_order.h"
#include "world/objects/objects.h"
#include "world/orders/order_lists.h"

int32_t ScriptRegisterB(int32_t slot) { return FindVadaObject(gVadaSlots.registerB[slot]); }
int32_t ScriptRegisterA(int32_t slot) { return FindVadaObject(gVadaSlots.registerA[slot]); }

bool IsUsableScriptUnit(int32_t unit) {
  return unit >= 1 && IsLiveObject(unit) && gPlacements[unit].state != STATE_PROJECTILE &&
         gPlacements[unit].side != SIDE_NEUTRAL;
}

void PrepareScriptOrder(int32_t slot, int32_t unit) {
  gQueueNextOrder = gVadaSlots.queueOrders[slot] != 0;
  if (gQueueNextOrder == 0) RemoveFromOrderLists(unit);
}

void IssueScriptOrder(int32_t slot, int32_t unit, int32_t x, int32_t y, int32_t target, int32_t order) {
  PrepareScriptOrder(slot, unit);
  IssueOrder(unit, x, y, target, order);
  // The switch is meant for this one order; a refused order must not leave
  // it set for the next issuer.
  gQueueNextOrder = 0;
}

int32_t ObjectX(int32_t obj) { return static_cast<int32_t>(gPlacements[obj].x); }
int32_t ObjectY(int32_t obj) { return static_cast<int32_t>(gPlacements[obj].y); }

void ClearScriptStream(int32_t slot) { gVadaSlots.slotFlags[slot] &= ~VADA_SLOT_STREAM; }

int32_t RunScriptUnitCommand(int32_t object, int32_t slot, int32_t* code, int32_t pc, bool gate,
                             bool* stepAgain) {
  *stepAgain = false;
  int32_t op = code[pc];
  int32_t words = VadaInstructionWords(op);
  if (slot < 0 || slot >= VADA_SLOT_COUNT || !IsValidSlot(object)) return pc + words;
  if (!gate) {
    if (op == VADA_RCNUNIT) code[pc + 3] = 0;  // a false gate starts the tries afresh
    return pc + words;
  }
  ScriptCommand c;
  c.object = object;
  c.slot = slot;
  c.code = code;
  c.pc = pc;
  int32_t next;
  if (IsScriptSearchOpcode(op)) next = RunScriptSearchCommand(&c);
  else if (IsScriptBuildOpcode(op)) next = RunScriptBuildCommand(&c);
  else next = RunScriptOrderCommand(&c);
  *stepAgain = c.stepAgain;
  return next;
}
