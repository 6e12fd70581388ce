/*
 * Runs the compiled word code of one object's script, resuming at the object's vadaPc.
 * RunVadaScript passes over a slot held by its own panel, then loops: it clears outdated
 * registers, and Step evaluates the gates, hands the command to the handler group that claims its
 * opcode and stores the position that comes back. One command ends the call unless the slot's
 * stream flag is set or the handler asks for another step. Gates, commands and the loop share the
 * registers and flags in gVadaSlots. The self operand reads gVadaSelf, which is not set here and
 * must already name the running object.
 */
#include "vada_interpreter.h"

#include "script_interface.h"
#include "vada_code.h"
#include "script_unit_commands.h"
#include "vada_run_internal.h"
#include "vada_slots.h"
#include "shell/screens/popups.h"
#include "world/objects/objects.h"
#include "world/unit_queries.h"

int32_t gBuildSearchRunning = 0;
int32_t gLastEnemySupplyThreshold = 0;
int32_t gShoreLandingHeading = -1;

namespace {

// The panel this slot opened, with a dismissal trigger, holds its script.
bool WaitsForOwnPanel(int32_t slot) {
  return gMessagePanelState != PANEL_NONE && gPanelOwnerSlot == slot && gPanelDismissTrigger != PANEL_TRIGGER_NONE &&
         gPanelDismissTrigger != -2;
}

// A register is emptied to 0 once its object is gone or no longer on the side recorded with it, so
// later lookups cannot act on a unit that changed hands.
void ValidateRegister(int32_t* reg, int32_t side) {
  if (*reg == 0) return;
  int32_t o = FindVadaObject(*reg);
  if (o < 0 || gPlacements[o].side != side) *reg = 0;
}

void EndScript(int32_t object, int32_t slot) {
  gObjects[object].vadaFlags = 0;
  ClearStreamFlag(slot);
}

bool HasEnded(int32_t object, int32_t slot) {
  int32_t pc = gObjects[object].vadaPc;
  return pc >= gVadaSlots.length[slot] || pc < 0 || !gVadaSlots.code[slot] ||
         gPlacements[object].side == SIDE_NEUTRAL;
}

// Step 5: runs the gates at pc; only the last one that tests decides.
bool RunGates(int32_t object, int32_t slot) {
  int32_t* code = gVadaSlots.code[slot];
  int32_t& pc = gObjects[object].vadaPc;
  bool result = true;
  while (pc >= 0 && pc + VADA_GATE_WORDS <= gVadaSlots.length[slot] &&
         (code[pc] == VADA_IF || code[pc] == VADA_IFONCE)) {
    result = EvaluateVadaCondition(slot, code + pc, result);
    // The gate is blanked whether it held or not, so a jump back to it finds NOOPs and no
    // condition.
    if (code[pc] == VADA_IFONCE) OverwriteWithNoop(code, pc, VADA_GATE_WORDS);
    pc += VADA_GATE_WORDS;
  }
  return result;
}

int32_t RunUnitCommand(VadaStep* step) {
  bool again = false;
  int32_t next = RunScriptUnitCommand(step->object, step->slot, step->code, step->pc, step->gate, &again);
  step->stepAgain = again;
  return next;
}

int32_t Dispatch(VadaStep* step) {
  int32_t op = step->code[step->pc];
  if (IsVadaFlowOpcode(op)) return RunVadaFlowCommand(step);
  if (IsVadaMissionOpcode(op)) return RunVadaMissionCommand(step);
  if (IsVadaMessageOpcode(op)) return RunVadaMessageCommand(step);
  if (IsVadaInterfaceOpcode(op)) return RunVadaInterfaceCommand(step);
  if (IsVadaPatrolOpcode(op)) return RunVadaPatrolCommand(step);
  if (IsVadaUnitOpcode(op)) return RunUnitCommand(step);
  step->ended = true;  // no such opcode: the script ends
  return step->pc;
}

// One instruction. False when the call is to return.
bool Step(int32_t object, int32_t slot) {
  VadaStep step;
  step.object = object;
  step.slot = slot;
  step.code = gVadaSlots.code[slot];
  step.gate = RunGates(object, slot);
  // Read only after RunGates, which moves vadaPc past the gates through a reference.
  step.pc = gObjects[object].vadaPc;
  // The gates may have moved pc to the end, so HasEnded must come first: it keeps the opcode read
  // inside the code. The second test ends a script whose last instruction is cut short.
  if (HasEnded(object, slot) ||
      step.pc + VadaInstructionWords(step.code[step.pc]) > gVadaSlots.length[slot]) {
    EndScript(object, slot);
    return false;
  }
  int32_t next = Dispatch(&step);
  if (step.ended) {
    EndScript(object, slot);
    return false;
  }
  gObjects[object].vadaPc = next;
  // A command that stays ends the stream, so the step loop cannot spin on it.
  if (next == step.pc) ClearStreamFlag(slot);
  if (step.stop) return false;
  return (gVadaSlots.slotFlags[slot] & VADA_SLOT_STREAM) != 0 || step.stepAgain;
}

}  // namespace

void ResetVadaRunState() {
  gBuildSearchRunning = 0;
  gLastEnemySupplyThreshold = 0;
  gShoreLandingHeading = -1;
}

// Slot 0 counts as not found, so callers need only test for a negative result.
int32_t FindVadaObject(int32_t id) {
  int32_t o = FindObjectByUniqueId(static_cast<uint32_t>(id));
  return o >= 1 && o < OBJECT_SLOTS ? o : -1;
}

int32_t ResolveVadaObject(int32_t slot, int32_t operand) {
  if (operand == VADA_OBJECT_REGISTER_A) return FindVadaObject(gVadaSlots.registerA[slot]);
  if (operand == VADA_OBJECT_SELF) return gVadaSelf;
  return FindVadaObject(operand);
}

int32_t ResolveVadaObjectRegisterOnly(int32_t slot, int32_t operand) {
  if (operand == VADA_OBJECT_REGISTER_A) return FindVadaObject(gVadaSlots.registerA[slot]);
  return FindVadaObject(operand);
}

void RunVadaScript(int32_t object) {
  if (!IsValidSlot(object)) return;
  int32_t slot = gObjects[object].vadaSlot;
  if (slot < 0 || slot >= VADA_SLOT_COUNT || WaitsForOwnPanel(slot)) return;
  ClearStreamFlag(slot);
  for (int32_t n = 0; n < VADA_STEP_LIMIT; ++n) {
    // Checked before each instruction, since the one before may have changed the register or its
    // object.
    ValidateRegister(&gVadaSlots.registerA[slot], gVadaSlots.registerASide[slot]);
    ValidateRegister(&gVadaSlots.registerB[slot], gVadaSlots.registerBSide[slot]);
    if (HasEnded(object, slot)) {
      EndScript(object, slot);
      return;
    }
    if (!Step(object, slot)) return;
  }
  ClearStreamFlag(slot);  // the step cap: the rest of the stream runs next tick
}
