// The search loop of FindBestPath and of the deferred requests: greedy
// best-first over the pass grid, a node expanding along its waypoint links
// when it stands on a waypoint, else by rays in eight directions ordered
// around the goal's octant. Each search has its own node table and visited
// marks (a PathSpace); the loop runs over whichever it is given.
#include <cmath>

#include "platform/angles.h"
#include "pass_grid.h"
#include "path_search.h"
#include "path_search_internal.h"
#include "world/map/terrain_query.h"
#include "world/map/terrain_types.h"

namespace {

constexpr int32_t RAY_CELL_COST = 45;
constexpr int32_t RAY_STOP_COST = 32;
constexpr int32_t BLOCK_CELLS = 10;
constexpr int32_t OCTANT_UNITS = 512;
// Relative to the goal's octant; the back direction (+4) comes last.
constexpr int32_t kRayOrder[8] = {0, 1, 7, 2, 6, 3, 5, 4};

int32_t Estimate(const PathSearch& s, int32_t cx, int32_t cy) {
  return PathCellDistance(s.goalCellX - cx, s.goalCellY - cy);
}

bool IsVisited(const PathSpace& sp, int32_t cx, int32_t cy) { return TestCellBit(sp.visited, cx, cy); }

int32_t AddNode(PathSpace* sp, PathSearch* s, int32_t cx, int32_t cy, int32_t parent, int32_t back, int32_t cost,
                int32_t waypoint) {
  if (*sp->count >= sp->tableSize) return -1;
  int32_t i = (*sp->count)++;
  sp->nodes[i] = PathNodeRecord{cx, cy, parent, -1, back, cost, NODE_OPEN, waypoint, Estimate(*s, cx, cy)};
  SetCellBit(sp->visited, cx, cy);
  ++s->added;
  if (waypoint > 0) s->waypointNodeAdded = true;
  return i;
}

// Index + 1 of the first waypoint on the cell that is not disabled, 0 none.
int32_t WaypointOnCell(int32_t cx, int32_t cy) {
  if (!TestCellBit(gWaypointCellBits, cx, cy)) return 0;
  for (int32_t i = 0; i < gPathWaypointCount; ++i) {
    const WaypointRecord& w = gPathWaypoints[i];
    if (w.cellX == cx && w.cellY == cy && w.waypointClass != WAYPOINT_DISABLED) return i + 1;
  }
  return 0;
}

bool WalkIsClear(int32_t cx, int32_t cy, int32_t gx, int32_t gy) { return WalkPassGridLine(cx, cy, gx, gy) == 0; }

bool ExpandLinks(PathSpace* sp, PathSearch* s, int32_t node) {
  const PathNodeRecord n = sp->nodes[node];
  int32_t w = n.waypoint - 1;
  if (w < 0 || w >= gPathWaypointCount) return false;
  const WaypointRecord& from = gPathWaypoints[w];
  bool added = false;
  for (int32_t l = 0; l < from.linkCount && l < WAYPOINT_LINKS; ++l) {
    int32_t t = from.links[l];
    if (t < 0 || t >= gPathWaypointCount) continue;
    const WaypointRecord& to = gPathWaypoints[t];
    if (to.waypointClass == WAYPOINT_DISABLED || IsVisited(*sp, to.cellX, to.cellY)) continue;
    if (*sp->count >= sp->limit || s->added >= sp->budget) continue;
    if (!WalkIsClear(n.cellX, n.cellY, to.cellX, to.cellY)) continue;
    int32_t dx = to.cellX - n.cellX, dy = to.cellY - n.cellY;
    int32_t cost = static_cast<int32_t>(std::sqrt(static_cast<float>(dx * dx + dy * dy)) *
                                            static_cast<float>(sp->linkCellCost) +
                                        static_cast<float>(n.cost));
    if (cost > s->bestTotal) continue;
    if (AddNode(sp, s, to.cellX, to.cellY, node, DirectionFromDelta(-dx, -dy), cost, t + 1) >= 0) added = true;
  }
  return added;
}

// The block-centre waypoint a ray may jump to from the node.
bool CanJumpToBlockCentre(const PathSpace& sp, const PathSearch& s, const PathNodeRecord& n, int32_t bx, int32_t by) {
  if (!TestCellBit(gWaypointCellBits, bx, by) || IsVisited(sp, bx, by)) return false;
  if (PassClass(GetTerrainTypeAt(PathCellCentre(bx), PathCellCentre(by))) != s.startClass) return false;
  return WalkIsClear(n.cellX, n.cellY, bx, by);
}

void CastRay(PathSpace* sp, PathSearch* s, int32_t node, int32_t d) {
  const PathNodeRecord n = sp->nodes[node];
  int32_t cx = n.cellX, cy = n.cellY, cost = n.cost;
  while (cost <= s->bestTotal) {
    int32_t nx = cx + kDirectionDx[d], ny = cy + kDirectionDy[d];
    if (!IsPassCellInGrid(nx, ny)) break;
    if (TestCellBit(gWaypointCellBits, nx, ny)) {
      cx = nx;
      cy = ny;
      cost += RAY_STOP_COST;
      break;
    }
    // The bit is the next cell's own; the node's walk was already found blocked.
    if (!(PassCellAt(nx, ny) & (1 << d))) break;
    if ((cx != n.cellX || cy != n.cellY) && GoalWalkIsClear(cx, cy)) break;
    int32_t bx = nx / BLOCK_CELLS * BLOCK_CELLS + BLOCK_CELLS / 2, by = ny / BLOCK_CELLS * BLOCK_CELLS + BLOCK_CELLS / 2;
    if (CanJumpToBlockCentre(*sp, *s, n, bx, by)) {
      cx = bx;
      cy = by;
      cost += RAY_STOP_COST;
      break;
    }
    cx = nx;
    cy = ny;
    cost += RAY_CELL_COST;
  }
  if (IsVisited(*sp, cx, cy)) return;
  AddNode(sp, s, cx, cy, node, (d + 4) & 7, cost, WaypointOnCell(cx, cy));
}

void CastRays(PathSpace* sp, PathSearch* s, int32_t node) {
  const PathNodeRecord n = sp->nodes[node];
  int32_t octant = AngleFromDelta(s->goalCellX - n.cellX, s->goalCellY - n.cellY) / OCTANT_UNITS;
  uint8_t cell = PassCellAt(n.cellX, n.cellY);
  for (int32_t k = 0; k < 8; ++k) {
    int32_t d = (octant + kRayOrder[k]) & 7;
    if (d == n.backDirection) continue;
    if (sp->nodes[node].cost >= s->bestTotal) break;
    bool leaves = (cell & (1 << d)) || (node == 1 && cell == 0);
    if (leaves) CastRay(sp, s, node, d);
  }
}

// The open nodes live in two binary heaps ordered by estimate, then index, so
// the top is what a scan from the lowest index would find first. Nodes join
// at the next choice (the setup changes node 2's estimate after adding it)
// and leave lazily once they are no longer open; a node's estimate never
// changes after it joined.
bool Before(const PathSpace& sp, int32_t a, int32_t b) {
  int32_t ea = sp.nodes[a].estimate, eb = sp.nodes[b].estimate;
  return ea < eb || (ea == eb && a < b);
}

void Push(const PathSpace& sp, PathOpenHeap* h, int32_t node) {
  if (h->size >= sp.tableSize) return;
  int32_t i = h->size++;
  while (i > 0) {
    int32_t up = (i - 1) / 2;
    if (!Before(sp, node, h->items[up])) break;
    h->items[i] = h->items[up];
    i = up;
  }
  h->items[i] = node;
}

void PopTop(const PathSpace& sp, PathOpenHeap* h) {
  int32_t last = h->items[--h->size];
  int32_t i = 0;
  for (;;) {
    int32_t c = 2 * i + 1;
    if (c >= h->size) break;
    if (c + 1 < h->size && Before(sp, h->items[c + 1], h->items[c])) ++c;
    if (!Before(sp, h->items[c], last)) break;
    h->items[i] = h->items[c];
    i = c;
  }
  if (h->size > 0) h->items[i] = last;
}

int32_t OpenTop(const PathSpace& sp, PathOpenHeap* h) {
  while (h->size > 0 && sp.nodes[h->items[0]].state != NODE_OPEN) PopTop(sp, h);
  return h->size > 0 ? h->items[0] : -1;
}

void JoinNewNodes(PathSpace* sp) {
  for (; sp->joined < *sp->count; ++sp->joined) {
    int32_t i = sp->joined;
    if (sp->nodes[i].state != NODE_OPEN) continue;
    Push(*sp, &sp->open, i);
    if (i >= 2 && sp->nodes[i].waypoint > 0) Push(*sp, &sp->openWaypoints, i);
  }
}

// After an iteration that added a waypoint node, the open waypoint node
// (from node 2) nearest the goal; else the open node nearest the goal. The
// first on ties; -1 when no node is open.
int32_t ChooseNextNode(PathSpace* sp, const PathSearch& s) {
  JoinNewNodes(sp);
  if (s.waypointNodeAdded) {
    int32_t best = OpenTop(*sp, &sp->openWaypoints);
    if (best >= 0) return best;
  }
  return OpenTop(*sp, &sp->open);
}

int32_t GoalTotal(const PathSpace& sp, const PathSearch& s, const PathNodeRecord& n) {
  double dx = static_cast<double>(n.cellX * PASS_CELL_UNITS + sp.goalPointOffset) - s.goalX;
  double dy = static_cast<double>(n.cellY * PASS_CELL_UNITS + sp.goalPointOffset) - s.goalY;
  return static_cast<int32_t>(std::sqrt(dx * dx + dy * dy)) + n.cost;
}

constexpr int32_t BEST_PATH_LINK_CELL_COST = 24;
int32_t gBestOpenItems[PATH_NODE_TABLE_SIZE];
int32_t gBestOpenWaypointItems[PATH_NODE_TABLE_SIZE];
PathSpace gBestPathSpace{gPathNodes,       &gPathNodeCount,         PATH_NODE_TABLE_SIZE, nullptr, 0, 0,
                         BEST_PATH_LINK_CELL_COST, PASS_CELL_UNITS / 2, false, {gBestOpenItems, 0},
                         {gBestOpenWaypointItems, 0}, 0};

}  // namespace

