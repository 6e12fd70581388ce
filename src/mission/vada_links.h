// What the command scripts ask of modules elsewhere. The unit, search and
// build commands are mission/script_unit_commands.h's (the units answer).
// tests/mission/vada_links_test.cpp lists the answers scripts rely on.
#pragma once
#include <cstdint>

// The object lookup by id is world/unit_queries.h's (FindObjectByUniqueId, the heading control's),
// path planning world/path_following.h's (VadaCanPlanPath), the kill ring
// world/combat.h's (VadaTakeKilledResource).

// ---- mission state

// The phase, trigger-outcome and trigger-check calls are mission/mission_outcome.h's.
// The SUPPLY_AMOUNT game option (the game options answer, shell/game_options.cpp).
int32_t VadaSupplyAmountOption();
