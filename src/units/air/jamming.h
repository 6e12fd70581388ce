// Jamming: a jammer's radar scan jams the enemy ground units in a circle of
// its detection range ahead of it (only where the world is decided: single
// player or the server). A jammed unit's jamTicks run from 180 down; while
// they are 132 or more it cannot be jammed again.
#pragma once
#include <cstdint>

void JamEnemyUnits(int32_t jammer);
