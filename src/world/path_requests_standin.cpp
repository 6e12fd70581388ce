// Stand-ins until the owner of world/path_requests.h lands: plain answers.
#include "world/path_requests.h"
#include "world/world_trace.h"

void ResetPathUseCounters() {}

void CountPathUse(int32_t) {}

void ProcessPathRequest() { TraceWorldStep("ProcessPathRequest"); }

void AgePathRequests() {}

bool VadaCanPlanPath(int32_t, int32_t, int32_t) { return false; }
