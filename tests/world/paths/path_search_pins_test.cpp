// Pins every observable answer of the path search on a table of maps: the
// waypoints built with the pass grid, and for each search the node table
// (every field of every node), the path cells, the first waypoint, the node
// limit and the answer. A change that makes the search faster must leave all
// of it as it is; machines in a network game depend on it.
//
// To print the table after a deliberate change of behaviour, run with
// DOVRAK_PRINT_PATH_PINS=1 and review the differences before pasting.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "world/paths/pass_grid.h"
#include "world/paths/path_cache.h"
#include "world/paths/path_search.h"
#include "world/map/terrain_test_support.h"

namespace {

int32_t Centre(int32_t cell) { return cell * 32 + 16; }

// A small generator of our own for the random map, so the map does not
// depend on the game's generator's state.
uint32_t Mix(uint32_t x, uint32_t y) {
  uint32_t h = x * 0x9E3779B1u ^ (y + 0x7F4A7C15u) * 0x85EBCA77u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  return h;
}

char WallWithGap(int32_t x, int32_t y) { return x == 10 && (y < 3 || y > 5) ? 'X' : '.'; }
// Rows of wall with a gap at alternate ends: a serpentine maze.
char Serpentine(int32_t x, int32_t y) {
  if (y % 6 != 3) return '.';
  bool gapRight = (y / 6) % 2 == 0;
  return gapRight ? (x < 34 ? 'X' : '.') : (x > 5 ? 'X' : '.');
}
// A grid maze: walls every 5 cells with doors at pseudo-random places.
char GridMaze(int32_t x, int32_t y) {
  bool wallX = x % 5 == 0, wallY = y % 5 == 0;
  if (!wallX && !wallY) return '.';
  if (wallX && wallY) return 'X';
  int32_t along = wallX ? y : x, across = wallX ? x : y;
  int32_t door = static_cast<int32_t>(Mix(static_cast<uint32_t>(across), static_cast<uint32_t>(along / 5)) % 4) + 1;
  return along % 5 == door ? '.' : 'X';
}
char Scattered(int32_t x, int32_t y) {
  return Mix(static_cast<uint32_t>(x), static_cast<uint32_t>(y)) % 100 < 22 ? 'X' : '.';
}
// A lake with a shore, and a wall reaching into it.
char Lake(int32_t x, int32_t y) {
  int32_t dx = x - 20, dy = y - 20;
  if (dx * dx + dy * dy < 90) return '~';
  if (dx * dx + dy * dy < 110) return 'b';
  return x == 30 && y > 8 ? 'X' : '.';
}
// Roads two cells wide across and down with walls between them, and open
// blocks: road waypoints and block waypoints, linked.
char RoadsAndWalls(int32_t x, int32_t y) {
  if (y == 5 || y == 6 || y == 34 || y == 35 || x == 15 || x == 16) return '=';
  if (y == 20 && x > 2 && x < 14) return 'X';
  if (x == 27 && y > 8 && y < 32) return 'X';
  return '.';
}
// Cliffs in every other block, open blocks between them, so block-centre
// waypoints are there to jump to.
char Blocks(int32_t x, int32_t y) {
  int32_t bx = x / 10, by = y / 10;
  if ((bx + by) % 2 == 0) return '.';
  int32_t ix = x % 10, iy = y % 10;
  return (ix == 4 && iy > 1 && iy < 8) || (iy == 6 && ix > 1 && ix < 8) ? '#' : '.';
}

struct Trip {
  int32_t sx, sy, gx, gy;  // cells
  int32_t limit;           // node limit, budget is 20 less
};

struct MapCase {
  const char* name;
  char (*fill)(int32_t, int32_t);
  uint32_t w, h;  // map cells of 10 x 10 tiles
  std::vector<Trip> trips;
  int32_t buildings = 0;  // 48 x 48 structures stood on the map in a pattern
};

const MapCase kMaps[] = {
    {"gap", WallWithGap, 2, 2, {{4, 14, 15, 14, 2048}, {15, 2, 3, 1, 2048}, {4, 14, 15, 14, 40}, {2, 18, 18, 1, 2048}}},
    {"serpentine",
     Serpentine,
     4,
     4,
     {{2, 1, 2, 38, 2048}, {38, 38, 1, 1, 2048}, {20, 1, 20, 38, 400}, {2, 1, 2, 38, 120}}},
    {"grid-maze", GridMaze, 4, 4, {{2, 2, 37, 37, 2048}, {37, 2, 2, 37, 2048}, {12, 17, 33, 8, 2048}, {2, 2, 37, 37, 200}}},
    {"scattered",
     Scattered,
     4,
     4,
     {{1, 1, 38, 38, 2048}, {38, 1, 1, 38, 2048}, {5, 30, 30, 5, 2048}, {20, 20, 3, 36, 2048}}},
    {"lake", Lake, 4, 4, {{5, 20, 36, 20, 2048}, {20, 5, 20, 36, 2048}, {18, 18, 36, 36, 2048}, {20, 22, 2, 2, 2048}}},
    {"roads",
     RoadsAndWalls,
     4,
     4,
     {{3, 25, 36, 12, 2048}, {37, 37, 3, 3, 2048}, {8, 12, 8, 28, 2048}, {36, 20, 4, 24, 2048}}},
    {"blocks", Blocks, 4, 4, {{14, 3, 14, 36, 2048}, {3, 14, 36, 14, 2048}, {2, 37, 37, 22, 2048}, {24, 5, 15, 34, 2048}}},
    {"buildings",
     WallWithGap,
     4,
     4,
     {{4, 14, 15, 14, 2048}, {2, 2, 37, 37, 2048}, {37, 3, 3, 30, 2048}, {20, 36, 20, 2, 2048}},
     24},
};

// FNV-1a over 32-bit words.
struct Digest {
  uint64_t h = 1469598103934665603ull;
  void Add(int32_t v) {
    uint32_t u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) {
      h ^= (u >> (8 * i)) & 0xFF;
      h *= 1099511628211ull;
    }
  }
};

