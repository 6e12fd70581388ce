// Weapon rules the unit services ask. Stand-ins until the weapon code lands
// (units/weapons_standin.cpp).
#pragma once
#include <cstdint>

// A ship can reach open water near the target (others always can).
bool IsWithinSeaReach(int32_t attacker, int32_t target);
// Chooses the weapon slot for the unit's current target; 1 when one was
// chosen. Placeholder: the weapon stays as it is (answers 1 when it has one).
int32_t ChooseWeaponForTarget(int32_t unit);
