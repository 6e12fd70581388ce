// Stand-ins until the owner of units/task_forces.h lands: nothing moves.
#include "units/task_forces.h"

void SendTaskForceHome(int32_t) {}

void MoveTaskForceBehindLeader(int32_t) {}

void SetHomeAtTransport(int32_t) {}
