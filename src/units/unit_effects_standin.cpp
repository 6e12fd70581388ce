// Stand-ins until the owners of units/unit_effects.h land: nothing happens.
#include "units/unit_effects.h"

void CountUnitDestroyed(int32_t) {}
