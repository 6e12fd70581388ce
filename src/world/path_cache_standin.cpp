// Stand-ins: the path cache and the deferred requests are not built yet.
#include "world/path_cache.h"
#include "world/path_cache_standin.h"

// Counts build up across calls until ResetPathCacheRecorder.
PathCacheRecorder gPathCacheRecorder;

void ClearPathCache() {}

void ResetPathCacheRecorder() { gPathCacheRecorder = PathCacheRecorder{}; }

// Answers a miss even after a store, since the stores keep nothing.
int32_t FindCachedPath(int32_t, int32_t, int32_t, int32_t) { return -1; }

int32_t StoreCachedPath() {
  ++gPathCacheRecorder.stores;
  return 0;
}

int32_t StoreReversedCachedPath() {
  ++gPathCacheRecorder.reversedStores;
  return 0;
}

int32_t AddPathRequest(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  ++gPathCacheRecorder.requests;
  int32_t* last = gPathCacheRecorder.lastRequest;
  last[0] = x0;
  last[1] = y0;
  last[2] = x1;
  last[3] = y1;
  return 1;
}

// Counts the call but leaves requests and lastRequest standing; ResetPathCacheRecorder is what
// zeroes them.
void ResetPathRequests() { ++gPathCacheRecorder.resets; }
