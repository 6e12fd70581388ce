// Stand-ins until the take-off and landing code lands: no runway slots are
// held, and every runway is free at once.
#include "units/aircraft.h"

bool HoldsRunwaySlot(int32_t, int32_t) { return false; }

int32_t ReserveRunwaySlot(int32_t, int32_t) { return 1; }
