// Objects that depend on an owner (their creationTag holds its UniqueId, or
// the plane parked on an air-park marker) take the damage done to it. The
// body is units/statistics.cpp's.
#pragma once
#include <cstdint>

void DamageDependentObjects(int32_t owner, int32_t damage, int32_t attacker, int32_t x, int32_t y);
