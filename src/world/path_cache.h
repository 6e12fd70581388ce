// The path cache and the deferred path requests as the path search sees
// them. Stand-ins until their owner lands (path_cache_standin.cpp): nothing is
// cached, every store answers slot 0 and every request gets number 1; the
// calls are counted so tests can look.
#pragma once
#include <cstdint>

// A cached path usable from the start to the goal: its slot, with gPathResult,
// gLastStoredPath, gFirstWaypoint and gFirstWaypointCell filled; -1 none.
int32_t FindCachedPath(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Stores gPathResult (forward, or reversed) and returns its slot.
int32_t StoreCachedPath();
int32_t StoreReversedCachedPath();
// A deferred search from the start to the goal: request number 1..127, 0 none.
int32_t AddPathRequest(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Clears every request, the deferred search and its visited marks.
void ResetPathRequests();
// Frees cached paths and clears every object's path state.
void ClearPathCache();
