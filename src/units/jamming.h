// Jamming: a jammer's radar scan jams the enemy ground units around it.
// Stand-in until its owner lands (units/jamming_standin.cpp): it counts the
// calls (units/jamming_standin.h).
#pragma once
#include <cstdint>

void JamEnemyUnits(int32_t jammer);
