// What the command scripts need from modules that are not built yet: each is
// one placeholder with a plain answer, so that the compiler and interpreter
// are whole now and each later module replaces exactly one function here.
// tests/mission/vada_links_test.cpp lists every placeholder and its answer.
//
// Tables: the placeholder state (mission/vada_links_standin.h) is cleared by
// ResetVadaLinks (tests) and is
// otherwise program-wide.
#pragma once
#include <cstdint>

// ---- objects

// The slot of the object with that unique id, or 0 when none. Placeholder: a
// scan of the live slots (the real lookup also keeps a cache).
int32_t VadaFindObjectByUniqueId(int32_t id);

// ---- map

// PATHOK's second chance once the straight line is blocked: a path for the
// object to (x, y) can be planned. Placeholder until path following lands:
// no path is ever planned.
bool VadaCanPlanPath(int32_t object, int32_t x, int32_t y);

// ---- mission state

// Looks up a resource in the ring of recent kills, consuming the entry found;
// true when it was there. Placeholder: never.
bool VadaTakeKilledResource(int32_t resource);
// The phase, trigger-outcome and trigger-check calls are mission/mission_outcome.h's.
// The SUPPLY_AMOUNT game option.
int32_t VadaSupplyAmountOption();

// ---- the unit, search and build commands

// Runs one of MOVE_UNIT .. POP_ID, SEARCHTOBUILD and BUILD at the slot's pc.
// Returns the words to advance (0 to stay) and sets *stepAgain when the
// interpreter is to run one more step in this tick. Placeholder: advances by
// the instruction's length and records the opcode in gVadaLinkLog.
int32_t VadaRunUnitCommand(int32_t slot, const int32_t* code, int32_t pc, bool gate,
                           bool* stepAgain);
