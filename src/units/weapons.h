// Weapon rules the unit services ask. Stand-ins until the weapon code lands
// (units/weapons_standin.cpp).
#pragma once
#include <cstdint>

// A ship can reach open water near the target (others always can).
bool IsWithinSeaReach(int32_t attacker, int32_t target);
