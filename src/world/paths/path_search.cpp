/*
 * Answers one path query at a time and finds substitute points for starts or goals on closed
 * ground. A query is clamped to the map, its start moved off a blocked cell, and then settled by a
 * clear straight walk, a cached path or a full node search, tried in that order. The route itself
 * goes out through shared globals, so callers read them before the next query overwrites them. The
 * duration of a full search tunes the node limit of later ones. The point finders probe fixed
 * offsets around a position, and one of them also floods the pass grid to stay within a unit's
 * reach.
 */
#include "path_search.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <vector>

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
// The 20 has to match BUDGET_MARGIN, which SetLimit and AdaptLimit subtract on later changes.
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

// The limit counts the whole node table, including the two or three setup nodes, while the budget
// counts only what the loop adds. With a limit of 512 the budget is 492, so the budget ends a
// search first.
void SetLimit(int32_t limit) {
  gPathNodeLimit = limit;
  gPathNodeBudget = limit - BUDGET_MARGIN;
}

// Slow searches halve the limit (not below 400 before halving), fast ones
// double it while the doubled value stays below 2048.
void AdaptLimit(uint32_t ms) {
  // Repeated slow searches take 2048 to 1024, 512 and 256, where halving stops because 256 is
  // under 400. Fast ones bring 256 back up to 1024 and no further, since 2048 is not below the
  // maximum.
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
  // The inner max keeps the upper bound from dropping below 1 on a tiny map; std::clamp is
  // undefined when its bounds cross.
  s->startX = std::clamp(x0, 1, std::max(1, w - 2));
  s->startY = std::clamp(y0, 1, std::max(1, h - 2));
  // The class is read before the start may move, and the start cell is computed after, so the
  // search begins in the open cell.
  s->startClass = PassClass(GetTerrainTypeAt(s->startX, s->startY));
  if (IsPassCellBlocked(s->startX, s->startY))
    s->startMoved = FindNearbyOpenCell(s->startX, s->startY, &s->startX, &s->startY) != 0;
  s->startCellX = s->startX / PASS_CELL_UNITS;
  s->startCellY = s->startY / PASS_CELL_UNITS;
  s->goalCellX = s->goalX / PASS_CELL_UNITS;
  s->goalCellY = s->goalY / PASS_CELL_UNITS;
  // With the largest total as the best so far, no cost is pruned until a node sees the goal.
  s->bestTotal = INT32_MAX;
}

// Returns 0 or more when no search was needed and -1 after a full one, which tells FindBestPath
// whether there is a duration worth adapting to.
int32_t Search(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  PathSearch s;
  PrepareSearch(&s, x0, y0, x1, y1);
  if (WalkPassGridLine(s.startCellX, s.startCellY, s.goalCellX, s.goalCellY) == 0) return 0;
  if (FindCachedPath(s.startX, s.startY, s.goalX, s.goalY) >= 0) return gFirstWaypointCell + 1;
  RunPathSearch(&s);
  // Reads the node table that RunPathSearch has just filled, so nothing may start another search
  // in between.
  BuildPathResult(&s);
  return -1;
}

}  // namespace

uint32_t PathNow() { return gPathClock ? gPathClock() : OsGetTickCount(); }

int32_t PathCellCentre(int32_t c) { return c * PASS_CELL_UNITS + PASS_CELL_UNITS / 2; }

// The fraction is dropped: a step of (1, 1) measures 1, the same as (1, 0), so different cells
// often tie.
int32_t PathCellDistance(int32_t dx, int32_t dy) {
  return static_cast<int32_t>(std::sqrt(static_cast<float>(dx * dx + dy * dy)));
}

void SetPathSearchClock(PathClock clock) { gPathClock = clock; }

int32_t FindBestPath(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  if (!gPassGrid) return 0;
  uint32_t began = PathNow();
  bool timed = gOptShowTimers != 0;
  if (timed) StartTimer(TIMER_BEST_PATH, "Best path....");
  // Setting the limit on every call discards what AdaptLimit did after the previous search, so the
  // clock does not decide how far a network game searches.
  if (gNetMode != 0) SetLimit(gPathSeaSearch ? NET_SEA_LIMIT : NET_LAND_LIMIT);
  int32_t early = Search(x0, y0, x1, y1);
  if (timed) StopTimer(TIMER_BEST_PATH);
  if (early >= 0) return early;
  // Unsigned subtraction keeps the duration right even when the tick count wraps between the two
  // readings.
  AdaptLimit(PathNow() - began);
  // The added 1 keeps cell index 0 distinct from the 0 that means a clear walk.
  return gFirstWaypointCell + 1;
}

