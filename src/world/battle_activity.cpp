/*
 * Gives the shared activity counter its one definition, starting at zero.
 */
#include "world/battle_activity.h"

int32_t gBattleActivity = 0;
