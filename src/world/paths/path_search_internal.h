// State of one search (a FindBestPath call or a deferred request), shared by
// the search loop, the result builder and the deferred requests. Private to
// the path search and the path cache.
#pragma once
#include <cstdint>

#include "path_search.h"

struct PathSearch {
  int32_t startX, startY;  // world units, after clamping and moving
  int32_t goalX, goalY;
  int32_t startCellX, startCellY;
  int32_t goalCellX, goalCellY;
  int32_t startClass;  // pass class of the ground at the start
  bool startMoved;
  bool goalSeen;
  int32_t bestTotal;
  int32_t added;  // nodes added by the search loop
  bool waypointNodeAdded;
  int32_t current;  // the node the loop expands next
};

struct PathOpenHeap {
  int32_t* items;  // room for the space's table size
  int32_t size;
};

// The node table a search runs in and the rules that differ between the
// immediate search and the deferred one.
struct PathSpace {
  PathNodeRecord* nodes;
  int32_t* count;
  int32_t tableSize;  // room in nodes and in each heap
  uint8_t* visited;   // the search's visited marks (a pass-grid bit grid)
  int32_t limit;      // the loop stops once the table holds this many nodes
  int32_t budget;     // ... or once one run added this many
  int32_t linkCellCost;
  int32_t goalPointOffset;      // a node's goal distance is measured from cell x 32 + this
  bool waypointCostFromStart;   // the first road waypoint costs its distance from the start
  PathOpenHeap open, openWaypoints;
  int32_t joined;  // nodes below this index have joined the heaps
};

// Sets up nodes 0 (goal), 1 (start) and, off water, the nearest reachable road
// waypoint as node 2, and the current node.
void BeginSearchLoop(PathSpace* sp, PathSearch* s);
bool SearchLoopGoesOn(const PathSpace& sp, const PathSearch& s);
// One iteration: the current node sees the goal (the search is done) or is
// expanded and the next current node chosen (-1 when none is open). Needs
// BeginGoalWalks for the search's goal cell.
void StepSearchLoop(PathSpace* sp, PathSearch* s);
void ClearSearchMarks(PathSpace* sp);
// Step 11 of a search: each path cell slides toward the next while the point
// before it still sees it (the start for the first cell).
void SmoothPathCells(int32_t startX, int32_t startY);

// The immediate search in its own table: sets up, runs the loop, clears the
// visited marks.
void RunPathSearch(PathSearch* s);
// Steps 9 to 13 of a search: node 0's parent for a partial result, the path
// cells, smoothing, the first waypoint, and the cache or request.
void BuildPathResult(PathSearch* s);

int32_t PathCellCentre(int32_t c);
// The clock of the searches (SetPathSearchClock).
uint32_t PathNow();
int32_t PathCellDistance(int32_t dx, int32_t dy);
