// The path search: a way for a ground or sea unit from its position to a goal
// when the straight line is blocked. It works on the pass grid with a graph of
// waypoints (on roads and in the middle of wholly open map cells) as
// shortcuts, searching greedy best-first: it stops as soon as any node sees
// the goal in a straight pass-grid walk. Its node limit adapts to the time
// searches take; when the budget runs out first it answers with a partial
// result and leaves a deferred request for later ticks.
//
// Tables: the waypoints are built with the pass grid at mission start and not
// rebuilt by later pass-grid updates. The node table is scratch for one call.
// The limit and budget persist across calls and missions.
#pragma once
#include <cstdint>

constexpr int32_t PATH_WAYPOINT_CAPACITY = 4096;
constexpr int32_t WAYPOINT_LINKS = 8;
constexpr int32_t PATH_NODE_LIMIT_MAX = 2048;
// One expansion may add its ray nodes after the count reached the limit.
constexpr int32_t PATH_NODE_OVERRUN = 8;
constexpr int32_t PATH_NODE_TABLE_SIZE = PATH_NODE_LIMIT_MAX + PATH_NODE_OVERRUN;
// The longest chain of nodes, and the moved start before it.
constexpr int32_t PATH_RESULT_CAPACITY = PATH_NODE_TABLE_SIZE + 1;

enum WaypointClass : int32_t {
  WAYPOINT_DISABLED = -1,  // its tile was destroyed
  WAYPOINT_ROAD = 0,
  WAYPOINT_LAND = 1,
  WAYPOINT_WATER = 2,
};

struct WaypointRecord {
  int32_t cellX;
  int32_t cellY;
  int32_t waypointClass;
  int32_t linkCount;
  int32_t links[WAYPOINT_LINKS];  // one-way links to other waypoints
};

enum PathNodeState : int32_t { NODE_OPEN = 0, NODE_EXPANDED = 1, NODE_SEES_GOAL = 9 };

struct PathNodeRecord {
  int32_t cellX;
  int32_t cellY;
  int32_t parent;         // -1 none
  int32_t child;          // next node toward the goal, filled with the result
  int32_t backDirection;  // toward the parent, never expanded again; -1 none
  int32_t cost;
  int32_t state;
  int32_t waypoint;       // index + 1 of the waypoint the node stands on, 0 none
  int32_t estimate;       // whole cells to the goal cell
};

struct PathResult {
  int32_t count;
  int32_t x[PATH_RESULT_CAPACITY];
  int32_t y[PATH_RESULT_CAPACITY];
};

extern WaypointRecord gPathWaypoints[PATH_WAYPOINT_CAPACITY];
extern int32_t gPathWaypointCount;
// Node 0 is the goal, node 1 the start.
extern PathNodeRecord gPathNodes[PATH_NODE_TABLE_SIZE];
extern int32_t gPathNodeCount;
extern int32_t gPathNodeLimit;   // 2048 at start-up
extern int32_t gPathNodeBudget;  // always the limit - 20
extern PathResult gPathResult;
extern int32_t gFirstWaypointX;  // world units, a cell centre
extern int32_t gFirstWaypointY;
extern int32_t gFirstWaypointCell;  // cell y x grid width + cell x
extern int32_t gLastStoredPath;     // path cache slot, -1 none
extern int32_t gLastPathRequest;    // deferred request number, 0 none
// Set by the planner for a sea unit: network games then use the sea limits.
extern int32_t gPathSeaSearch;

// The millisecond clock the search measures itself with; tests put their own.
using PathClock = uint32_t (*)();
void SetPathSearchClock(PathClock clock);  // null: the program clock

// 0 when the straight pass-grid walk from start to goal is clear (or there is
// no pass grid), else gFirstWaypointCell + 1.
int32_t FindBestPath(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Moves (x, y) to the first nearby point whose pass cell is open and whose
// terrain class is that of the reference point: 1, or 0 when none is.
int32_t FindNearbyOpenCell(int32_t refX, int32_t refY, int32_t* x, int32_t* y);
// The same for a unit starting at (startX, startY), among the cells it can
// reach from its own cell by the pass grid's moves: the first nearby point of
// the fixed order that lies in the unit's area; when nearby points are open
// but all lie beyond its reach (the far bank of a river), the reached cell
// nearest the point. A goal the fixed order put on the far side would leave
// the path search nothing to find. Without an open start cell it is
// FindNearbyOpenCell.
int32_t FindReachableOpenCell(int32_t startX, int32_t startY, int32_t* x, int32_t* y);

void BuildWaypoints();
void LinkWaypoints();
// Index + 1 of the nearest road waypoint a straight walk reaches, 0 none.
int32_t FindNearestReachableWaypoint(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// The first waypoint on the cell becomes disabled.
void DisableWaypointAt(int32_t cx, int32_t cy);
// A random waypoint and its cell centre; -1 when there are none or the drawn
// one is not of the class asked for (-1 accepts any). It does not draw again.
int32_t PickRandomWaypoint(int32_t waypointClass, int32_t* x, int32_t* y);
