// Stand-in until the landing request lands: every request is granted.
#include "units/flight.h"

int32_t ReturnToNearestBase(int32_t, float) { return 1; }
