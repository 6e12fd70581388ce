// Straight walks over the pass grid: the basic line-of-travel test of the
// path search and the path following.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/command_line.h"
#include "platform/profile_timers.h"
#include "pass_grid.h"
#include "world/map/map_store.h"

namespace {

constexpr int32_t TIMER_MAP_BLOCKED = 4;

bool HasWalkBits(uint8_t cell, int32_t d) {
  uint8_t need = static_cast<uint8_t>((1 << d) | (1 << ((d + 1) & 7)) | (1 << ((d + 7) & 7)));
  return (cell & need) == need;
}

int32_t Walk(int32_t cx, int32_t cy, int32_t gx, int32_t gy) {
  int32_t steps = static_cast<int32_t>(
      std::sqrt(static_cast<double>(gPassGridWidth) * gPassGridWidth + static_cast<double>(gPassGridHeight) * gPassGridHeight));
  for (int32_t taken = 0; taken < steps; ++taken) {
    if (cx == gx && cy == gy) return 0;
    int32_t d = DirectionFromDelta(gx - cx, gy - cy);
    int32_t nx = cx + kDirectionDx[d], ny = cy + kDirectionDy[d];
    bool outside = nx < 1 || ny < 1 || nx >= gPassGridWidth - 1 || ny >= gPassGridHeight - 1;
    if (outside || !HasWalkBits(PassCellAt(cx, cy), d)) {
      gLastWalkCellX = cx;
      gLastWalkCellY = cy;
      return taken + 1;
    }
    cx = nx;
    cy = ny;
  }
  return 0;
}

// Per-cell answers of the goal walks of one search: a cell is known when its
// stamp is the current one; its answer is -1 (clear) or the cell the walk
// stopped at, y << 16 | x (grid sides stay below 65536, so no division
// takes it apart). Stamp and answer sit side by side: a walk that reaches a
// known cell reads both from one place.
static_assert(MAP_MAX_SIDE * HEIGHTS_PER_CELL < 32768, "a stop cell's y << 16 | x must stay positive");
struct GoalWalkCell {
  uint32_t stamp;
  int32_t answer;
};
struct GoalWalks {
  std::vector<GoalWalkCell> cells;
  std::vector<int32_t> trail;
  uint32_t current = 0;
  int32_t gx = 0, gy = 0, width = 0, height = 0;
  bool active = false;
};
GoalWalks gGoalWalks;

int32_t ClampedX(int32_t x) { return std::clamp(x, 1, std::max(1, gPassGridWidth - 2)); }
int32_t ClampedY(int32_t y) { return std::clamp(y, 1, std::max(1, gPassGridHeight - 2)); }

}  // namespace

void BeginGoalWalks(int32_t gx, int32_t gy) {
  GoalWalks& g = gGoalWalks;
  g.active = gPassGrid != nullptr;
  if (!g.active) return;
  size_t cells = static_cast<size_t>(gPassGridWidth) * static_cast<size_t>(gPassGridHeight);
  if (g.cells.size() != cells || g.width != gPassGridWidth || ++g.current == 0) {
    g.cells.assign(cells, GoalWalkCell{0, -1});
    g.current = 1;
  }
  g.width = gPassGridWidth;
  g.height = gPassGridHeight;
  g.gx = ClampedX(gx);
  g.gy = ClampedY(gy);
}

void EndGoalWalks() { gGoalWalks.active = false; }

bool GoalWalkIsClear(int32_t cx0, int32_t cy0) {
  GoalWalks& g = gGoalWalks;
  if (!g.active) return WalkPassGridLine(cx0, cy0, g.gx, g.gy) == 0;
  int32_t cx = ClampedX(cx0), cy = ClampedY(cy0);
  g.trail.clear();
  int32_t answer = -1;
  // Walk() stops after the grid's diagonal in steps; a walk of this shape
  // never needs that many, so the limit is not repeated here.
  for (;;) {
    int32_t cell = cy * g.width + cx;
    const GoalWalkCell& known = g.cells[static_cast<size_t>(cell)];
    if (known.stamp == g.current) {
      answer = known.answer;
      break;
    }
    g.trail.push_back(cell);
    if (cx == g.gx && cy == g.gy) break;
    int32_t d = DirectionFromDelta(g.gx - cx, g.gy - cy);
    int32_t nx = cx + kDirectionDx[d], ny = cy + kDirectionDy[d];
    bool outside = nx < 1 || ny < 1 || nx >= gPassGridWidth - 1 || ny >= gPassGridHeight - 1;
    if (outside || !HasWalkBits(PassCellAt(cx, cy), d)) {
      answer = cy << 16 | cx;
      break;
    }
    cx = nx;
    cy = ny;
  }
  for (int32_t cell : g.trail) g.cells[static_cast<size_t>(cell)] = GoalWalkCell{g.current, answer};
  if (answer < 0) return true;
  gLastWalkCellX = answer & 0xFFFF;
  gLastWalkCellY = answer >> 16;
  return false;
}

int32_t DirectionFromDelta(int32_t dx, int32_t dy) {
  if (dy == 0) return dx >= 0 ? 0 : 4;
  if (dy < 0) return dx > 0 ? 1 : (dx == 0 ? 2 : 3);
  return dx < 0 ? 5 : (dx == 0 ? 6 : 7);
}

int32_t WalkPassGridLine(int32_t cx0, int32_t cy0, int32_t cx1, int32_t cy1) {
  if (!gPassGrid) return 0;
  // The profiling slot is only read under -T; timing every walk would cost
  // more than many walks.
  bool timed = gOptShowTimers != 0;
  if (timed) StartTimer(TIMER_MAP_BLOCKED, "Map Blocked....");
  int32_t hiX = std::max(1, gPassGridWidth - 2), hiY = std::max(1, gPassGridHeight - 2);
  int32_t result = Walk(std::clamp(cx0, 1, hiX), std::clamp(cy0, 1, hiY), std::clamp(cx1, 1, hiX),
                        std::clamp(cy1, 1, hiY));
  if (timed) StopTimer(TIMER_MAP_BLOCKED);
  return result;
}

int32_t IsPassCellBlocked(int32_t x, int32_t y) {
  if (!gPassGrid) return 0;
  if (x < 0 || y < 0) return 1;
  int32_t cx = x / PASS_CELL_UNITS, cy = y / PASS_CELL_UNITS;
  if (!IsPassCellInGrid(cx, cy)) return 1;
  return PassCellAt(cx, cy) == 0 ? 1 : 0;
}
