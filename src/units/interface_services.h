// What the mission frame asks of the units between its steps: the screen flash, the map-click flag, the
// side-elimination test, damage by key and formation
// categories, and the formation icons a mission loads. The formation ones are
// answered by units/formations.cpp; the others are stand-ins until their
// owner lands (units/interface_services_standin.cpp; the list of them and
// what they count: units/interface_services_standin.h).
#pragma once
#include <cstdint>

#include "units/task_forces.h"  // PropagateGroupNumber
#include "units/damage.h"        // ApplyDamage

// Loads the 8 formation icons (a missing file leaves its icon empty).
void LoadFormationIcons();
void DrawScreenFlash();
void ResetMapClickFlag(int32_t drawn);
// 0 while both sides stand, 1 the enemy side is gone, 2 the own side is gone.
int32_t CheckSideEliminated();
// The formation category of the selected units: 1 land only, 2 aircraft
// only, else 0.
int32_t GetFormationCategory();
