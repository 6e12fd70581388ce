/*
 * Runs queued path searches in slices over many ticks and keeps each answer until the units
 * waiting for it have read it. A request is pending until ProcessPathRequest answers it, either
 * from the path cache or by a search whose result is stored there. One node table, one visited map
 * and one search state are shared, so a single search is under way at a time. ResetPathUseCounters
 * must run before the objects are counted with CountPathUse, and those counts decide which answers
 * AgePathRequests may clear.
 */
#include "path_requests.h"

#include <algorithm>
#include <climits>

#include "world/behaviour_table.h"
#include "line_tests.h"
#include "world/map/map_store.h"
#include "world/objects/objects.h"
#include "pass_grid.h"
#include "path_cache.h"
#include "path_search.h"
#include "path_search_internal.h"
#include "world/map/terrain_query.h"
#include "world/map/terrain_types.h"
#include "world/world_trace.h"

// Record 0 is never handed out, because 0 means no request and a unit stores the number negated in
// pathState.
PathRequestRecord gPathRequests[PATH_REQUEST_RECORDS];

namespace {

constexpr int32_t LAST_REQUEST = PATH_REQUEST_RECORDS - 1;
constexpr int32_t REQUEST_TABLE_SIZE = PATH_REQUEST_NODES + PATH_NODE_OVERRUN;
// A search stopped with this many nodes or more is finished, not resumed.
constexpr int32_t RESUME_BELOW = PATH_REQUEST_NODES - 2;
constexpr int32_t LINK_CELL_COST = 30;
constexpr uint32_t SLICE_MS = 4;
constexpr int32_t SLICE_MIN_NODES = 32;
constexpr int32_t SLICE_MAX_NODES = 256;
constexpr int32_t CLEARED_BELOW = 3;

PathNodeRecord gRequestNodes[REQUEST_TABLE_SIZE];
int32_t gRequestNodeCount;
int32_t gRequestOpen[REQUEST_TABLE_SIZE];
int32_t gRequestOpenWaypoints[REQUEST_TABLE_SIZE];
PathSpace gRequestSpace{gRequestNodes,  &gRequestNodeCount, REQUEST_TABLE_SIZE, nullptr, PATH_REQUEST_NODES, INT32_MAX,
                        LINK_CELL_COST, 0,                  true,               {gRequestOpen, 0},
                        {gRequestOpenWaypoints, 0},         0};

// The search under way between ticks.
struct DeferredSearch {
  int32_t request;     // 0 none
  int32_t lastChosen;  // where the round-robin scan goes on from
  PathSearch s;
};
DeferredSearch gDeferred;

bool Sees(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  return IsDirectLineBlocked(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
                             static_cast<float>(y1)) == 0;
}

// Round robin, so that low numbers cannot starve high ones. After request 5 the scan goes 6, 7 and
// on to 127, then 1 to 5; after 127 it starts with (127 + 1 - 1) % 127 + 1 = 1.
int32_t ChooseRequest() {
  for (int32_t k = 1; k <= LAST_REQUEST; ++k) {
    int32_t r = (gDeferred.lastChosen + k - 1) % LAST_REQUEST + 1;
    if (gPathRequests[r].requestState == REQUEST_PENDING) return r;
  }
  return 0;
}

// A blocked start moves to the first of the eight nearest offsets whose cell
// is open and whose ground is of the start's class.
void MoveBlockedStart(PathSearch* s) {
  static constexpr int32_t kOffsets[8][2] = {{32, 0}, {-32, 0}, {0, -32}, {0, 32},
                                             {64, 0}, {-64, 0}, {0, -64}, {0, 64}};
  if (!IsPassCellBlocked(s->startX, s->startY)) return;
  // Taken from the blocked point itself, so the start never moves onto ground of another class.
  // When none of the offsets fits, the start stays where it is.
  int32_t wanted = PassClass(GetTerrainTypeAt(s->startX, s->startY));
  for (const auto& o : kOffsets) {
    int32_t px = s->startX + o[0], py = s->startY + o[1];
    if (IsPassCellBlocked(px, py)) continue;
    if (PassClass(GetTerrainTypeAt(px, py)) != wanted) continue;
    s->startX = px;
    s->startY = py;
    return;
  }
}

void BeginRequestSearch(int32_t r) {
  const PathRequestRecord& q = gPathRequests[r];
  int32_t w = static_cast<int32_t>(gMapWidth * MAP_CELL_UNITS), h = static_cast<int32_t>(gMapHeight * MAP_CELL_UNITS);
  PathSearch& s = gDeferred.s;
  s = PathSearch{};
  // The inner max keeps the upper bound at 0 or more on an empty map, since std::clamp needs its
  // bounds in order.
  s.startX = std::clamp(q.startX, 0, std::max(0, w - 1));
  s.startY = std::clamp(q.startY, 0, std::max(0, h - 1));
  s.goalX = std::clamp(q.goalX, 0, std::max(0, w - 1));
  s.goalY = std::clamp(q.goalY, 0, std::max(0, h - 1));
  s.startClass = PassClass(GetTerrainTypeAt(s.startX, s.startY));
  MoveBlockedStart(&s);
  s.startCellX = s.startX / PASS_CELL_UNITS;
  s.startCellY = s.startY / PASS_CELL_UNITS;
  s.goalCellX = s.goalX / PASS_CELL_UNITS;
  s.goalCellY = s.goalY / PASS_CELL_UNITS;
  s.bestTotal = INT32_MAX;
  ClearCellBits(gRequestVisitedBits);
  gRequestSpace.visited = gRequestVisitedBits;
  BeginSearchLoop(&gRequestSpace, &s);
  gDeferred.request = r;
}

// The state is also the answer's remaining life: AgePathRequests counts it down, so the value
// passed here sets how long the answer is kept.
void Finish(int32_t r, int32_t state, int32_t slot, int32_t cx, int32_t cy, int32_t index) {
  PathRequestRecord& q = gPathRequests[r];
  q.requestState = state;
  q.slot = slot;
  q.cellX = cx;
  q.cellY = cy;
  q.cellIndex = index;
}

// Leaves gDeferred.s and lastChosen alone: FinishFromSearch still reads the start afterwards, and
// the round robin goes on from its place.
void DropSearch() {
  ClearCellBits(gRequestVisitedBits);
  gRequestNodeCount = 0;
  gDeferred.request = 0;
}

// The chain from the start's successor to the goal cell, forward. A chain
// longer than the result holds keeps its first part: the unit re-plans
// where it ends, since the goal is not in sight there.
void ListRequestCells() {
  static int32_t chain[REQUEST_TABLE_SIZE];
  int32_t length = 0;
  // Walks the parent links from node 0, the goal end, and stops before node 1, the start. A chain
  // 0, 9, 4 is then listed as the cells of 4, 9, 0. The length test also ends the walk should the
  // links ever form a loop.
  for (int32_t i = 0; i >= 0 && i != 1 && i < gRequestNodeCount && length < REQUEST_TABLE_SIZE;
       i = gRequestNodes[i].parent)
    chain[length++] = i;
  gPathResult.count = 0;
  for (int32_t k = length - 1; k >= 0 && gPathResult.count < PATH_RESULT_CAPACITY; --k) {
    if (k > 0) gRequestNodes[chain[k]].child = chain[k - 1];
    gPathResult.x[gPathResult.count] = gRequestNodes[chain[k]].cellX;
    gPathResult.y[gPathResult.count] = gRequestNodes[chain[k]].cellY;
    ++gPathResult.count;
  }
}

void FinishFromSearch(int32_t r) {
  const PathSearch& s = gDeferred.s;
  if (!s.goalSeen) {
    DropSearch();
    // The cell index of -1 is what makes a waiting unit give up.
    Finish(r, REQUEST_ANSWERED, -1, -1, -1, -1);
    return;
  }
  // Must come before DropSearch, which sets the node count to 0 and would leave nothing to list.
  ListRequestCells();
  DropSearch();
  SmoothPathCells(s.startX, s.startY);
  int32_t slot = -1;
  // A single cell is not worth a slot: the answer carries the cell itself, and slot -1 gives the
  // unit pathState 0. Longer paths are also stored reversed, for units going the other way.
  if (gPathResult.count > 1) {
    StoreReversedCachedPath();
    slot = StoreCachedPath();
  }
  int32_t cx = gPathResult.x[0], cy = gPathResult.y[0];
  Finish(r, REQUEST_SEARCHED, slot, cx, cy, cy * gPassGridWidth + cx);
}

// Up to 32 nodes the clock is ignored, so a slow machine still makes progress; from 32 on the time
// limit counts, and 256 nodes end the slice at once. With 5 ms gone, 20 nodes go on and 40 stop.
// The unsigned difference stays right when the clock wraps.
bool SliceIsOver(uint32_t began, int32_t added) {
  if (added >= SLICE_MAX_NODES) return true;
  return PathNow() - began >= SLICE_MS && added >= SLICE_MIN_NODES;
}

}  // namespace