uint64_t WaypointDigest() {
  Digest d;
  d.Add(gPathWaypointCount);
  for (int32_t i = 0; i < gPathWaypointCount; ++i) {
    const WaypointRecord& w = gPathWaypoints[i];
    d.Add(w.cellX);
    d.Add(w.cellY);
    d.Add(w.waypointClass);
    d.Add(w.linkCount);
    for (int32_t l = 0; l < WAYPOINT_LINKS; ++l) d.Add(w.links[l]);
  }
  return d.h;
}

uint64_t NodeDigest() {
  Digest d;
  for (int32_t i = 0; i < gPathNodeCount; ++i) {
    const PathNodeRecord& n = gPathNodes[i];
    for (int32_t v : {n.cellX, n.cellY, n.parent, n.child, n.backDirection, n.cost, n.state, n.waypoint, n.estimate})
      d.Add(v);
  }
  return d.h;
}

std::string PathCells() {
  std::string s;
  for (int32_t i = 0; i < gPathResult.count; ++i)
    s += (i ? " " : "") + std::to_string(gPathResult.x[i]) + "," + std::to_string(gPathResult.y[i]);
  return s;
}

// One line per search: answer, node count, first waypoint, stored path,
// request, next limit, node digest, then the path cells.
std::string Describe(int32_t answer) {
  char head[160];
  std::snprintf(head, sizeof head, "a=%d n=%d fw=%d,%d,%d st=%d rq=%d lim=%d nodes=%016llx | ", answer, gPathNodeCount,
                gFirstWaypointX, gFirstWaypointY, gFirstWaypointCell, gLastStoredPath, gLastPathRequest,
                gPathNodeLimit, static_cast<unsigned long long>(NodeDigest()));
  return head + PathCells();
}

uint32_t SteadyClock() { return 1000; }

