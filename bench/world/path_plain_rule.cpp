/*
 * Finds a path of cells between two points, leaving the answer empty when the straight walk is
 * already clear. PreparePlainPathRule must run before the first search, and again after the grid
 * width or waypoint table changes, because the rays look waypoints up by cell key. Search then
 * grows a tree of nodes from the start, through waypoint links where these add nodes and through
 * rays elsewhere, until one node has a clear walk to the goal or the limits end it.
 * RunPlainPathRule follows the parents back, turns the chain round and smooths it.
 */
#include "path_plain_rule.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <set>
#include <unordered_set>
#include <utility>

#include "platform/angles.h"
#include "src/world/map/map_store.h"
#include "src/world/map/terrain_query.h"
#include "src/world/map/terrain_types.h"
#include "src/world/paths/line_tests.h"
#include "src/world/paths/pass_grid.h"
#include "src/world/paths/path_search.h"

namespace {

constexpr int32_t RAY_CELL_COST = 45;
constexpr int32_t RAY_STOP_COST = 32;
// Ten cells along a straight link cost 240, where a ray over ten plain cells costs 450.
constexpr int32_t LINK_CELL_COST = 24;
constexpr int32_t BLOCK_CELLS = 10;
constexpr int32_t PARTIAL_WINDOW = 1280;
// Offsets from the goal's octant: straight on, then alternately to each side, and backwards last.
// Octant 6 gives 6, 7, 5, 0, 4, 1, 3, 2.
constexpr int32_t kRayOrder[8] = {0, 1, 7, 2, 6, 3, 5, 4};

// Holds disabled waypoints too, so rays stop on their cells as well.
std::unordered_set<int32_t> gPlainWaypointCells;

// parent is an index into the node vector, and back is the direction towards the parent, -1 for
// none. waypoint is the table index plus one, 0 for none.
struct Node {
  int32_t cx, cy, parent, back, cost, waypoint, estimate;
  bool open;
};

int32_t Distance(int32_t dx, int32_t dy) { return static_cast<int32_t>(std::sqrt(static_cast<float>(dx * dx + dy * dy))); }
int32_t Centre(int32_t c) { return c * PASS_CELL_UNITS + PASS_CELL_UNITS / 2; }
int32_t CellKey(int32_t cx, int32_t cy) { return cy * gPassGridWidth + cx; }
bool IsWaypointCell(int32_t cx, int32_t cy) { return gPlainWaypointCells.count(CellKey(cx, cy)) != 0; }
bool Clear(int32_t cx, int32_t cy, int32_t gx, int32_t gy) { return WalkPassGridLine(cx, cy, gx, gy) == 0; }

// A node on a disabled waypoint's cell gets 0 here, so it is expanded by rays and not by links.
int32_t WaypointOn(int32_t cx, int32_t cy) {
  for (int32_t i = 0; i < gPathWaypointCount; ++i)
    if (gPathWaypoints[i].cellX == cx && gPathWaypoints[i].cellY == cy &&
        gPathWaypoints[i].waypointClass != WAYPOINT_DISABLED)
      return i + 1;
  return 0;
}

// Node 0 is the goal and node 1 the start; found nodes begin at 2, where the start waypoint goes
// if there is one.
struct Search {
  int32_t startX, startY, goalX, goalY, startCellX, startCellY, goalCellX, goalCellY, startClass;
  bool startMoved = false;
  int32_t limit, budget, added = 0, bestTotal = INT32_MAX, goalNodeParent = 1;
  bool goalSeen = false, waypointAdded = false;
  std::vector<Node> nodes;
  std::vector<uint8_t> visited;
  // Ordered by distance to the goal alone, so cost does not affect which node is next; on a tie
  // the older node wins.
  std::set<std::pair<int32_t, int32_t>> open, openWaypoints;  // (estimate, index)

  bool Visited(int32_t cx, int32_t cy) const { return visited[static_cast<size_t>(CellKey(cx, cy))] != 0; }