PathRequestRecord* PathRequestAt(int32_t number) {
  if (number < 1 || number > LAST_REQUEST) return nullptr;
  return &gPathRequests[number];
}

int32_t DeferredSearchNodeCount() { return gDeferred.request != 0 ? gRequestNodeCount : 0; }

void ReleasePathRequest(int32_t number) {
  PathRequestRecord* q = PathRequestAt(number);
  if (q && q->waiters > 0) --q->waiters;
}

// Units setting out together share one search: a pending request is joined when its start is in
// sight of the new start and its goal of the new goal. A free record is taken only after all
// pending ones were tried. With none free the result is 0.
int32_t AddPathRequest(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  for (int32_t r = 1; r <= LAST_REQUEST; ++r) {
    const PathRequestRecord& q = gPathRequests[r];
    if (q.requestState != REQUEST_PENDING) continue;
    if (Sees(x0, y0, q.startX, q.startY) && Sees(x1, y1, q.goalX, q.goalY)) return r;
  }
  for (int32_t r = 1; r <= LAST_REQUEST; ++r) {
    PathRequestRecord& q = gPathRequests[r];
    if (q.requestState > REQUEST_FREE) continue;
    q = PathRequestRecord{REQUEST_PENDING, x0, y0, x1, y1, 0, 0, 0, 0, 0};
    return r;
  }
  return 0;
}

