// The answer of FindBestPath: the chain of nodes from the start to the goal
// as path cells, smoothed, with the first point to steer to, stored in the
// path cache or left as a deferred request.
#include "platform/angles.h"
#include "line_tests.h"
#include "pass_grid.h"
#include "path_cache.h"
#include "path_search.h"
#include "path_search_internal.h"

namespace {

constexpr int32_t PARTIAL_WINDOW = 1280;  // angle units either side of the goal's direction

int32_t AngleDistance(int32_t a, int32_t b) {
  int32_t d = (a - b) & 4095;
  return d > 2048 ? 4096 - d : d;
}

// A partial result heads for the node nearest the goal among those lying
// roughly toward it from the start (the window is taken around the
// direction of the goal); the start itself when none does.
void ChoosePartialEnd(const PathSearch& s) {
  int32_t reference = AngleFromDelta(s.goalCellX - s.startCellX, s.goalCellY - s.startCellY);
  int32_t best = -1;
  for (int32_t i = 2; i < gPathNodeCount; ++i) {
    const PathNodeRecord& n = gPathNodes[i];
    int32_t a = AngleFromDelta(n.cellX - s.startCellX, n.cellY - s.startCellY);
    if (AngleDistance(a, reference) > PARTIAL_WINDOW) continue;
    if (best < 0 || n.estimate < gPathNodes[best].estimate) best = i;
  }
  gPathNodes[0].parent = best >= 0 ? best : 1;
}

void AppendCell(int32_t cx, int32_t cy) {
  if (gPathResult.count >= PATH_RESULT_CAPACITY) return;
  gPathResult.x[gPathResult.count] = cx;
  gPathResult.y[gPathResult.count] = cy;
  ++gPathResult.count;
}

// From node 0 back through the parents to the start's successor, then forward.
void ListPathCells(const PathSearch& s) {
  static int32_t chain[PATH_NODE_TABLE_SIZE];
  int32_t length = 0;
  for (int32_t i = 0; i >= 0 && i != 1 && i < gPathNodeCount && length < PATH_NODE_TABLE_SIZE;
       i = gPathNodes[i].parent)
    chain[length++] = i;
  gPathResult.count = 0;
  if (s.startMoved) AppendCell(s.startCellX, s.startCellY);
  for (int32_t k = length - 1; k >= 0; --k) {
    const PathNodeRecord& n = gPathNodes[chain[k]];
    if (k > 0) gPathNodes[chain[k]].child = chain[k - 1];
    AppendCell(n.cellX, n.cellY);
  }
}

bool Sees(int32_t x0, int32_t y0, int32_t cx, int32_t cy) {
  return IsDirectLineBlocked(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(PathCellCentre(cx)),
                             static_cast<float>(PathCellCentre(cy))) == 0;
}

// Slides cell i toward cell i + 1 while the previous point still sees it.
void SlideCell(int32_t i, int32_t px, int32_t py) {
  int32_t cx = gPathResult.x[i], cy = gPathResult.y[i];
  const int32_t nx = gPathResult.x[i + 1], ny = gPathResult.y[i + 1];
  int32_t keptX = cx, keptY = cy;
  for (int32_t guard = 0; guard < gPassGridWidth + gPassGridHeight; ++guard) {
    int32_t d = DirectionFromDelta(nx - cx, ny - cy);
    cx += kDirectionDx[d];
    cy += kDirectionDy[d];
    if ((cx == nx && cy == ny) || !Sees(px, py, cx, cy)) break;
    keptX = cx;
    keptY = cy;
  }
  gPathResult.x[i] = keptX;
  gPathResult.y[i] = keptY;
}

// The last cell but one, counting down to cell 1, that the start reaches
// both over the grid and over the ground; 0 when none.
int32_t FirstWaypointIndex(const PathSearch& s) {
  for (int32_t i = gPathResult.count - 2; i >= 1; --i) {
    int32_t cx = gPathResult.x[i], cy = gPathResult.y[i];
    if (WalkPassGridLine(s.startCellX, s.startCellY, cx, cy) == 0 && Sees(s.startX, s.startY, cx, cy)) return i;
  }
  return 0;
}

void SetFirstWaypointCell(int32_t cx, int32_t cy) {
  gFirstWaypointX = PathCellCentre(cx);
  gFirstWaypointY = PathCellCentre(cy);
  gFirstWaypointCell = cy * gPassGridWidth + cx;
}

void LeaveRequest(const PathSearch& s) {
  if (s.startMoved) {
    gFirstWaypointX = s.startX;
    gFirstWaypointY = s.startY;
    gFirstWaypointCell = s.startCellY * gPassGridWidth + s.startCellX;
  } else {
    WalkPassGridLine(s.startCellX, s.startCellY, s.goalCellX, s.goalCellY);
    SetFirstWaypointCell(gLastWalkCellX, gLastWalkCellY);
  }
  gLastStoredPath = -1;
  gLastPathRequest = AddPathRequest(s.startX, s.startY, s.goalX, s.goalY);
}

}  // namespace

void SmoothPathCells(int32_t startX, int32_t startY) {
  for (int32_t i = 0; i + 1 < gPathResult.count; ++i) {
    int32_t px = i == 0 ? startX : PathCellCentre(gPathResult.x[i - 1]);
    int32_t py = i == 0 ? startY : PathCellCentre(gPathResult.y[i - 1]);
    SlideCell(i, px, py);
  }
}

void BuildPathResult(PathSearch* s) {
  if (!s->goalSeen) ChoosePartialEnd(*s);
  ListPathCells(*s);
  SmoothPathCells(s->startX, s->startY);
  int32_t first = FirstWaypointIndex(*s);
  SetFirstWaypointCell(gPathResult.x[first], gPathResult.y[first]);
  gLastStoredPath = -1;
  gLastPathRequest = 0;
  if (gPathResult.count <= 1) return;  // a single cell is neither stored nor requested
  if (!s->goalSeen) {
    LeaveRequest(*s);
    return;
  }
  StoreReversedCachedPath();
  gLastStoredPath = StoreCachedPath();
}
