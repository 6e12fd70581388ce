// State of one FindBestPath call, shared by the search loop and the result
// builder. Private to the path search.
#pragma once
#include <cstdint>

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
};

// Sets up nodes 0 (goal), 1 (start) and, off water, the nearest reachable road
// waypoint as node 2; runs the loop; clears the visited marks.
void RunPathSearch(PathSearch* s);
// Steps 9 to 13 of a search: node 0's parent for a partial result, the path
// cells, smoothing, the first waypoint, and the cache or request.
void BuildPathResult(PathSearch* s);

int32_t PathCellCentre(int32_t c);
int32_t PathCellDistance(int32_t dx, int32_t dy);