void BeginSearchLoop(PathSpace* sp, PathSearch* s) {
  *sp->count = 0;
  sp->nodes[0] = PathNodeRecord{s->goalCellX, s->goalCellY, 1, -1, -1, 0, NODE_EXPANDED, 0, 0};
  *sp->count = 1;
  AddNode(sp, s, s->startCellX, s->startCellY, -1, -1, 0, 0);
  s->current = 1;
  if (s->startClass != PASS_WATER) {
    int32_t w = FindNearestReachableWaypoint(s->startX, s->startY, s->goalX, s->goalY);
    if (w > 0) {
      const WaypointRecord& wp = gPathWaypoints[w - 1];
      int32_t cost = sp->waypointCostFromStart ? PathCellDistance(wp.cellX - s->startCellX, wp.cellY - s->startCellY) : 0;
      int32_t i = AddNode(sp, s, wp.cellX, wp.cellY, 1, -1, cost, w);
      sp->nodes[i].estimate = sp->nodes[1].estimate;  // the start's estimate, as it stands
      s->current = i;
    }
  }
  s->added = 0;
  sp->open.size = sp->openWaypoints.size = 0;
  sp->joined = 0;
}

bool SearchLoopGoesOn(const PathSpace& sp, const PathSearch& s) {
  return !s.goalSeen && *sp.count < sp.limit && s.current >= 0 && s.current < *sp.count && s.added < sp.budget;
}

