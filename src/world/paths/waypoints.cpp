// The waypoint graph of the path search: road waypoints every few cells
// along roads, block waypoints in the middle of wholly open map cells, and
// one-way links between waypoints that see each other.
#include <algorithm>
#include <cmath>

#include "platform/random.h"
#include "line_tests.h"
#include "world/map/map_store.h"
#include "pass_grid.h"
#include "path_search.h"
#include "world/map/terrain_query.h"
#include "world/map/terrain_types.h"

// Other records' links, and the indices the search functions answer with, are positions in this
// table, so an entry must keep its place once the links are built.
WaypointRecord gPathWaypoints[PATH_WAYPOINT_CAPACITY];
int32_t gPathWaypointCount;

namespace {

constexpr int32_t ROAD_SPACING = 3;      // cells; no road waypoint closer than this
constexpr int32_t ROAD_LINK_REACH = 5;   // cells
// Block centres lie 10 cells apart, and the diagonal neighbour at 14.14 truncates to 14, so a
// block reaches all eight blocks around it but not one two blocks away (20).
constexpr int32_t BLOCK_LINK_REACH = 14;
constexpr int32_t LAND_TO_ROAD_REACH = 3;
constexpr int32_t NEAREST_ROAD_REACH = 150;
constexpr int32_t BLOCK_CELLS = 10;

int32_t CellCentre(int32_t c) { return c * PASS_CELL_UNITS + PASS_CELL_UNITS / 2; }

// The root is truncated, so a limit tested with > lets in almost one cell more: an offset of (4,
// 4) gives 5.66, counts as 5 and is within a reach of 5.
int32_t CellDistance(int32_t dx, int32_t dy) {
  return static_cast<int32_t>(std::sqrt(static_cast<float>(dx * dx + dy * dy)));
}

int32_t WaypointDistance(const WaypointRecord& a, const WaypointRecord& b) {
  return CellDistance(a.cellX - b.cellX, a.cellY - b.cellY);
}

// A full table drops the waypoint silently. The cell mark set here is what IsWaypointNear reads,
// so a waypoint added any other way would not hold back its neighbours.
void AddWaypoint(int32_t cx, int32_t cy, int32_t waypointClass) {
  if (gPathWaypointCount >= PATH_WAYPOINT_CAPACITY) return;
  WaypointRecord& w = gPathWaypoints[gPathWaypointCount++];
  w = WaypointRecord{};
  w.cellX = cx;
  w.cellY = cy;
  w.waypointClass = waypointClass;
  SetCellBit(gWaypointCellBits, cx, cy);
}

// Road (type 3, as type A or B) at the cell centre and at the eight points
// 16 units around it.
bool IsRoadAllAround(int32_t cx, int32_t cy) {
  for (int32_t oy = -16; oy <= 16; oy += 16)
    for (int32_t ox = -16; ox <= 16; ox += 16) {
      int32_t a, b;
      GetTileTerrainTypes(CellCentre(cx) + ox, CellCentre(cy) + oy, &a, &b);
      if (a != TERRAIN_PAVEMENT && b != TERRAIN_PAVEMENT) return false;
    }
  return true;
}

// A waypoint closer than the road spacing to the cell. Every waypoint's cell
// is marked, so the marks around the cell answer it without a scan of the table.
bool IsWaypointNear(int32_t cx, int32_t cy) {
  // With a spacing of 3 the offsets run from -2 to 2. The corner (2, 2) gives 8, below 9, and
  // counts as near, while a waypoint 3 cells away along an axis does not.
  for (int32_t dy = -(ROAD_SPACING - 1); dy < ROAD_SPACING; ++dy)
    for (int32_t dx = -(ROAD_SPACING - 1); dx < ROAD_SPACING; ++dx) {
      if (dx * dx + dy * dy >= ROAD_SPACING * ROAD_SPACING) continue;
      int32_t x = cx + dx, y = cy + dy;
      if (IsPassCellInGrid(x, y) && TestCellBit(gWaypointCellBits, x, y)) return true;
    }
  return false;
}

void BuildRoadWaypoints() {
  // The outermost cells are left out, so the waypoint placed one cell down and right still falls
  // inside the grid.
  for (int32_t cy = 1; cy < gPassGridHeight - 1; ++cy)
    for (int32_t cx = 1; cx < gPassGridWidth - 1; ++cx) {
      // Waypoints added earlier in this same scan already count here, which thins a wide road to
      // spaced points, the upper left ones first.
      if (!IsRoadAllAround(cx, cy) || IsWaypointNear(cx, cy)) continue;
      // Tested around (cx, cy), placed one cell down and right: kept as it is.
      AddWaypoint(cx + 1, cy + 1, WAYPOINT_ROAD);
    }
}

bool IsBlockOpen(int32_t bx, int32_t by) {
  for (int32_t y = by; y < by + BLOCK_CELLS; ++y)
    for (int32_t x = bx; x < bx + BLOCK_CELLS; ++x)
      if (PassCellAt(x, y) != PASS_OPEN) return false;
  return true;
}

void BuildBlockWaypoints() {
  for (int32_t my = 0; my < static_cast<int32_t>(gMapHeight); ++my)
    for (int32_t mx = 0; mx < static_cast<int32_t>(gMapWidth); ++mx) {
      // Map cells become pass cells here: map column 3 starts at pass column 30 and its centre is
      // column 35.
      int32_t bx = mx * BLOCK_CELLS, by = my * BLOCK_CELLS;
      if (!IsBlockOpen(bx, by)) continue;
      int32_t cx = bx + BLOCK_CELLS / 2, cy = by + BLOCK_CELLS / 2;
      bool water = PassClass(GetTerrainTypeAt(CellCentre(cx), CellCentre(cy))) == PASS_WATER;
      AddWaypoint(cx, cy, water ? WAYPOINT_WATER : WAYPOINT_LAND);
    }
}

// The line test answers 0 for a clear line. It is asked last, after class and distance have ruled
// out most pairs.
bool SeesWaypoint(const WaypointRecord& from, const WaypointRecord& to) {
  return IsDirectLineBlocked(static_cast<float>(CellCentre(from.cellX)), static_cast<float>(CellCentre(from.cellY)),
                             static_cast<float>(CellCentre(to.cellX)), static_cast<float>(CellCentre(to.cellY))) == 0;
}

void AddLink(WaypointRecord* w, int32_t target) {
  if (w->linkCount < WAYPOINT_LINKS) w->links[w->linkCount++] = target;
}

// Links are taken in table order, not by distance, until the record is full. Each waypoint fills
// only its own list, so one may link to another whose full list does not link back.
void LinkWaypoint(int32_t i) {
  WaypointRecord& w = gPathWaypoints[i];
  w.linkCount = 0;
  int32_t reach = w.waypointClass == WAYPOINT_ROAD ? ROAD_LINK_REACH : BLOCK_LINK_REACH;
  for (int32_t j = 0; j < gPathWaypointCount && w.linkCount < WAYPOINT_LINKS; ++j) {
    const WaypointRecord& o = gPathWaypoints[j];
    if (j == i || o.waypointClass != w.waypointClass || WaypointDistance(w, o) > reach) continue;
    if (SeesWaypoint(w, o)) AddLink(&w, j);
  }
  // Only land waypoints go on to look for roads. A road waypoint links to roads alone, so the
  // graph leads from land onto a road but not back.
  if (w.waypointClass != WAYPOINT_LAND) return;
  for (int32_t j = 0; j < gPathWaypointCount && w.linkCount < WAYPOINT_LINKS; ++j) {
    const WaypointRecord& o = gPathWaypoints[j];
    // Unlike the reach above, this limit is exclusive: an offset of (2, 2) truncates to 2 and
    // links, (3, 0) does not.
    if (o.waypointClass != WAYPOINT_ROAD || WaypointDistance(w, o) >= LAND_TO_ROAD_REACH) continue;
    if (SeesWaypoint(w, o)) AddLink(&w, j);
  }
}

struct Candidate {
  int32_t distance;
  int32_t index;
};
// As large as the waypoint table, so the fill needs no bounds check. It is shared by all calls, so
// two searches must not run at once.
Candidate gCandidates[PATH_WAYPOINT_CAPACITY];

}  // namespace