  // Only stores the node and marks its cell. Join must follow before the search can choose it; a
  // full table gives -1.
  int32_t Add(int32_t cx, int32_t cy, int32_t parent, int32_t back, int32_t cost, int32_t waypoint) {
    if (static_cast<int32_t>(nodes.size()) >= PATH_NODE_TABLE_SIZE) return -1;
    int32_t i = static_cast<int32_t>(nodes.size());
    nodes.push_back(Node{cx, cy, parent, back, cost, waypoint, Distance(goalCellX - cx, goalCellY - cy), true});
    visited[static_cast<size_t>(CellKey(cx, cy))] = 1;
    ++added;
    if (waypoint > 0) waypointAdded = true;
    return i;
  }
  void Join(int32_t i) {
    open.insert({nodes[i].estimate, i});
    if (i >= 2 && nodes[i].waypoint > 0) openWaypoints.insert({nodes[i].estimate, i});
  }
  // Erases by estimate and index, so an estimate must not change once its node has joined.
  void Close(int32_t i) {
    nodes[i].open = false;
    open.erase({nodes[i].estimate, i});
    openWaypoints.erase({nodes[i].estimate, i});
  }

  bool ExpandLinks(int32_t node) {
    // A copy, because Add can reallocate the vector while this loop still reads the node.
    const Node n = nodes[node];
    int32_t w = n.waypoint - 1;
    if (w < 0 || w >= gPathWaypointCount) return false;
    const WaypointRecord& from = gPathWaypoints[w];
    bool any = false;
    for (int32_t l = 0; l < from.linkCount && l < WAYPOINT_LINKS; ++l) {
      int32_t t = from.links[l];
      if (t < 0 || t >= gPathWaypointCount) continue;
      const WaypointRecord& to = gPathWaypoints[t];
      if (to.waypointClass == WAYPOINT_DISABLED || Visited(to.cellX, to.cellY)) continue;
      if (static_cast<int32_t>(nodes.size()) >= limit || added >= budget) continue;
      if (!Clear(n.cx, n.cy, to.cellX, to.cellY)) continue;
      int32_t dx = to.cellX - n.cx, dy = to.cellY - n.cy;
      int32_t cost = static_cast<int32_t>(std::sqrt(static_cast<float>(dx * dx + dy * dy)) *
                                              static_cast<float>(LINK_CELL_COST) +
                                          static_cast<float>(n.cost));
      if (cost > bestTotal) continue;
      if (Add(to.cellX, to.cellY, node, DirectionFromDelta(-dx, -dy), cost, t + 1) >= 0) any = true;
    }
    // False sends the caller to rays, which happens for a plain node and for a waypoint whose
    // links add nothing.
    return any;
  }

  // Walks one direction until something stops it, then makes a node of the last cell reached. A
  // ray that never moved ends on its own visited cell and adds nothing.
  void Ray(int32_t node, int32_t d) {
    const Node n = nodes[node];
    int32_t cx = n.cx, cy = n.cy, cost = n.cost;
    while (cost <= bestTotal) {
      int32_t nx = cx + kDirectionDx[d], ny = cy + kDirectionDy[d];
      if (!IsPassCellInGrid(nx, ny)) break;
      if (IsWaypointCell(nx, ny)) {
        cx = nx, cy = ny, cost += RAY_STOP_COST;
        break;
      }
      if (!(PassCellAt(nx, ny) & (1 << d))) break;
      // Ends where the goal comes into straight view, so that the new node can finish the search.
      // The first cell is left out since Run has already tested it.
      if ((cx != n.cx || cy != n.cy) && Clear(cx, cy, goalCellX, goalCellY)) break;
      // The centre of the cell's block: nx = 23 gives 23 / 10 * 10 + 5 = 25. The ray jumps to a
      // waypoint there only if the node it left from, not the current cell, has a clear walk to
      // it.
      int32_t bx = nx / BLOCK_CELLS * BLOCK_CELLS + BLOCK_CELLS / 2, by = ny / BLOCK_CELLS * BLOCK_CELLS + BLOCK_CELLS / 2;
      if (IsWaypointCell(bx, by) && !Visited(bx, by) &&
          PassClass(GetTerrainTypeAt(Centre(bx), Centre(by))) == startClass && Clear(n.cx, n.cy, bx, by)) {
        cx = bx, cy = by, cost += RAY_STOP_COST;
        break;
      }
      cx = nx, cy = ny, cost += RAY_CELL_COST;
    }
    if (!Visited(cx, cy)) Add(cx, cy, node, (d + 4) & 7, cost, WaypointOn(cx, cy));
  }

