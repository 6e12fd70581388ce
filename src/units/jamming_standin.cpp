// Stand-in until the owner of units/jamming.h lands: counts its calls.
#include "units/jamming.h"
#include "units/jamming_standin.h"

int32_t gJamCalls;

void JamEnemyUnits(int32_t) { ++gJamCalls; }
