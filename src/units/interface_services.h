// What the mission frame asks of the units between its steps: the screen flash, the map-click flag, the
// side-elimination test, damage by key and formation
// categories, and the formation icons a mission loads. The formation ones are
// answered by units/groups/formations.cpp; the flash is drawn by view/screen_flash.cpp;
// the map-click flag and the elimination test are units/statistics.cpp's.
#pragma once
#include <cstdint>

#include "units/groups/task_forces.h"  // PropagateGroupNumber
#include "units/combat/damage.h"        // ApplyDamage

// Loads the 8 formation icons (a missing file leaves its icon empty).
void LoadFormationIcons();
// While gScreenFlash runs: the white glow over the whole screen, one step weaker each frame.
void DrawScreenFlash();
// Clears the map-click flag once it is set (drawn is not used).
void ResetMapClickFlag(int32_t drawn);
// 0 while both sides stand, 1 the enemy side is gone, 2 the own side is gone.
// Skirmishes test side 1 at every 10th call of a round of 20; side 2 at the
// 20th (network games from tick 101, only objects of players in the game).
// A unit counts while on the ground, a helicopter, or an aircraft sent home
// without ammunition. A network victory message gives 2 at once.
int32_t CheckSideEliminated();
// The formation category of the selected units: 1 land only, 2 aircraft
// only, else 0.
int32_t GetFormationCategory();
