// Flow and script-state commands.
#include "mission/skirmish_setup.h"
#include "vada_code.h"
#include "vada_interpreter.h"
#include "vada_links.h"
#include "vada_run_internal.h"
#include "vada_slots.h"
#include "platform/program_exit.h"
#include "platform/random.h"
#include "platform/graphics/saturate.h"
#include "world/world_tick.h"

namespace {

int32_t Operand(const VadaStep* s, int32_t i) { return s->code[s->pc + i]; }
int32_t Advance(const VadaStep* s) { return s->pc + VadaInstructionWords(s->code[s->pc]); }

int32_t JumpTo(int32_t target) {
  if (target < 0) FatalError("Goto without a Label");
  return target;
}

// A jump back that does not land on an instruction ends the script instead of
// running operand words as code.
// A jump back by a number near the 32-bit limits leaves the code, which ends
// the script too.
int32_t RepeatBack(VadaStep* s, int32_t back) {
  const int64_t target = int64_t{s->pc} - back;
  if (target < 0 || target > INT32_MAX) {
    s->ended = true;
    return -1;
  }
  if (!IsVadaInstructionStart(s->slot, static_cast<int32_t>(target))) s->ended = true;
  return static_cast<int32_t>(target);
}

int32_t WaitForTime(VadaStep* s) {
  if (!s->gate) return Advance(s);
  ClearStreamFlag(s->slot);
  s->code[s->pc] = VADA_WAITING;
  // A wait past the end of the tick clock's range waits for ever.
  s->code[s->pc + 1] = SaturateInt32(int64_t{gMissionTicks} + Operand(s, 1));
  return s->pc;
}

// With a false gate the waiting form advances and keeps its deadline.
int32_t Waiting(VadaStep* s) {
  if (!s->gate) return Advance(s);
  if (gMissionTicks < Operand(s, 1)) return s->pc;
  s->code[s->pc] = VADA_WAITFORTIME;
  s->code[s->pc + 1] = Operand(s, 2);
  return Advance(s);
}

int32_t RepeatIfEasy(VadaStep* s) {
  ClearStreamFlag(s->slot);
  int32_t back = Operand(s, 1);
  if (!gSkirmishGame || gSkirmishDifficulty == 0) return RepeatBack(s, back);
  if (gSkirmishDifficulty == 1) {
    AddScriptSideSupply(2, gLastEnemySupplyThreshold / 2);
    return RepeatBack(s, back);
  }
  AddScriptSideSupply(2, 50 + gLastEnemySupplyThreshold);
  gLastEnemySupplyThreshold = 0;
  return Advance(s);
}

}  // namespace

bool IsVadaFlowOpcode(int32_t op) {
  switch (op) {
    case VADA_WAITFORTIME: case VADA_WAITING: case VADA_GOTO: case VADA_GOSUB: case VADA_RETURN:
    case VADA_NOOP: case VADA_PRINT_FOUND_ID: case VADA_CLEARTARGETS: case VADA_REPEAT:
    case VADA_REPEATIFEASY: case VADA_LOOPCOUNT: case VADA_BEGINSTREAM: case VADA_ENDSTREAM:
    case VADA_RANDOMSEED: case VADA_SETSKIRMPTR: case VADA_VADA_IN_USE: case VADA_VADA_FREE:
    case VADA_END:
      return true;
    default: return false;
  }
}

int32_t RunVadaFlowCommand(VadaStep* s) {
  int32_t op = s->code[s->pc];
  if (op == VADA_END) {
    s->ended = true;
    return s->pc;
  }
  if (op == VADA_WAITFORTIME) return WaitForTime(s);
  if (op == VADA_WAITING) return Waiting(s);
  if (!s->gate) return Advance(s);
  int32_t slot = s->slot;
  switch (op) {
    case VADA_GOTO:
      ClearStreamFlag(slot);
      return JumpTo(Operand(s, 1));
    case VADA_GOSUB:
      gVadaSlots.gosubReturn[slot] = s->pc + 2;
      return JumpTo(Operand(s, 1));
    case VADA_RETURN: return gVadaSlots.gosubReturn[slot];
    case VADA_REPEAT:
      ClearStreamFlag(slot);
      return RepeatBack(s, Operand(s, 1));
    case VADA_REPEATIFEASY: return RepeatIfEasy(s);
    case VADA_LOOPCOUNT:
      if (Operand(s, 1) == 0)
        gVadaSlots.loopCounter[slot] = 0;
      else
        gVadaSlots.loopCounter[slot] = SaturateInt32(int64_t{gVadaSlots.loopCounter[slot]} + Operand(s, 1));
      break;
    case VADA_BEGINSTREAM: gVadaSlots.slotFlags[slot] |= VADA_SLOT_STREAM; break;
    case VADA_ENDSTREAM: ClearStreamFlag(slot); break;
    case VADA_RANDOMSEED: SeedRandom(static_cast<uint32_t>(Operand(s, 1))); break;
    case VADA_SETSKIRMPTR: gSkirmishScriptSet = Operand(s, 1); break;
    case VADA_VADA_IN_USE:
    case VADA_VADA_FREE: return s->pc;  // no action: the script stays here
    default: break;                     // NOOP, PRINT_FOUND_ID, CLEARTARGETS
  }
  return Advance(s);
}