void StepSearchLoop(PathSpace* sp, PathSearch* s) {
  PathNodeRecord& n = sp->nodes[s->current];
  s->waypointNodeAdded = false;
  if (GoalWalkIsClear(n.cellX, n.cellY)) {
    int32_t total = GoalTotal(*sp, *s, n);
    if (total < s->bestTotal) {
      s->bestTotal = total;
      sp->nodes[0].parent = s->current;
    }
    n.state = NODE_SEES_GOAL;
    s->goalSeen = true;
    return;
  }
  n.state = NODE_EXPANDED;
  if (!ExpandLinks(sp, s, s->current)) CastRays(sp, s, s->current);
  s->current = ChooseNextNode(sp, *s);
}

void ClearSearchMarks(PathSpace* sp) {
  for (int32_t i = 1; i < *sp->count; ++i) ClearCellBit(sp->visited, sp->nodes[i].cellX, sp->nodes[i].cellY);
}

void RunPathSearch(PathSearch* s) {
  PathSpace* sp = &gBestPathSpace;
  sp->visited = gPathVisitedBits;
  sp->limit = gPathNodeLimit;
  sp->budget = gPathNodeBudget;
  BeginSearchLoop(sp, s);
  BeginGoalWalks(s->goalCellX, s->goalCellY);
  while (SearchLoopGoesOn(*sp, *s)) StepSearchLoop(sp, s);
  EndGoalWalks();
  ClearSearchMarks(sp);
}
