// The battle-activity counter: the combat code raises it by one per impact,
// ground hit, death explosion and damage; the battle snapshot reads and
// clears it to decide when the fighting is lively enough to take a picture.
//
// State: for the program; the snapshot clears it.
#pragma once
#include <cstdint>

extern int32_t gBattleActivity;
