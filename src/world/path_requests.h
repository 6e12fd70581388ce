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
