// Stand-in until the open-water search lands: no water is ever found.
#include "world/path_following.h"

int32_t FindNearestOpenWater(int32_t, int32_t, int32_t*, int32_t*) { return 0; }
