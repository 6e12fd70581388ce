// Shared by the units' script command files (units/script_*.cpp): one
// command's context and the operand and order helpers they all use.
#pragma once
#include <cstdint>

struct ScriptCommand {
  int32_t object;  // the running object
  int32_t slot;
  int32_t* code;
  int32_t pc;
  bool stepAgain = false;
  int32_t Op(int32_t i) const { return code[pc + i]; }
};

// Each runs a command whose gate was true; returns the new pc (pc to stay).
int32_t RunScriptOrderCommand(ScriptCommand* c);
int32_t RunScriptSearchCommand(ScriptCommand* c);
int32_t RunScriptBuildCommand(ScriptCommand* c);
bool IsScriptSearchOpcode(int32_t op);
bool IsScriptBuildOpcode(int32_t op);

// The object of register B (or A), -1 when it names none.
int32_t ScriptRegisterB(int32_t slot);
int32_t ScriptRegisterA(int32_t slot);
// Found, placement state not 1 (projectile) and not on side 3.
bool IsUsableScriptUnit(int32_t unit);
// The order prelude: the next order is queued when the slot queues orders;
// otherwise the unit first leaves every order list, so the order replaces
// what it was doing.
void PrepareScriptOrder(int32_t slot, int32_t unit);
// IssueOrder after the prelude; the queue switch is put back afterwards.
void IssueScriptOrder(int32_t slot, int32_t unit, int32_t x, int32_t y, int32_t target, int32_t order);
// The object's position, truncated.
int32_t ObjectX(int32_t obj);
int32_t ObjectY(int32_t obj);
void ClearScriptStream(int32_t slot);
