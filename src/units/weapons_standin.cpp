// Stand-in until the weapon code lands: every unit reaches its target.
#include "units/weapons.h"

bool IsWithinSeaReach(int32_t, int32_t) { return true; }
