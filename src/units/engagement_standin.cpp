// Stand-ins until the owner of units/engagement.h lands: no engagement.
#include "units/engagement.h"

int32_t EngageNearbyEnemies(int32_t) { return 0; }

int32_t FindAttackGroupTarget(int32_t) { return -1; }

void EngageFoundTarget(int32_t, int32_t) {}
