// The combat state a mission keeps between ticks. Stand-in until its owner
// lands (units/mission_combat_standin.cpp): clearing does nothing.
#pragma once
#include <cstdint>

void ClearMissionCombatState();