  void Rays(int32_t node) {
    const Node n = nodes[node];
    int32_t octant = AngleFromDelta(goalCellX - n.cx, goalCellY - n.cy) / 512;
    uint8_t cell = PassCellAt(n.cx, n.cy);
    for (int32_t k = 0; k < 8; ++k) {
      int32_t d = (octant + kRayOrder[k]) & 7;
      if (d == n.back) continue;
      if (nodes[node].cost >= bestTotal) break;
      // Bit d must be set in the cell being left; a start cell with no bits at all tries every
      // direction, and Ray still checks the cells it enters.
      if ((cell & (1 << d)) || (node == 1 && cell == 0)) Ray(node, d);
    }
  }

  void Run() {
    visited.assign(static_cast<size_t>(gPassGridWidth) * gPassGridHeight, 0);
    nodes.push_back(Node{goalCellX, goalCellY, 1, -1, 0, 0, 0, false});
    Add(startCellX, startCellY, -1, -1, 0, 0);
    int32_t current = 1;
    if (startClass != PASS_WATER) {
      int32_t w = FindNearestReachableWaypoint(startX, startY, goalX, goalY);
      if (w > 0) {
        const WaypointRecord& wp = gPathWaypoints[w - 1];
        int32_t i = Add(wp.cellX, wp.cellY, 1, -1, 0, w);
        // Must come before Join, which uses the estimate as the set key. In ChoosePartialEnd this
        // waypoint therefore counts as no nearer the goal than the start.
        nodes[i].estimate = nodes[1].estimate;
        current = i;
      }
    }
    // The budget counts only nodes found by expansion, not the start nodes.
    added = 0;
    for (size_t i = 1; i < nodes.size(); ++i) Join(static_cast<int32_t>(i));
    while (!goalSeen && static_cast<int32_t>(nodes.size()) < limit && current >= 0 && added < budget) {
      const Node n = nodes[current];
      waypointAdded = false;
      if (Clear(n.cx, n.cy, goalCellX, goalCellY)) {
        double dx = static_cast<double>(n.cx * PASS_CELL_UNITS + PASS_CELL_UNITS / 2) - goalX;
        double dy = static_cast<double>(n.cy * PASS_CELL_UNITS + PASS_CELL_UNITS / 2) - goalY;
        int32_t total = static_cast<int32_t>(std::sqrt(dx * dx + dy * dy)) + n.cost;
        if (total < bestTotal) bestTotal = total, goalNodeParent = current;
        Close(current);
        goalSeen = true;
        break;
      }
      Close(current);
      size_t before = nodes.size();
      if (!ExpandLinks(current)) Rays(current);
      for (size_t i = before; i < nodes.size(); ++i) Join(static_cast<int32_t>(i));
      current = -1;
      // A step that added a waypoint goes on from the best open waypoint, even if a plain node is
      // nearer the goal. With nothing open, current stays -1 and the loop ends.
      if (waypointAdded && !openWaypoints.empty()) current = openWaypoints.begin()->second;
      else if (!open.empty()) current = open.begin()->second;
    }
  }