void ResetPathRequests() {
  for (PathRequestRecord& q : gPathRequests) q = PathRequestRecord{};
  gDeferred = DeferredSearch{};
  gRequestNodeCount = 0;
  ClearCellBits(gRequestVisitedBits);
}

void ResetPathUseCounters() {
  for (CachedPath* p : gPathCache)
    if (p) p->references = 0;
  for (PathRequestRecord& q : gPathRequests) q.waiters = 0;
}

// Counts one object toward what it depends on, its cached path or its request. Objects not running
// path following count for nothing, whatever pathState they still hold.
void CountPathUse(int32_t obj) {
  if (!RunsBehaviour(obj, FOLLOW_PATH_BEHAVIOUR)) return;
  int32_t state = gObjects[obj].pathState;
  if (state > 0) {
    if (CachedPath* p = state <= PATH_CACHE_SLOTS ? gPathCache[state - 1] : nullptr) ++p->references;
    return;
  }
  PathRequestRecord* q = state < 0 ? PathRequestAt(-state) : nullptr;
  if (!q || q->requestState == REQUEST_FREE) return;
  ++q->waiters;
  // The answer's path is counted even though the unit has not taken it yet; otherwise its slot
  // could be reused before the unit reads the answer.
  if (q->requestState >= 2 && q->slot >= 0 && q->slot < PATH_CACHE_SLOTS && gPathCache[q->slot])
    ++gPathCache[q->slot]->references;
}

void ProcessPathRequest() {
  TraceWorldStep("ProcessPathRequest");
  if (!gRequestVisitedBits) return;
  // The record may have been cleared or reused since the last tick, so the search goes on only
  // while its request is pending.
  if (gDeferred.request == 0 || gPathRequests[gDeferred.request].requestState != REQUEST_PENDING) {
    gDeferred.request = 0;
    int32_t r = ChooseRequest();
    if (r == 0) return;
    gDeferred.lastChosen = r;
    BeginRequestSearch(r);
  }
  int32_t r = gDeferred.request;
  PathSearch& s = gDeferred.s;
  // Tried on each call, also for a search half done, since a path stored meanwhile may already
  // serve this request.
  if (FindCachedPath(s.startX, s.startY, s.goalX, s.goalY) >= 0) {
    DropSearch();
    Finish(r, REQUEST_ANSWERED, gLastStoredPath, gFirstWaypointX / PASS_CELL_UNITS, gFirstWaypointY / PASS_CELL_UNITS,
           gFirstWaypointCell);
    return;
  }
  uint32_t began = PathNow();
  // The slice limit applies to the nodes added in this call, not to the whole search.
  int32_t countBefore = gRequestNodeCount;
  BeginGoalWalks(s.goalCellX, s.goalCellY);
  while (SearchLoopGoesOn(gRequestSpace, s)) {
    if (SliceIsOver(began, gRequestNodeCount - countBefore)) break;
    StepSearchLoop(&gRequestSpace, &s);
  }
  EndGoalWalks();
  bool openLeft = s.current >= 0 && s.current < gRequestNodeCount;
  // A search without the goal in sight goes on only while a node is left to expand and the table
  // has room. Otherwise it is finished as it stands, and without the goal that means a failed
  // answer.
  if (!s.goalSeen && openLeft && gRequestNodeCount < RESUME_BELOW) return;  // goes on next tick
  FinishFromSearch(r);
}

// Pending requests do not age. An answer at state 5 with no waiters goes to 4, then 3, and is
// cleared when it would reach 2; with waiters it is put back to 3 each time until they have
// released it.
void AgePathRequests() {
  for (int32_t r = 1; r <= LAST_REQUEST; ++r) {
    PathRequestRecord& q = gPathRequests[r];
    if (q.requestState <= REQUEST_PENDING) continue;
    --q.requestState;
    if (q.requestState >= CLEARED_BELOW) continue;
    if (q.waiters > 0) {
      q.requestState = CLEARED_BELOW;  // held for the unit that has not read it yet
      continue;
    }
    q = PathRequestRecord{};
  }
}
