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

// The object lookup by id is world/unit_queries.h's (FindObjectByUniqueId, the heading control's),
// path planning world/path_following.h's (VadaCanPlanPath), the kill ring
// world/combat.h's (VadaTakeKilledResource).

// ---- mission state

// The phase, trigger-outcome and trigger-check calls are mission/mission_outcome.h's.
// The SUPPLY_AMOUNT game option (the game options answer, shell/game_options.cpp).
int32_t VadaSupplyAmountOption();

// ---- the unit, search and build commands

// Runs one of MOVE_UNIT .. POP_ID, SEARCHTOBUILD and BUILD at the slot's pc.
// Returns the words to advance (0 to stay) and sets *stepAgain when the
// interpreter is to run one more step in this tick. Placeholder: advances by
// the instruction's length and records the opcode in gVadaLinkLog.
int32_t VadaRunUnitCommand(int32_t slot, const int32_t* code, int32_t pc, bool gate,
                           bool* stepAgain);
