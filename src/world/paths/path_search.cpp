#include "path_search.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "net/net_services.h"
#include "os/os_clock.h"
#include "platform/command_line.h"
#include "platform/profile_timers.h"
#include "world/map/map_store.h"
#include "pass_grid.h"
#include "path_cache.h"
#include "path_search_internal.h"
#include "world/map/terrain_query.h"
#include "world/map/terrain_types.h"

PathNodeRecord gPathNodes[PATH_NODE_TABLE_SIZE];
int32_t gPathNodeCount;
int32_t gPathNodeLimit = PATH_NODE_LIMIT_MAX;
int32_t gPathNodeBudget = PATH_NODE_LIMIT_MAX - 20;
PathResult gPathResult;
int32_t gFirstWaypointX;
int32_t gFirstWaypointY;
int32_t gFirstWaypointCell;
int32_t gLastStoredPath = -1;
int32_t gLastPathRequest;
int32_t gPathSeaSearch;

namespace {

constexpr int32_t TIMER_BEST_PATH = 9;
constexpr int32_t BUDGET_MARGIN = 20;
constexpr uint32_t SLOW_SEARCH_MS = 6;
constexpr uint32_t FAST_SEARCH_MS = 3;
constexpr int32_t SMALLEST_HALVED_LIMIT = 400;
constexpr int32_t NET_LAND_LIMIT = 512;
constexpr int32_t NET_SEA_LIMIT = 220;

PathClock gPathClock = nullptr;

void SetLimit(int32_t limit) {
  gPathNodeLimit = limit;
  gPathNodeBudget = limit - BUDGET_MARGIN;
}

// Slow searches halve the limit (not below 400 before halving), fast ones
// double it while the doubled value stays below 2048.
void AdaptLimit(uint32_t ms) {
  if (ms > SLOW_SEARCH_MS && gPathNodeLimit >= SMALLEST_HALVED_LIMIT) gPathNodeLimit /= 2;
  if (ms < FAST_SEARCH_MS && gPathNodeLimit * 2 < PATH_NODE_LIMIT_MAX) gPathNodeLimit *= 2;
  gPathNodeBudget = gPathNodeLimit - BUDGET_MARGIN;
}

int32_t ClampGoal(int32_t v, int32_t size) {
  if (v < 0) return 1;
  return v >= size ? size - 2 : v;
}

void PrepareSearch(PathSearch* s, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  int32_t w = static_cast<int32_t>(gMapWidth * MAP_CELL_UNITS), h = static_cast<int32_t>(gMapHeight * MAP_CELL_UNITS);
  *s = PathSearch{};
  s->goalX = ClampGoal(x1, w);
  s->goalY = ClampGoal(y1, h);
  s->startX = std::clamp(x0, 1, std::max(1, w - 2));
  s->startY = std::clamp(y0, 1, std::max(1, h - 2));
  s->startClass = PassClass(GetTerrainTypeAt(s->startX, s->startY));
  if (IsPassCellBlocked(s->startX, s->startY))
    s->startMoved = FindNearbyOpenCell(s->startX, s->startY, &s->startX, &s->startY) != 0;
  s->startCellX = s->startX / PASS_CELL_UNITS;
  s->startCellY = s->startY / PASS_CELL_UNITS;
  s->goalCellX = s->goalX / PASS_CELL_UNITS;
  s->goalCellY = s->goalY / PASS_CELL_UNITS;
  s->bestTotal = INT32_MAX;
}

int32_t Search(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  PathSearch s;
  PrepareSearch(&s, x0, y0, x1, y1);
  if (WalkPassGridLine(s.startCellX, s.startCellY, s.goalCellX, s.goalCellY) == 0) return 0;
  if (FindCachedPath(s.startX, s.startY, s.goalX, s.goalY) >= 0) return gFirstWaypointCell + 1;
  RunPathSearch(&s);
  BuildPathResult(&s);
  return -1;
}

}  // namespace

uint32_t PathNow() { return gPathClock ? gPathClock() : OsGetTickCount(); }

int32_t PathCellCentre(int32_t c) { return c * PASS_CELL_UNITS + PASS_CELL_UNITS / 2; }

int32_t PathCellDistance(int32_t dx, int32_t dy) {
  return static_cast<int32_t>(std::sqrt(static_cast<float>(dx * dx + dy * dy)));
}

void SetPathSearchClock(PathClock clock) { gPathClock = clock; }

int32_t FindBestPath(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (!gPassGrid) return 0;
  uint32_t began = PathNow();
  bool timed = gOptShowTimers != 0;
  if (timed) StartTimer(TIMER_BEST_PATH, "Best path....");
  if (gNetMode != 0) SetLimit(gPathSeaSearch ? NET_SEA_LIMIT : NET_LAND_LIMIT);
  int32_t early = Search(x0, y0, x1, y1);
  if (timed) StopTimer(TIMER_BEST_PATH);
  if (early >= 0) return early;
  AdaptLimit(PathNow() - began);
  return gFirstWaypointCell + 1;
}

int32_t FindNearbyOpenCell(int32_t refX, int32_t refY, int32_t* x, int32_t* y) {
  static constexpr int32_t kOffsets[16][2] = {{32, 0},  {-32, 0},  {0, -32},  {0, 32},   {64, 0},  {-64, 0},
                                              {0, -64}, {0, 64},   {32, 32},  {-32, 32}, {32, -32}, {-32, -32},
                                              {64, 64}, {-64, 64}, {64, -64}, {-64, -64}};
  int32_t wanted = PassClass(GetTerrainTypeAt(refX, refY));
  for (const auto& o : kOffsets) {
    int32_t px = *x + o[0], py = *y + o[1];
    if (px < 0 || py < 0 || !IsPassCellInGrid(px / PASS_CELL_UNITS, py / PASS_CELL_UNITS)) continue;
    if (PassCellAt(px / PASS_CELL_UNITS, py / PASS_CELL_UNITS) == 0) continue;
    if (PassClass(GetTerrainTypeAt(px, py)) != wanted) continue;
    *x = px;
    *y = py;
    return 1;
  }
  return 0;
}