namespace {

// The order decides, not the distance: (64, 0) is tried before the nearer diagonal (32, 32).
constexpr int32_t kNearbyOffsets[16][2] = {{32, 0},  {-32, 0},  {0, -32},  {0, 32},   {64, 0},  {-64, 0},
                                           {0, -64}, {0, 64},   {32, 32},  {-32, 32}, {32, -32}, {-32, -32},
                                           {64, 64}, {-64, 64}, {64, -64}, {-64, -64}};

// The nearby point of the given offset when its cell is open and of the wanted
// class.
bool NearbyCandidate(const int32_t offset[2], int32_t wanted, int32_t x, int32_t y, int32_t* px, int32_t* py) {
  *px = x + offset[0];
  *py = y + offset[1];
  // Negative values are refused before dividing, because division truncates toward zero and would
  // put -5 in cell 0.
  if (*px < 0 || *py < 0 || !IsPassCellInGrid(*px / PASS_CELL_UNITS, *py / PASS_CELL_UNITS)) return false;
  if (PassCellAt(*px / PASS_CELL_UNITS, *py / PASS_CELL_UNITS) == 0) return false;
  return PassClass(GetTerrainTypeAt(*px, *py)) == wanted;
}

// The cells a unit standing in the start cell can reach by the pass grid's
// moves (one byte per cell, 1 reached), by a flood over the direction bits.
// Scratch for one call.
std::vector<uint8_t> gReachedCells;

void FloodFromCell(int32_t sx, int32_t sy) {
  size_t cells = static_cast<size_t>(gPassGridWidth) * static_cast<size_t>(gPassGridHeight);
  gReachedCells.assign(cells, 0);
  std::vector<int32_t> queue;
  queue.reserve(256);
  queue.push_back(sy * gPassGridWidth + sx);
  gReachedCells[static_cast<size_t>(queue.back())] = 1;
  for (size_t head = 0; head < queue.size(); ++head) {
    int32_t cx = queue[head] % gPassGridWidth, cy = queue[head] / gPassGridWidth;
    uint8_t moves = PassCellAt(cx, cy);
    for (int32_t k = 0; k < 8; ++k) {
      if (!((moves >> k) & 1)) continue;
      int32_t nx = cx + kDirectionDx[k], ny = cy + kDirectionDy[k];
      if (!IsPassCellInGrid(nx, ny)) continue;
      int32_t n = ny * gPassGridWidth + nx;
      // Cells are marked when queued, so each enters the queue at most once.
      if (gReachedCells[static_cast<size_t>(n)] || PassCellAt(nx, ny) == 0) continue;
      gReachedCells[static_cast<size_t>(n)] = 1;
      queue.push_back(n);
    }
  }
}

// Has no bounds check of its own; the point must have passed NearbyCandidate, and FloodFromCell
// must have run for the current grid.
bool Reached(int32_t x, int32_t y) {
  return gReachedCells[static_cast<size_t>((y / PASS_CELL_UNITS) * gPassGridWidth + x / PASS_CELL_UNITS)] != 0;
}

// The centre of the reached cell of the wanted class nearest the point (the
// first in row order among equals).
bool NearestReachedCell(int32_t wanted, int32_t* x, int32_t* y) {
  int64_t best = INT64_MAX;
  int32_t bx = 0, by = 0;
  for (int32_t cy = 0; cy < gPassGridHeight; ++cy) {
    for (int32_t cx = 0; cx < gPassGridWidth; ++cx) {
      if (!gReachedCells[static_cast<size_t>(cy * gPassGridWidth + cx)]) continue;
      int32_t px = cx * PASS_CELL_UNITS + PASS_CELL_UNITS / 2, py = cy * PASS_CELL_UNITS + PASS_CELL_UNITS / 2;
      if (PassClass(GetTerrainTypeAt(px, py)) != wanted) continue;
      // The squares need 64 bits: a distance of 50000 units gives 2500000000, beyond a signed
      // 32-bit value.
      int64_t dx = px - *x, dy = py - *y, d = dx * dx + dy * dy;
      if (d < best) {
        best = d;
        bx = px;
        by = py;
      }
    }
  }
  if (best == INT64_MAX) return false;
  *x = bx;
  *y = by;
  return true;
}

}  // namespace

// The class comes from the reference point while the probes go around (*x, *y), which stays
// unchanged when the result is 0.
int32_t FindNearbyOpenCell(int32_t refX, int32_t refY, int32_t* x, int32_t* y) {
  int32_t wanted = PassClass(GetTerrainTypeAt(refX, refY));
  for (const auto& o : kNearbyOffsets) {
    int32_t px = 0, py = 0;
    if (!NearbyCandidate(o, wanted, *x, *y, &px, &py)) continue;
    *x = px;
    *y = py;
    return 1;
  }
  return 0;
}

int32_t FindReachableOpenCell(int32_t startX, int32_t startY, int32_t* x, int32_t* y) {
  int32_t sx = startX / PASS_CELL_UNITS, sy = startY / PASS_CELL_UNITS;
  // The tests run left to right, so the cell is read only once it is known to lie in the grid.
  if (!gPassGrid || startX < 0 || startY < 0 || !IsPassCellInGrid(sx, sy) || PassCellAt(sx, sy) == 0)
    return FindNearbyOpenCell(startX, startY, x, y);
  int32_t wanted = PassClass(GetTerrainTypeAt(startX, startY));
  FloodFromCell(sx, sy);
  bool anyOpen = false;
  for (const auto& o : kNearbyOffsets) {
    int32_t px = 0, py = 0;
    if (!NearbyCandidate(o, wanted, *x, *y, &px, &py)) continue;
    anyOpen = true;
    if (!Reached(px, py)) continue;
    *x = px;
    *y = py;
    return 1;
  }
  // Only where the fixed order would have chosen a cell on the far side: no
  // open ground nearby keeps the goal for the probes toward the start.
  if (!anyOpen) return 0;
  return NearestReachedCell(wanted, x, y) ? 1 : 0;
}
