// Shared by the interpreter's files: one instruction's context and result.
#pragma once
#include <cstdint>

struct VadaStep {
  int32_t object;  // the running object
  int32_t slot;
  int32_t* code;
  int32_t pc;      // the instruction's position
  bool gate;       // the result of the gates before it
  // Results:
  bool ended = false;      // the script has ended (END, or a bad jump target)
  bool stepAgain = false;  // run one more step in this tick
  bool stop = false;       // return from this call at once
};

// Each returns the new pc; returning step->pc means the instruction stays.
int32_t RunVadaFlowCommand(VadaStep* step);
int32_t RunVadaMissionCommand(VadaStep* step);
int32_t RunVadaMessageCommand(VadaStep* step);
int32_t RunVadaInterfaceCommand(VadaStep* step);
// MAKE_PATROL_PATH and ADD_UNIT_TO_PATROL (mission/scripts/vada_patrol_commands.cpp).
int32_t RunVadaPatrolCommand(VadaStep* step);

bool IsVadaFlowOpcode(int32_t op);
bool IsVadaMissionOpcode(int32_t op);
bool IsVadaMessageOpcode(int32_t op);
bool IsVadaInterfaceOpcode(int32_t op);
bool IsVadaPatrolOpcode(int32_t op);
bool IsVadaUnitOpcode(int32_t op);

// Overwrites n words at pc with NOOP.
void OverwriteWithNoop(int32_t* code, int32_t pc, int32_t n);
// True when pc starts an instruction of the slot's code.
bool IsVadaInstructionStart(int32_t slot, int32_t pc);
void ClearStreamFlag(int32_t slot);
