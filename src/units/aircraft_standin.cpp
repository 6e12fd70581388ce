// Stand-in until the take-off and landing code lands: no runway slots.
#include "units/aircraft.h"

bool HoldsRunwaySlot(int32_t, int32_t) { return false; }
