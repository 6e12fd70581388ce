// The search loop of FindBestPath: greedy best-first over the pass grid, a
// node expanding along its waypoint links when it stands on a waypoint, else
// by rays in eight directions ordered around the goal's octant.
#include <cmath>

#include "platform/angles.h"
#include "world/pass_grid.h"
#include "world/path_search.h"
#include "world/path_search_internal.h"
#include "world/terrain_query.h"
#include "world/terrain_types.h"

namespace {

constexpr int32_t RAY_CELL_COST = 45;
constexpr int32_t RAY_STOP_COST = 32;
constexpr int32_t LINK_CELL_COST = 24;
constexpr int32_t BLOCK_CELLS = 10;
constexpr int32_t OCTANT_UNITS = 512;
// Relative to the goal's octant; the back direction (+4) comes last.
constexpr int32_t kRayOrder[8] = {0, 1, 7, 2, 6, 3, 5, 4};

int32_t Estimate(const PathSearch& s, int32_t cx, int32_t cy) {
  return PathCellDistance(s.goalCellX - cx, s.goalCellY - cy);
}

bool IsVisited(int32_t cx, int32_t cy) { return TestCellBit(gPathVisitedBits, cx, cy); }

int32_t AddNode(PathSearch* s, int32_t cx, int32_t cy, int32_t parent, int32_t back, int32_t cost, int32_t waypoint) {
  if (gPathNodeCount >= PATH_NODE_TABLE_SIZE) return -1;
  int32_t i = gPathNodeCount++;
  gPathNodes[i] = PathNodeRecord{cx, cy, parent, -1, back, cost, NODE_OPEN, waypoint, Estimate(*s, cx, cy)};
  SetCellBit(gPathVisitedBits, cx, cy);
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

bool ExpandLinks(PathSearch* s, int32_t node) {
  const PathNodeRecord n = gPathNodes[node];
  int32_t w = n.waypoint - 1;
  if (w < 0 || w >= gPathWaypointCount) return false;
  const WaypointRecord& from = gPathWaypoints[w];
  bool added = false;
  for (int32_t l = 0; l < from.linkCount && l < WAYPOINT_LINKS; ++l) {
    int32_t t = from.links[l];
    if (t < 0 || t >= gPathWaypointCount) continue;
    const WaypointRecord& to = gPathWaypoints[t];
    if (to.waypointClass == WAYPOINT_DISABLED || IsVisited(to.cellX, to.cellY)) continue;
    if (gPathNodeCount >= gPathNodeLimit || s->added >= gPathNodeBudget) continue;
    if (!WalkIsClear(n.cellX, n.cellY, to.cellX, to.cellY)) continue;
    int32_t dx = to.cellX - n.cellX, dy = to.cellY - n.cellY;
    int32_t cost = static_cast<int32_t>(std::sqrt(static_cast<float>(dx * dx + dy * dy)) * LINK_CELL_COST +
                                        static_cast<float>(n.cost));
    if (cost > s->bestTotal) continue;
    if (AddNode(s, to.cellX, to.cellY, node, DirectionFromDelta(-dx, -dy), cost, t + 1) >= 0) added = true;
  }
  return added;
}

// The block-centre waypoint a ray may jump to from the node.
bool CanJumpToBlockCentre(const PathSearch& s, const PathNodeRecord& n, int32_t bx, int32_t by) {
  if (!TestCellBit(gWaypointCellBits, bx, by) || IsVisited(bx, by)) return false;
  if (PassClass(GetTerrainTypeAt(PathCellCentre(bx), PathCellCentre(by))) != s.startClass) return false;
  return WalkIsClear(n.cellX, n.cellY, bx, by);
}

void CastRay(PathSearch* s, int32_t node, int32_t d) {
  const PathNodeRecord n = gPathNodes[node];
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
    if (CanJumpToBlockCentre(*s, n, bx, by)) {
      cx = bx;
      cy = by;
      cost += RAY_STOP_COST;
      break;
    }
    cx = nx;
    cy = ny;
    cost += RAY_CELL_COST;
  }
  if (IsVisited(cx, cy)) return;
  AddNode(s, cx, cy, node, (d + 4) & 7, cost, WaypointOnCell(cx, cy));
}

void CastRays(PathSearch* s, int32_t node) {
  const PathNodeRecord n = gPathNodes[node];
  int32_t octant = AngleFromDelta(s->goalCellX - n.cellX, s->goalCellY - n.cellY) / OCTANT_UNITS;
  uint8_t cell = PassCellAt(n.cellX, n.cellY);
  for (int32_t k = 0; k < 8; ++k) {
    int32_t d = (octant + kRayOrder[k]) & 7;
    if (d == n.backDirection) continue;
    if (gPathNodes[node].cost >= s->bestTotal) break;
    bool leaves = (cell & (1 << d)) || (node == 1 && cell == 0);
    if (leaves) CastRay(s, node, d);
  }
}

// The open nodes in two binary heaps ordered by estimate, then index, so the
// top is what a scan from the lowest index would find first. Nodes join at
// the next choice (the setup changes node 2's estimate after adding it) and
// leave lazily once they are no longer open; a node's estimate never changes
// after it joined.
struct OpenHeap {
  int32_t items[PATH_NODE_TABLE_SIZE];
  int32_t size;
};
OpenHeap gOpenNodes, gOpenWaypointNodes;
int32_t gNodesJoined;

bool Before(int32_t a, int32_t b) {
  int32_t ea = gPathNodes[a].estimate, eb = gPathNodes[b].estimate;
  return ea < eb || (ea == eb && a < b);
}

void Push(OpenHeap* h, int32_t node) {
  if (h->size >= PATH_NODE_TABLE_SIZE) return;
  int32_t i = h->size++;
  while (i > 0) {
    int32_t up = (i - 1) / 2;
    if (!Before(node, h->items[up])) break;
    h->items[i] = h->items[up];
    i = up;
  }
  h->items[i] = node;
}

void PopTop(OpenHeap* h) {
  int32_t last = h->items[--h->size];
  int32_t i = 0;
  for (;;) {
    int32_t c = 2 * i + 1;
    if (c >= h->size) break;
    if (c + 1 < h->size && Before(h->items[c + 1], h->items[c])) ++c;
    if (!Before(h->items[c], last)) break;
    h->items[i] = h->items[c];
    i = c;
  }
  if (h->size > 0) h->items[i] = last;
}

int32_t OpenTop(OpenHeap* h) {
  while (h->size > 0 && gPathNodes[h->items[0]].state != NODE_OPEN) PopTop(h);
  return h->size > 0 ? h->items[0] : -1;
}

void ResetOpenNodes() {
  gOpenNodes.size = gOpenWaypointNodes.size = 0;
  gNodesJoined = 0;
}

void JoinNewNodes() {
  for (; gNodesJoined < gPathNodeCount; ++gNodesJoined) {
    int32_t i = gNodesJoined;
    if (gPathNodes[i].state != NODE_OPEN) continue;
    Push(&gOpenNodes, i);
    if (i >= 2 && gPathNodes[i].waypoint > 0) Push(&gOpenWaypointNodes, i);
  }
}

// After an iteration that added a waypoint node, the open waypoint node
// (from node 2) nearest the goal; else the open node nearest the goal. The
// first on ties; -1 when no node is open.
int32_t ChooseNextNode(const PathSearch& s) {
  JoinNewNodes();
  if (s.waypointNodeAdded) {
    int32_t best = OpenTop(&gOpenWaypointNodes);
    if (best >= 0) return best;
  }
  return OpenTop(&gOpenNodes);
}

int32_t GoalTotal(const PathSearch& s, const PathNodeRecord& n) {
  double dx = static_cast<double>(PathCellCentre(n.cellX)) - s.goalX;
  double dy = static_cast<double>(PathCellCentre(n.cellY)) - s.goalY;
  return static_cast<int32_t>(std::sqrt(dx * dx + dy * dy)) + n.cost;
}

void SetUpNodes(PathSearch* s, int32_t* current) {
  gPathNodeCount = 0;
  gPathNodes[0] = PathNodeRecord{s->goalCellX, s->goalCellY, 1, -1, -1, 0, NODE_EXPANDED, 0, 0};
  gPathNodeCount = 1;
  AddNode(s, s->startCellX, s->startCellY, -1, -1, 0, 0);
  *current = 1;
  if (s->startClass != PASS_WATER) {
    int32_t w = FindNearestReachableWaypoint(s->startX, s->startY, s->goalX, s->goalY);
    if (w > 0) {
      const WaypointRecord& wp = gPathWaypoints[w - 1];
      int32_t i = AddNode(s, wp.cellX, wp.cellY, 1, -1, 0, w);
      gPathNodes[i].estimate = gPathNodes[1].estimate;  // the start's estimate, as it stands
      *current = i;
    }
  }
  s->added = 0;
}

void ClearVisitedMarks() {
  for (int32_t i = 1; i < gPathNodeCount; ++i) ClearCellBit(gPathVisitedBits, gPathNodes[i].cellX, gPathNodes[i].cellY);
}

}  // namespace

void RunPathSearch(PathSearch* s) {
  int32_t current = 1;
  SetUpNodes(s, &current);
  ResetOpenNodes();
  BeginGoalWalks(s->goalCellX, s->goalCellY);
  while (gPathNodeCount < gPathNodeLimit && current >= 0 && current < gPathNodeCount && s->added < gPathNodeBudget) {
    PathNodeRecord& n = gPathNodes[current];
    s->waypointNodeAdded = false;
    if (GoalWalkIsClear(n.cellX, n.cellY)) {
      int32_t total = GoalTotal(*s, n);
      if (total < s->bestTotal) {
        s->bestTotal = total;
        gPathNodes[0].parent = current;
      }
      n.state = NODE_SEES_GOAL;
      s->goalSeen = true;
      break;
    }
    n.state = NODE_EXPANDED;
    if (!ExpandLinks(s, current)) CastRays(s, current);
    current = ChooseNextNode(*s);
  }
  EndGoalWalks();
  ClearVisitedMarks();
}
