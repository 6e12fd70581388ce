// Stand-in until its owner lands: the unit's home stays where it is.
#include "units/task_forces.h"

void SetHomeAtTransport(int32_t) {}