// Reviewed once on the search as first written; every later form must match.
const char* const kExpected[] = {
    "gap waypoints=0 digest=315446a086a23133",
    "a=69 n=16 fw=272,112,68 st=1 rq=0 lim=2048 nodes=a468d0d1bf55e0bd | 8,3 15,10 15,14",
    "a=72 n=15 fw=368,112,71 st=1 rq=0 lim=2048 nodes=fc7cd4d2bfaee57d | 11,3 8,2 3,1",
    "a=69 n=16 fw=272,112,68 st=1 rq=0 lim=80 nodes=a468d0d1bf55e0bd | 8,3 15,10 15,14",
    "a=149 n=9 fw=272,240,148 st=1 rq=0 lim=2048 nodes=ea7afc8a3df319de | 8,7 14,1 18,1",
    "serpentine waypoints=0 digest=315446a086a23133",
    "a=118 n=288 fw=1200,80,117 st=1 rq=0 lim=2048 nodes=160a99d773e9d9b6 | 37,2 25,7 2,8 7,12 6,12 2,10 3,9 7,12 9,12 11,12 13,12 15,12 17,12 19,12 21,12 23,12 25,12 27,12 29,12 33,14 38,19 2,20 7,24 6,24 2,22 3,21 7,24 8,24 9,24 11,24 13,24 15,24 17,24 19,24 21,24 23,24 25,24 27,24 29,24 31,24 32,24 33,24 34,29 7,31 2,36 2,38",
    "a=1444 n=429 fw=112,1168,1443 st=1 rq=0 lim=2048 nodes=96194decf4f9cb8f | 3,36 4,30 5,30 7,30 9,30 11,30 13,30 15,30 17,30 19,30 21,30 23,30 25,30 27,30 29,30 33,28 38,23 2,22 7,18 6,18 2,20 3,21 7,18 8,18 9,18 11,18 13,18 15,18 17,18 19,18 21,18 23,18 25,18 27,18 29,18 31,18 32,18 33,18 34,13 2,11 6,6 7,6 6,6 2,8 3,9 2,7 1,6 3,6 5,6 7,6 9,6 11,6 13,6 15,6 17,6 19,6 21,6 23,6 25,6 27,6 29,6 31,6 32,6 33,6 34,3 32,1 1,1",
    "a=118 n=171 fw=1200,80,117 st=1 rq=0 lim=800 nodes=8b20dff118e5018a | 37,2 31,6 29,6 27,6 25,6 23,6 21,6 19,6 18,6 17,6 15,6 13,6 11,6 9,6 2,11 1,12 37,13 33,18 31,18 29,18 27,18 25,18 23,18 21,18 19,18 18,18 17,18 15,18 13,18 11,18 9,18 2,23 1,24 3,24 5,24 7,24 9,24 11,24 13,24 15,24 17,24 19,24 21,24 23,24 25,24 27,24 29,24 31,24 37,28 37,30 35,30 33,30 31,30 29,30 27,30 25,30 23,30 21,30 19,30 17,30 15,30 13,30 11,30 9,30 7,30 6,30 5,30 4,36 18,37 19,37 20,38",
    "a=83 n=102 fw=80,80,82 st=-1 rq=1 lim=240 nodes=db2bd64908b9fe39 | 37,2 25,7 1,8 2,14 2,38",
    "grid-maze waypoints=0 digest=315446a086a23133",
    "a=128 n=67 fw=240,112,127 st=1 rq=0 lim=2048 nodes=e9054942d2e70de2 | 7,3 8,3 11,2 18,2 18,3 19,6 19,13 20,12 28,12 31,13 33,15 33,18 32,21 32,23 34,23 35,22 38,25 38,28 37,27 36,32 37,34 38,35 37,36 37,37",
    "a=155 n=114 fw=1104,112,154 st=1 rq=0 lim=2048 nodes=e30be7fd15efe475 | 34,3 32,5 31,8 27,8 26,11 26,13 25,12 17,12 14,13 12,13 13,16 13,18 12,21 12,28 13,27 14,28 12,25 9,22 6,23 5,22 4,23 3,29 2,30 2,33 3,35 3,36 2,37",
    "a=574 n=63 fw=432,464,573 st=1 rq=0 lim=2048 nodes=3fb2c343866b5d00 | 13,14 13,12 16,13 18,13 21,12 28,12 27,11 29,12 30,13 37,12 38,17 38,18 37,17 36,18 37,16 38,15 35,12 34,11 34,9 33,8",
    "a=128 n=67 fw=240,112,127 st=1 rq=0 lim=400 nodes=e9054942d2e70de2 | 7,3 8,3 11,2 18,2 18,3 19,6 19,13 20,12 28,12 31,13 33,15 33,18 32,21 32,23 34,23 35,22 38,25 38,28 37,27 36,32 37,34 38,35 37,36 37,37",
    "scattered waypoints=0 digest=315446a086a23133",
    "a=370 n=51 fw=304,304,369 st=1 rq=0 lim=2048 nodes=419f97456819020c | 9,9 10,9 11,10 14,10 24,20 24,23 31,24 38,25 37,28 31,32 33,33 34,35 35,37 37,38 39,38 38,38",
    "a=79 n=734 fw=1232,48,78 st=-1 rq=1 lim=2048 nodes=85ebef6e67ea500a | 35,4 34,4 31,5 25,6 24,11 16,11 15,20 8,27 6,28 1,33 1,37 1,38",
    "a=1210 n=49 fw=304,976,1209 st=1 rq=0 lim=2048 nodes=a365603218b563da | 9,30 9,23 12,20 18,19 18,12 21,11 25,7 26,4 28,5 29,5 30,5",
    "a=806 n=35 fw=176,656,805 st=1 rq=0 lim=2048 nodes=2f0b74c13a9c11eb | 5,20 5,25 6,26 7,27 7,26 5,26 4,27 4,34 2,35 3,36 3,36",
    "lake waypoints=0 digest=315446a086a23133",
    "a=65 n=10 fw=784,48,64 st=1 rq=0 lim=2048 nodes=4fce5cd3a118c1c2 | 24,1 36,20",
    "a=845 n=10 fw=144,688,844 st=1 rq=0 lim=2048 nodes=84d6c10ccb162e0c | 4,21 20,36",
    "a=1108 n=92 fw=880,880,1107 st=-1 rq=1 lim=2048 nodes=bbd1cc7178e9234f | 26,26 26,27 36,36",
    "a=573 n=98 fw=400,464,572 st=-1 rq=1 lim=2048 nodes=91ce1b72f61b05ed | 13,15 13,14 2,2",
    "roads waypoints=28 digest=f6a859de7edf3f0a",
    "a=817 n=12 fw=528,656,816 st=1 rq=0 lim=2048 nodes=2dbbec4109215667 | 16,20 16,15 16,11 18,7 21,6 25,6 35,12 36,12",
    "a=1378 n=14 fw=560,1104,1377 st=1 rq=0 lim=2048 nodes=ef0b6ea104573c6a | 29,35 25,35 21,35 17,34 16,31 16,27 16,23 16,19 3,4 3,3",
    "a=857 n=5 fw=528,688,856 st=1 rq=0 lim=2048 nodes=70cfbca21ef1217f | 16,21 9,28 8,28",
    "a=1430 n=5 fw=944,1136,1429 st=1 rq=0 lim=2048 nodes=8c0d959e0efe52a7 | 29,35 5,24 4,24",
    "blocks waypoints=2 digest=ae575fff5fdd8f90",
    "a=447 n=14 fw=208,368,446 st=1 rq=0 lim=2048 nodes=5033ea93bfec521c | 6,11 19,26 14,36",
    "a=126 n=11 fw=176,112,125 st=1 rq=0 lim=2048 nodes=7d46591f94b178c3 | 5,3 24,24 35,15 36,14",
    "a=1526 n=18 fw=176,1232,1525 st=1 rq=0 lim=2048 nodes=462a06a137bac76c | 5,38 38,38 38,25 37,22",
    "a=821 n=11 fw=656,656,820 st=1 rq=0 lim=2048 nodes=d515e3fc122243f6 | 20,20 16,34 15,34",
    "buildings waypoints=0 digest=315446a086a23133",
    "a=288 n=28 fw=240,240,287 st=1 rq=0 lim=2048 nodes=3b3865ec088f497e | 5,8 7,7 11,4 14,5 15,14",
    "a=603 n=104 fw=80,496,602 st=1 rq=0 lim=2048 nodes=7b63eda242e09b0d | 7,38 2,32 5,27 7,27 2,28 7,22 2,15 10,5 14,2 20,22 37,37",
    "a=171 n=9 fw=336,144,170 st=1 rq=0 lim=2048 nodes=0f21258c7c8b69e7 | 10,4 3,30",
    "a=774 n=16 fw=432,624,773 st=1 rq=0 lim=2048 nodes=19f8bedfc23d5afb | 13,19 20,3 20,2",
    nullptr,
};

