// Stand-in until the selection code counts this player's units: the counts
// stay as they are.
#include "shell/unit_counts.h"

int32_t gLocalObjectCount;
int32_t gLocalUnitCount;

void CountLocalPlayerUnits() {}
