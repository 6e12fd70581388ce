// The path requests of the tick: the use counters of cached paths and the
// queue of path requests, served and aged once a tick.
// Stand-ins until the owner lands (world/path_requests_standin.cpp); the counters
// they keep for tests are in world/world_links_standin.h.
#pragma once
#include <cstdint>

void ResetPathUseCounters();
// Counts one use of the cached path the object follows, if any.
void CountPathUse(int32_t obj);
void ProcessPathRequest();
void AgePathRequests();

// PATHOK's second chance once the straight line is blocked: a path for the
// object to (x, y) can be planned. Placeholder until path following lands:
// no path is ever planned.
bool VadaCanPlanPath(int32_t object, int32_t x, int32_t y);
