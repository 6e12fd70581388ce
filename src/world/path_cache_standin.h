// What the path-cache stand-ins were asked, for tests.
#pragma once
#include <cstdint>

// What the stand-ins were asked since the last ResetPathCacheRecorder.
struct PathCacheRecorder {
  int32_t stores, reversedStores, requests, resets;
  int32_t lastRequest[4];  // start x, y, goal x, y
};
extern PathCacheRecorder gPathCacheRecorder;
void ResetPathCacheRecorder();
