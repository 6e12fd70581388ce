// Stand-ins until the owner of the flight rules lands: plain answers.
#include "world/unit_motion.h"

bool IsStraightLineClear(int32_t, int32_t, int32_t) { return true; }