class PathSearchPins : public TerrainTest {};

TEST_F(PathSearchPins, EveryMapAndTripGivesThePinnedAnswer) {
  const bool print = std::getenv("DOVRAK_PRINT_PATH_PINS") != nullptr;
  SetPathSearchClock(SteadyClock);
  std::vector<std::string> lines;
  for (const MapCase& m : kMaps) {
    LoadFilled(m.w, m.h, m.fill);
    if (m.buildings > 0) {
      int32_t depot = AddStructureResource("Depot", RESOURCE_BUILDING, 48, 48, true);
      for (int32_t b = 0; b < m.buildings; ++b)
        Place(depot, static_cast<float>(200 + (b % 6) * 190 + (b / 6) * 37), static_cast<float>(180 + (b / 6) * 300));
    }
    CreatePassGrid();
    char head[96];
    std::snprintf(head, sizeof head, "%s waypoints=%d digest=%016llx", m.name, gPathWaypointCount,
                  static_cast<unsigned long long>(WaypointDigest()));
    lines.push_back(head);
    for (const Trip& t : m.trips) {
      gPathNodeLimit = t.limit;
      gPathNodeBudget = t.limit - 20;
      ClearPathCache();  // the pins are the search's: every trip starts with nothing cached
      int32_t answer = FindBestPath(Centre(t.sx), Centre(t.sy), Centre(t.gx), Centre(t.gy));
      lines.push_back(Describe(answer));
    }
  }
  SetPathSearchClock(nullptr);
  if (print) {
    for (const std::string& l : lines) std::printf("    \"%s\",\n", l.c_str());
    return;
  }
  size_t expected = 0;
  while (kExpected[expected]) ++expected;
  ASSERT_EQ(lines.size(), expected);
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i], kExpected[i]) << "line " << i;
}

}  // namespace
