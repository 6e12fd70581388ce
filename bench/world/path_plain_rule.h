// The game's path search rule written the plain way, as a baseline for the
// benchmark: greedy best-first over the pass grid with the same rays,
// waypoint links, costs, tie-breaking and cut-offs, but with std containers
// (a node vector, ordered sets of open nodes, a visited byte per cell, a set
// of waypoint cells) and a fresh straight walk for every goal test. It
// answers the smoothed path cells and whether the goal was seen; it keeps no
// cache and leaves no request.
#pragma once
#include <cstdint>
#include <vector>

struct PlainPathAnswer {
  bool searched = false;  // false: the straight walk was clear
  bool goalSeen = false;
  std::vector<int32_t> x, y;  // path cells, as gPathResult holds them
};

// The waypoint cells are read from the waypoint table once per pass grid.
void PreparePlainPathRule();
PlainPathAnswer RunPlainPathRule(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t limit, int32_t budget);
