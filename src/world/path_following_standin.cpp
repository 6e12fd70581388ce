// Stand-ins until path following lands: no path is ever planned.
#include "world/path_following.h"

int32_t StartPathMove(int32_t, int32_t, int32_t) { return 0; }
int32_t PlanPathForObject(int32_t, float, float, float, float, float*, float*, int32_t) { return 0; }
int32_t AdjustDestination(int32_t, int32_t, int32_t, int32_t*, int32_t*) { return 0; }
int32_t AdvanceObjectPath(int32_t, int32_t) { return 0; }
int32_t FollowPathBehaviour(int32_t) { return 1; }
bool VadaCanPlanPath(int32_t, int32_t, int32_t) { return false; }
