// Stand-ins until the owner of the flight rules lands: plain answers.
#include "world/unit_motion.h"

void AvoidMidAirCollision(int32_t) {}

bool IsStraightLineClear(int32_t, int32_t, int32_t) { return true; }

void AdjustFlightAltitude(int32_t) {}
