// Stand-ins until the owner of world/unit_groups.h lands: plain answers.
#include "world/unit_groups.h"
#include "world/world_trace.h"

void LayOutFormations() { TraceWorldStep("LayOutFormations"); }

bool FollowFormation(int32_t) { return false; }

void SumAttackGroupDistances() {}
