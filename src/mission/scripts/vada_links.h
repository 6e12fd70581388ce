// What the command scripts ask of modules elsewhere. The unit, search and
// build commands are mission/scripts/script_unit_commands.h's (the units answer).
// tests/mission/scripts/vada_links_test.cpp lists the answers scripts rely on.
#pragma once
#include <cstdint>

// The object lookup by id is world/unit_queries.h's (FindObjectByUniqueId, the heading control's),
// path planning world/paths/path_following.h's (VadaCanPlanPath), the kill ring
// world/combat.h's (VadaTakeKilledResource).

// ---- mission state

// The phase, trigger-outcome and trigger-check calls are mission/triggers/mission_outcome.h's.
// The SUPPLY_AMOUNT game option (the game options answer, shell/game_options.cpp).
int32_t VadaSupplyAmountOption();
