// Stand-ins until the owner of world/path_following.h lands: no path.
#include "world/path_following.h"

int32_t StartPathMove(int32_t, int32_t, int32_t) { return 0; }

int32_t PlanPathForObject(int32_t, float, float, float, float, int32_t*, int32_t*, int32_t) { return 0; }
