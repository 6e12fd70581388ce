// Mission-state commands.
#include "mission/triggers/mission_outcome.h"
#include "vada_code.h"
#include "vada_interpreter.h"
#include "vada_links.h"
#include "vada_run_internal.h"
#include "vada_slots.h"
#include "mission/triggers/trigger_records.h"
#include "world/objects/object_remove.h"
#include "world/objects/objects.h"

namespace {

int32_t Operand(const VadaStep* s, int32_t i) { return s->code[s->pc + i]; }
int32_t Advance(const VadaStep* s) { return s->pc + VadaInstructionWords(s->code[s->pc]); }

// The slot the object's vadaSlot names, when the object owns it. Slot 0 is a
// valid slot, so an owner of slot 0 frees it too; an object that never
// compiled (whose vadaSlot is merely 0) owns nothing.
bool OwnsItsSlot(int32_t object) {
  const ObjectRecord& o = gObjects[object];
  return o.vadaSlot != 0 || VadaSlotOwner(0) == object;
}

// Expects the caller to have zeroed vadaFlags, which also drops VADA_FLAG_COMPILED from the
// previous script. The old code and strings are freed first, while vadaSlot still tells where they
// are.
void StartScriptOn(int32_t target, int32_t kind, bool selfSkirmish) {
  ObjectRecord& t = gObjects[target];
  if (OwnsItsSlot(target) && t.vadaSlot >= 0 && t.vadaSlot < VADA_SLOT_COUNT) FreeVadaScript(t.vadaSlot);
  t.vadaFlags |= VADA_FLAG_ACTIVE;
  // Only VADA_TRIGGER_RUN_SECC2 goes to the second handler, leaving the object's main behaviour
  // handler in place; the other two kinds replace the main one.
  InstallScriptRunner(target, kind == VADA_TRIGGER_RUN_SECC2);
  // The skirmish-set flag is inherited: a script that carries it passes it to the object it
  // starts, even with plain VADA_TRIGGER_RUN_C2.
  if (kind == VADA_TRIGGER_RUN_GENC2 || selfSkirmish) t.vadaFlags |= VADA_FLAG_SKIRMISH_SET;
}

// Everything needed from the instruction is read before StartScriptOn, which can free the code it
// stands in. A missing or neutral target is left alone, yet the ONCE form is still overwritten and
// so does not try again.
int32_t TurnMissionOn(VadaStep* s) {
  int32_t kind = Operand(s, 1);
  int32_t target = ResolveVadaObject(s->slot, Operand(s, 2));
  // Read before the target's flags are zeroed, because the target may be the running object
  // itself.
  bool selfSkirmish = (gObjects[s->object].vadaFlags & VADA_FLAG_SKIRMISH_SET) != 0;
  int32_t next = Advance(s);
  bool once = s->code[s->pc] == VADA_TURN_MISSION_ON_ONCE;
  if (target >= 0 && gPlacements[target].side != SIDE_NEUTRAL) {
    ObjectRecord& t = gObjects[target];
    t.vadaTriggerKind = kind;
    t.vadaScript = Operand(s, 3);
    t.vadaFlags = 0;
    if (kind == VADA_TRIGGER_RUN_C2 || kind == VADA_TRIGGER_RUN_SECC2 || kind == VADA_TRIGGER_RUN_GENC2)
      StartScriptOn(target, kind, selfSkirmish);
    // Aimed at the running object the command replaces this very script: the
    // call ends here, so no later step undoes the new script's flags.
    if (target == s->object) s->stop = true;
  }
  // The running slot's code may just have been freed; then nothing is rewritten.
  if (once && gVadaSlots.code[s->slot] == s->code)
    OverwriteWithNoop(s->code, s->pc, 4);
  // A changed pointer means the running slot's code was released, so the run has to stop before
  // another word is read through s->code.
  if (gVadaSlots.code[s->slot] != s->code) s->stop = true;
  return next;
}

// Register B is handled here because ResolveVadaObject knows only register A, the running object
// and unique ids.
int32_t DeleteObject(VadaStep* s) {
  int32_t operand = Operand(s, 1);
  int32_t object = operand == VADA_OBJECT_REGISTER_B ? FindVadaObject(gVadaSlots.registerB[s->slot])
                                                     : ResolveVadaObject(s->slot, operand);
  if (object >= 0) KillObject(object);
  return Advance(s);
}

// The object serves only to name the side that is paid. The amount grows with the game option: 500
// with option 2 adds 500 * 3 = 1500, and a negative amount takes supply away.
int32_t SetSupply(VadaStep* s) {
  int32_t operand = Operand(s, 1);
  int32_t object = operand == VADA_OBJECT_REGISTER_A ? FindVadaObject(gVadaSlots.registerA[s->slot])
                                                     : FindVadaObject(operand);
  if (object >= 0)
    AddScriptSideSupply(gPlacements[object].side, Operand(s, 2) * (VadaSupplyAmountOption() + 1));
  return Advance(s);
}

}  // namespace

bool IsVadaMissionOpcode(int32_t op) {
  switch (op) {
    case VADA_TURN_MISSION_ON: case VADA_TURN_MISSION_ON_ONCE: case VADA_EXIT_SCENERIO:
    case VADA_CLEAR_WINSET: case VADA_CLEAR_LOSESET: case VADA_DISABLE_WINSET:
    case VADA_DISABLE_LOSESET: case VADA_SET_MAIN_CLOCK: case VADA_DISABLE_TRIGCHECK:
    case VADA_ENABLE_TRIGCHECK: case VADA_SET_SUPPLY: case VADA_DELETE_OBJECT:
      return true;
    default: return false;
  }
}

// For the four trigger-group commands the first argument picks the win groups (true) or the lose
// groups (false), and the last one separates disabling from clearing.
int32_t RunVadaMissionCommand(VadaStep* s) {
  if (!s->gate) return Advance(s);
  switch (s->code[s->pc]) {
    case VADA_TURN_MISSION_ON:
    case VADA_TURN_MISSION_ON_ONCE: return TurnMissionOn(s);
    case VADA_EXIT_SCENERIO: gMissionOutcome = Operand(s, 1); break;
    case VADA_CLEAR_WINSET: VadaResetTriggerGroup(true, Operand(s, 1), false); break;
    case VADA_CLEAR_LOSESET: VadaResetTriggerGroup(false, Operand(s, 1), false); break;
    case VADA_DISABLE_WINSET: VadaResetTriggerGroup(true, Operand(s, 1), true); break;
    case VADA_DISABLE_LOSESET: VadaResetTriggerGroup(false, Operand(s, 1), true); break;
    case VADA_SET_MAIN_CLOCK: gStartClock = Operand(s, 1); break;
    case VADA_DISABLE_TRIGCHECK: VadaSetTriggerCheck(0); break;
    case VADA_ENABLE_TRIGCHECK: VadaSetTriggerCheck(1); break;
    case VADA_SET_SUPPLY: return SetSupply(s);
    case VADA_DELETE_OBJECT: return DeleteObject(s);
    default: break;
  }
  return Advance(s);
}
