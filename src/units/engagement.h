// Automatic engagement and attack groups as the travel behaviours call them.
// Stand-ins until their owner lands (units/engagement_standin.cpp): nobody
// engages by itself and attack groups hand out no targets.
#pragma once
#include <cstdint>

// 0 when the unit may not engage now, else 1.
int32_t EngageNearbyEnemies(int32_t unit);
// The next target of the unit's attack group, -1 none.
int32_t FindAttackGroupTarget(int32_t unit);
// The engagement rule of guarding units: the unit takes on the target found.
void EngageFoundTarget(int32_t unit, int32_t target);
