/*
 * Helpers the script commands share: installing the runner on an object, reaching the side supply
 * store, and walking or blanking compiled code. The code helpers work on the flat word array,
 * where only a walk from the start tells opcodes from operands.
 */
#include "vada_code.h"
#include "vada_interpreter.h"
#include "vada_run_internal.h"
#include "vada_slots.h"
#include "world/behaviour_table.h"
#include "world/objects/objects.h"
#include "world/world_tick.h"

void InstallScriptRunner(int32_t object, bool second) {
  if (!IsValidSlot(object)) return;
  BehaviourHandlerId runner = HandlerIdOf(RUN_C2);
  if (second)
    gObjects[object].secondHandler = runner;
  else
    gObjects[object].behaviourHandler = runner;
}

int32_t GetScriptSideSupply(int32_t side) { return side == 1 || side == 2 ? gSideSupply[side - 1] : 0; }

void AddScriptSideSupply(int32_t side, int32_t amount) {
  if (side == 1 || side == 2) gSideSupply[side - 1] += amount;
}

// n should span the whole instruction, or a leftover operand could be read as an opcode. The limit
// is the size of the code block, not the script's length.
void OverwriteWithNoop(int32_t* code, int32_t pc, int32_t n) {
  if (!code) return;
  for (int32_t i = 0; i < n && pc + i < VADA_CODE_WORDS; ++i) code[pc + i] = VADA_NOOP;
}

// An operand can hold the same number as an opcode, so the code is walked from word 0. With a
// six-word instruction at 0, pc 6 is a start if the code goes on, but pc 3 is not, as the walk
// steps from 0 to 6.
bool IsVadaInstructionStart(int32_t slot, int32_t pc) {
  const int32_t* code = gVadaSlots.code[slot];
  int32_t length = gVadaSlots.length[slot];
  if (!code) return false;
  for (int32_t at = 0; at < length;) {
    if (at == pc) return true;
    if (at > pc) return false;
    int32_t words = VadaInstructionWords(code[at]);
    if (words == 0) return false;
    at += words;
  }
  return false;
}

void ClearStreamFlag(int32_t slot) { gVadaSlots.slotFlags[slot] &= ~VADA_SLOT_STREAM; }

// Also lists the two patrol opcodes that IsVadaPatrolOpcode accepts, so the order in which a
// caller asks decides who runs them.
bool IsVadaUnitOpcode(int32_t op) {
  switch (op) {
    case VADA_MULTICOMMANDS: case VADA_MOVE_UNIT: case VADA_SAD_UNIT: case VADA_STOP_UNIT:
    case VADA_RETURN_TO_BASE: case VADA_CLEAR_VECHICLE_MISSION: case VADA_RANDOM_SAD:
    case VADA_ATKUNIT: case VADA_PCKUNIT: case VADA_PRTCTUNIT: case VADA_PTRLUNIT:
    case VADA_DRPUNIT: case VADA_SPLYUNIT: case VADA_QTSPLYUNIT: case VADA_LOADUNIT:
    case VADA_RCNUNIT: case VADA_MOVEDEPLOYMENT: case VADA_MOVEDEPLOYSTART: case VADA_SHORESIDE:
    case VADA_MAKE_PATROL_PATH: case VADA_ADD_UNIT_TO_PATROL: case VADA_FINDARESOURCEID:
    case VADA_CLEARARESOURCEID: case VADA_PUSH_ID: case VADA_POP_ID: case VADA_SEARCHTOBUILD:
    case VADA_BUILD:
      return true;
    default: return false;
  }
}
