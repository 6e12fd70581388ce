// The battle-activity counter: the combat code raises it by one for each
// explosion and death seen in the view (the death steps, the death
// explosions and the impact effects of units/, not for infantry or particle
// objects); the battle snapshot reads and clears it to decide when the
// fighting is lively enough to take a picture.
//
// State: for the program; the snapshot clears it, and so does a game start
// (ResetDamageState).
#pragma once
#include <cstdint>

extern int32_t gBattleActivity;
