// The deferred path requests: searches that ran out of budget continue here,
// one request a tick in a time-sliced search with a larger node table, and
// the waiting units pick up the result (world/paths/path_following.h). Also the
// tick's upkeep of the path cache's reference counts.
//
// A done request stays readable while a unit counted in the tick's first
// pass still waits on it, and the slot of its path counts as followed
// meanwhile, so neither the record nor the path can be taken by another
// before the unit that asked has read it. The record keeps the start and
// goal it was asked for, so a reader can tell its own result from another's.
//
// Tables: cleared by ResetPathRequests (with the path cache, when the pass
// grid is made or refreshed, at teardown).
#pragma once
#include <cstdint>

constexpr int32_t PATH_REQUEST_RECORDS = 128;  // numbers 1..127; 0 is none
constexpr int32_t PATH_REQUEST_NODES = 16384;

enum PathRequestState : int32_t {
  REQUEST_FREE = 0,
  REQUEST_PENDING = 1,
  REQUEST_SEARCHED = 4,  // done by the deferred search
  REQUEST_ANSWERED = 8,  // done from the cache, or failed
};

struct PathRequestRecord {
  int32_t requestState;  // counts down each tick once done; 2 or more: done
  // What was asked (kept once done).
  int32_t startX, startY, goalX, goalY;
  // The answer: cache slot (-1 none), first cell x, y and index (y x grid
  // width + x). All four -1: the search failed. A slot of -1 with a first
  // cell: a path of one cell, or one the full cache would not take.
  int32_t slot, cellX, cellY, cellIndex;
  int32_t waiters;  // units counted this tick as waiting on it
};

extern PathRequestRecord gPathRequests[PATH_REQUEST_RECORDS];

// First step of the tick: every cached path's reference count (and every
// request's waiters) becomes 0.
void ResetPathUseCounters();
// In the tick's first pass, for each object: a unit following a cached path
// counts as one use of it; a unit waiting on a request counts as its waiter
// (and as a use of the path of a done one).
void CountPathUse(int32_t obj);
// Once a tick after the objects: advances one pending request.
void ProcessPathRequest();
// Once a tick after ProcessPathRequest: done requests count down and are
// cleared below 3 unless a unit still waits on them.
void AgePathRequests();
// The record of a request number, null outside 1..127.
PathRequestRecord* PathRequestAt(int32_t number);
// A waiting unit has read its request's answer.
void ReleasePathRequest(int32_t number);
// The nodes of the deferred search under way (0 none), for tests and benchmarks.
int32_t DeferredSearchNodeCount();