// Old cell marks must go first, or they would suppress road waypoints on the new grid. Without a
// pass grid the table stays empty. No links are made here: LinkWaypoints has to follow.
void BuildWaypoints() {
  ClearCellBits(gWaypointCellBits);
  gPathWaypointCount = 0;
  if (!gPassGrid) return;
  BuildRoadWaypoints();
  BuildBlockWaypoints();
}

// A separate pass, because a waypoint may link to ones later in the table, which must be complete
// by then.
void LinkWaypoints() {
  for (int32_t i = 0; i < gPathWaypointCount; ++i) LinkWaypoint(i);
}

// Answers index + 1 of a road waypoint, 0 when none can be walked to in a straight line.
int32_t FindNearestReachableWaypoint(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
  int32_t sx = x0 / PASS_CELL_UNITS, sy = y0 / PASS_CELL_UNITS;
  // When the straight walk to the goal is stopped, the search starts from the last cell it got to
  // instead of the start. A goal of (0, 0) keeps the start cell.
  if (WalkPassGridLine(sx, sy, x1 / PASS_CELL_UNITS, y1 / PASS_CELL_UNITS) != 0 && !(x1 == 0 && y1 == 0)) {
    // Copied at once, since the walks to the candidates below use the same function and can change
    // these globals.
    sx = gLastWalkCellX;
    sy = gLastWalkCellY;
  }
  int32_t n = 0;
  for (int32_t i = 0; i < gPathWaypointCount; ++i) {
    const WaypointRecord& w = gPathWaypoints[i];
    if (w.waypointClass != WAYPOINT_ROAD) continue;
    int32_t d = CellDistance(w.cellX - sx, w.cellY - sy);
    if (d < NEAREST_ROAD_REACH) gCandidates[n++] = Candidate{d, i};
  }
  // Nearest first, the lower index on ties.
  std::sort(gCandidates, gCandidates + n, [](const Candidate& a, const Candidate& b) {
    return a.distance != b.distance ? a.distance < b.distance : a.index < b.index;
  });
  // The candidates are sorted, so the first clear walk is the answer and the farther ones are
  // never walked.
  for (int32_t k = 0; k < n; ++k) {
    const WaypointRecord& w = gPathWaypoints[gCandidates[k].index];
    if (WalkPassGridLine(sx, sy, w.cellX, w.cellY) == 0) return gCandidates[k].index + 1;
  }
  return 0;
}

// The entry stays in the table with another class, so indices and links to it remain valid. Only
// the first waypoint found in the cell is changed.
void DisableWaypointAt(int32_t cx, int32_t cy) {
  for (int32_t i = 0; i < gPathWaypointCount; ++i) {
    WaypointRecord& w = gPathWaypoints[i];
    if (w.cellX == cx && w.cellY == cy) {
      w.waypointClass = WAYPOINT_DISABLED;
      return;
    }
  }
}

// Draws once and answers -1 on a class mismatch instead of drawing again, leaving x and y
// unwritten. The answer is the plain index, not index + 1, and class -1 accepts any waypoint,
// disabled ones included.
int32_t PickRandomWaypoint(int32_t waypointClass, int32_t* x, int32_t* y) {
  if (gPathWaypointCount <= 0) return -1;
  int32_t i = Random() % gPathWaypointCount;
  const WaypointRecord& w = gPathWaypoints[i];
  if (waypointClass != -1 && w.waypointClass != waypointClass) return -1;
  *x = CellCentre(w.cellX);
  *y = CellCentre(w.cellY);
  return i;
}