  // The shorter way round a 4096-unit turn: 4000 and 100 are 196 apart, in either order.
  int32_t AngleGap(int32_t a, int32_t b) const {
    int32_t d = (a - b) & 4095;
    return d > 2048 ? 4096 - d : d;
  }
  // For a goal that was not seen, takes the node nearest to it among those within 1280 units
  // (112.5 degrees) of the goal's direction from the start. If none qualifies, the start itself is
  // used.
  void ChoosePartialEnd() {
    int32_t reference = AngleFromDelta(goalCellX - startCellX, goalCellY - startCellY), best = -1;
    for (size_t i = 2; i < nodes.size(); ++i) {
      int32_t a = AngleFromDelta(nodes[i].cx - startCellX, nodes[i].cy - startCellY);
      if (AngleGap(a, reference) > PARTIAL_WINDOW) continue;
      if (best < 0 || nodes[i].estimate < nodes[static_cast<size_t>(best)].estimate) best = static_cast<int32_t>(i);
    }
    goalNodeParent = best >= 0 ? best : 1;
  }
};

bool Sees(int32_t x0, int32_t y0, int32_t cx, int32_t cy) {
  return IsDirectLineBlocked(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(Centre(cx)),
                             static_cast<float>(Centre(cy))) == 0;
}

// Slides each corner along the leg to the next cell for as long as the previous point still sees
// it. Corners are done in order, so each is tested from the already moved one before it; the last
// cell stays.
void Smooth(PlainPathAnswer* a, int32_t startX, int32_t startY) {
  for (size_t i = 0; i + 1 < a->x.size(); ++i) {
    int32_t px = i == 0 ? startX : Centre(a->x[i - 1]), py = i == 0 ? startY : Centre(a->y[i - 1]);
    int32_t cx = a->x[i], cy = a->y[i], keptX = cx, keptY = cy;
    // Bounds the walk in case the steps never land exactly on the next cell.
    for (int32_t guard = 0; guard < gPassGridWidth + gPassGridHeight; ++guard) {
      int32_t d = DirectionFromDelta(a->x[i + 1] - cx, a->y[i + 1] - cy);
      cx += kDirectionDx[d], cy += kDirectionDy[d];
      if ((cx == a->x[i + 1] && cy == a->y[i + 1]) || !Sees(px, py, cx, cy)) break;
      keptX = cx, keptY = cy;
    }
    a->x[i] = keptX, a->y[i] = keptY;
  }
}

// With size 100, -5 becomes 1 and 100 becomes 98, while 0 and 99 stay as they are.
int32_t ClampGoal(int32_t v, int32_t size) { return v < 0 ? 1 : v >= size ? size - 2 : v; }

}  // namespace

void PreparePlainPathRule() {
  gPlainWaypointCells.clear();
  for (int32_t i = 0; i < gPathWaypointCount; ++i)
    gPlainWaypointCells.insert(CellKey(gPathWaypoints[i].cellX, gPathWaypoints[i].cellY));
}

PlainPathAnswer RunPlainPathRule(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t limit, int32_t budget) {
  PlainPathAnswer answer;
  int32_t w = static_cast<int32_t>(gMapWidth * MAP_CELL_UNITS), h = static_cast<int32_t>(gMapHeight * MAP_CELL_UNITS);
  Search s;
  s.goalX = ClampGoal(x1, w), s.goalY = ClampGoal(y1, h);
  // The inner max keeps the upper bound from falling below 1, which std::clamp requires.
  s.startX = std::clamp(x0, 1, std::max(1, w - 2)), s.startY = std::clamp(y0, 1, std::max(1, h - 2));
  // Read before a blocked start is moved, so the class is that of the original point.
  s.startClass = PassClass(GetTerrainTypeAt(s.startX, s.startY));
  if (IsPassCellBlocked(s.startX, s.startY))
    s.startMoved = FindNearbyOpenCell(s.startX, s.startY, &s.startX, &s.startY) != 0;
  s.startCellX = s.startX / PASS_CELL_UNITS, s.startCellY = s.startY / PASS_CELL_UNITS;
  s.goalCellX = s.goalX / PASS_CELL_UNITS, s.goalCellY = s.goalY / PASS_CELL_UNITS;
  if (Clear(s.startCellX, s.startCellY, s.goalCellX, s.goalCellY)) return answer;
  s.limit = limit, s.budget = budget;
  s.Run();
  answer.searched = true;
  answer.goalSeen = s.goalSeen;
  if (!s.goalSeen) s.ChoosePartialEnd();
  std::vector<int32_t> chain;
  // Runs from the goal end back to the start, which is left out; the loop below adds the cells in
  // reverse.
  for (int32_t i = s.goalNodeParent; i >= 0 && i != 1 && i < static_cast<int32_t>(s.nodes.size()) &&
                                     chain.size() < PATH_NODE_TABLE_SIZE;
       i = s.nodes[static_cast<size_t>(i)].parent)
    chain.push_back(i);
  // A moved start becomes the first path cell, so the path leads there first.
  if (s.startMoved) answer.x.push_back(s.startCellX), answer.y.push_back(s.startCellY);
  for (size_t k = chain.size(); k-- > 0;) {
    const Node& n = s.nodes[static_cast<size_t>(chain[k])];
    answer.x.push_back(n.cx), answer.y.push_back(n.cy);
  }
  answer.x.push_back(s.goalCellX), answer.y.push_back(s.goalCellY);  // node 0 ends the chain
  Smooth(&answer, s.startX, s.startY);
  return answer;
}
