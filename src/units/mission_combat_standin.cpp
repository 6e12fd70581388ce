/*
 * Gives ClearMissionCombatState an empty body, so calling it changes nothing.
 */
#include "units/mission_combat.h"

void ClearMissionCombatState() {}
