// What the mission frame asks of the units between its steps: the alert box
// and ticker, the screen flash, the map-click flag, the
// side-elimination test, damage by key and formation
// categories, and the formation icons a mission loads. Stand-ins until their
// owner lands (units/interface_services_standin.cpp; the list of them and
// what they count: units/interface_services_standin.h).
//
// State: the ticker's lines are per mission (ClearAlertTicker at set-up).
#pragma once
#include <cstdint>

#include "units/task_forces.h"  // PropagateGroupNumber
#include "world/effects.h"       // ApplyDamage

void LoadFormationIcons();
void ClearAlertTicker();
// Erases the alert box of the last frame (mode 1: the mission frame).
void EraseAlertBox(int32_t mode);
void DrawAlertTicker(int32_t mode);
void DrawScreenFlash();
void ResetMapClickFlag(int32_t drawn);
// 0 while both sides stand, 1 the enemy side is gone, 2 the own side is gone.
int32_t CheckSideEliminated();
// The formation category of the selected group, 0 none.
int32_t GetFormationCategory();
