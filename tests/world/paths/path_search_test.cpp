/*
 * Draws small maps from character functions, builds the pass grid over them and runs FindBestPath
 * between cells. Results are judged by what the search leaves in globals: the path cells, first
 * waypoint, node table, cache slots and request records. Load has to come before Search, since the
 * grid is built from the terrain just laid down. The cache, the node limits and the fake clock's
 * counter carry over between searches within a test.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "net/net_services.h"
#include "platform/random.h"
#include "world/paths/pass_grid.h"
#include "world/paths/path_cache.h"
#include "world/paths/path_requests.h"
#include "world/paths/path_search.h"
#include "world/map/terrain_test_support.h"

namespace {

int32_t Centre(int32_t cell) { return cell * 32 + 16; }

// A wall down cell column 10 of a 2 x 2 map with a gap three cells wide at rows 3..5.
char WallWithGap(int32_t x, int32_t y) { return x == 10 && (y < 3 || y > 5) ? 'X' : '.'; }
char OpenField(int32_t, int32_t) { return '.'; }
// The gap map with a tile of land and water where the start stands.
char WallAndShore(int32_t x, int32_t y) { return x == 3 && y == 14 ? 'm' : WallWithGap(x, y); }
// Two rows of road across a 3 x 3 map.
char RoadRows(int32_t, int32_t y) { return y == 5 || y == 6 ? '=' : '.'; }

int32_t CachedPathCount() {
  int32_t n = 0;
  for (int32_t s = 0; s < PATH_CACHE_SLOTS; ++s) n += CachedPathAt(s) != nullptr;
  return n;
}

int32_t PendingRequestCount() {
  int32_t n = 0;
  for (int32_t r = 1; r < PATH_REQUEST_RECORDS; ++r) n += gPathRequests[r].requestState == REQUEST_PENDING;
  return n;
}

// Cells are packed as x, y pairs, so cell i sits at 2 * i and 2 * i + 1. An empty slot gives an
// empty list, because p is tested before its count is read.
std::vector<std::pair<int32_t, int32_t>> CachedCells(int32_t slot) {
  std::vector<std::pair<int32_t, int32_t>> cells;
  const CachedPath* p = CachedPathAt(slot);
  for (uint32_t i = 0; p && i < p->count; ++i) cells.emplace_back(CachedPathCells(p)[2 * i], CachedPathCells(p)[2 * i + 1]);
  return cells;
}

std::vector<std::pair<int32_t, int32_t>> ResultCells() {
  std::vector<std::pair<int32_t, int32_t>> cells;
  for (int32_t i = 0; i < gPathResult.count; ++i) cells.emplace_back(gPathResult.x[i], gPathResult.y[i]);
  return cells;
}

// Each search reads the clock twice: as it starts and as it ends.
uint32_t gSearchMs;
// Even reads give 5000 and odd ones 5000 + gSearchMs, so with gSearchMs at 8 a search sees 5000,
// then 5008. Zero this before a timed search, or an odd count left over swaps start and end.
int32_t gClockReads;
uint32_t FakeClock() { return 5000 + (gClockReads++ % 2 == 0 ? 0 : gSearchMs); }

class PathSearchTest : public TerrainTest {
 protected:
  void Load(char (*fill)(int32_t, int32_t), uint32_t w = 2, uint32_t h = 2) {
    LoadFilled(w, h, fill);
    CreatePassGrid();
  }
  int32_t Search(int32_t sx, int32_t sy, int32_t gx, int32_t gy) {
    return FindBestPath(Centre(sx), Centre(sy), Centre(gx), Centre(gy));
  }
};

TEST_F(PathSearchTest, AClearStraightLineNeedsNoPath) {
  Load(OpenField);
  EXPECT_EQ(Search(3, 3, 16, 12), 0);
  EXPECT_EQ(Search(7, 7, 7, 7), 0) << "start and goal in one cell";
  EXPECT_EQ(CachedPathCount(), 0);
}

TEST_F(PathSearchTest, ThroughTheGap) {
  Load(WallWithGap);
  int32_t answer = Search(4, 14, 15, 14);
  using Cells = std::vector<std::pair<int32_t, int32_t>>;
  // Up along the wall to the gap (smoothed to the last cell the start sees),
  // through it as far as the gap cell still sees, then to the goal.
  EXPECT_EQ(ResultCells(), (Cells{{8, 3}, {15, 10}, {15, 14}}));
  // The answer is the cell number plus one, which keeps 0 free for "no path needed". Here the cell
  // is 3 * 20 + 8 = 68 and the answer 69.
  EXPECT_EQ(answer, gFirstWaypointCell + 1);
  EXPECT_EQ(gFirstWaypointCell, 3 * gPassGridWidth + 8);
  EXPECT_EQ(gFirstWaypointX, Centre(8));
  EXPECT_EQ(gFirstWaypointY, Centre(3));
  // Stored reversed first, then forward; the forward slot is the answer's.
  EXPECT_EQ(CachedPathCount(), 2);
  EXPECT_EQ(gLastStoredPath, 1);
  EXPECT_EQ(CachedCells(1), ResultCells());
  Cells reversed = ResultCells();
  std::reverse(reversed.begin(), reversed.end());
  EXPECT_EQ(CachedCells(0), reversed);
  EXPECT_EQ(gLastPathRequest, 0);
  EXPECT_EQ(gPathNodes[0].parent > 1, true);
}

TEST_F(PathSearchTest, ARunOutBudgetLeavesARequest) {
  Load(WallWithGap);
  gPathNodeLimit = 40;
  // Four nodes are too few to reach the goal but enough for a partial path. Such a path must not
  // enter the cache; a pending request with the same start and goal is left instead.
  gPathNodeBudget = 4;
  int32_t answer = Search(4, 14, 15, 14);
  EXPECT_GT(gPathResult.count, 1);
  EXPECT_EQ(gLastStoredPath, -1);
  EXPECT_EQ(gLastPathRequest, 1);
  EXPECT_EQ(PendingRequestCount(), 1);
  EXPECT_EQ(CachedPathCount(), 0);
  EXPECT_EQ(gPathRequests[1].startX, Centre(4));
  EXPECT_EQ(gPathRequests[1].goalX, Centre(15));
  // The straight walk toward the goal stops in front of the wall.
  EXPECT_EQ(gFirstWaypointCell, 14 * gPassGridWidth + 9);
  EXPECT_EQ(answer, gFirstWaypointCell + 1);
}

TEST_F(PathSearchTest, APartialResultWithNoNodeTowardTheGoalIsTheGoalAlone) {
  Load(WallWithGap);
  gPathNodeBudget = 0;  // the loop adds nothing
  int32_t answer = Search(4, 14, 15, 14);
  EXPECT_EQ(gPathResult.count, 1);
  // The goal cell is 14 * 20 + 15 = 295, so the answer is 296. Unlike the partial path above, this
  // one leaves no request behind.
  EXPECT_EQ(answer, 14 * gPassGridWidth + 15 + 1);
  EXPECT_EQ(PendingRequestCount(), 0);
  EXPECT_EQ(CachedPathCount(), 0);
  EXPECT_EQ(gLastStoredPath, -1);
  EXPECT_EQ(gLastPathRequest, 0);
}

TEST_F(PathSearchTest, AStartOnABlockedCellMovesAndLeadsThePath) {
  Load(WallAndShore);
  ASSERT_EQ(PassCellAt(3, 14), 0);
  // The start is 5 units into its cell, not at the centre: x is 101, and 32 more makes 133, which
  // falls in cell 4.
  int32_t answer = FindBestPath(3 * 32 + 5, Centre(14), Centre(15), Centre(14));
  ASSERT_GT(answer, 0);
  EXPECT_EQ(gPathNodes[1].cellX, 4) << "moved 32 units to the right";
  EXPECT_EQ(gPathNodes[1].cellY, 14);
  // The start cell leads the path, smoothed toward the next cell like every other.
  using Cells = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(ResultCells(), (Cells{{7, 14}, {8, 3}, {15, 10}, {15, 14}}));
}

TEST_F(PathSearchTest, NodeLimitFollowsTheTimeSearchesTake) {
  Load(WallWithGap);
  SetPathSearchClock(FakeClock);
  const struct {
    uint32_t ms;
    int32_t limit;
  } steps[] = {{8, 1024}, {8, 512}, {8, 256}, {8, 256}, {8, 256}, {2, 512}, {2, 1024}, {2, 1024}, {4, 1024}};
  // Each step starts from the limit the last one left, so the order of the table matters. A search
  // of 8 ms halves the limit until it rests at 256, one of 2 ms doubles it until it rests at 1024,
  // and one of 4 ms leaves it alone.
  for (const auto& s : steps) {
    gSearchMs = s.ms;
    gClockReads = 0;
    ClearPathCache();  // a cached path would answer before the search runs
    ASSERT_GT(Search(4, 14, 15, 14), 0);
    EXPECT_EQ(gPathNodeLimit, s.limit) << s.ms << " ms";
    EXPECT_EQ(gPathNodeBudget, s.limit - 20);
  }
}

TEST_F(PathSearchTest, NetworkGamesFixTheLimitsOnEveryCall) {
  Load(WallWithGap);
  SetPathSearchClock(FakeClock);
  gSearchMs = 4;
  gNetMode = 1;
  gClockReads = 0;
  Search(4, 14, 15, 14);
  EXPECT_EQ(gPathNodeLimit, 512);
  EXPECT_EQ(gPathNodeBudget, 492);
  // The cache is not cleared between the two calls, yet the limits must still change on the
  // second.
  gPathSeaSearch = 1;
  gClockReads = 0;
  Search(4, 14, 15, 14);
  EXPECT_EQ(gPathNodeLimit, 220);
  EXPECT_EQ(gPathNodeBudget, 200);
}

TEST_F(PathSearchTest, NearbyOpenCellTriesTheOffsetsInOrder) {
  Load(WallWithGap);
  int32_t x = Centre(10), y = Centre(12);
  ASSERT_EQ(FindNearbyOpenCell(Centre(9), Centre(12), &x, &y), 1);
  // Cell 10 is wall, so x moves from 336 to 368, cell 11 on the far side from the first point. The
  // call rewrites x and y in place, which is why both are set again before the next one.
  EXPECT_EQ(x, Centre(10) + 32);
  EXPECT_EQ(y, Centre(12));
  x = Centre(10);
  y = Centre(12);
  EXPECT_EQ(FindNearbyOpenCell(Centre(10), Centre(12), &x, &y), 0) << "no open cell is NOPASS";
}

TEST_F(PathSearchTest, RoadWaypointsSitOneCellOffTheirTest) {
  Load(RoadRows, 3, 3);
  std::vector<std::pair<int32_t, int32_t>> roads, blocks;
  for (int32_t i = 0; i < gPathWaypointCount; ++i) {
    const WaypointRecord& w = gPathWaypoints[i];
    (w.waypointClass == WAYPOINT_ROAD ? roads : blocks).emplace_back(w.cellX, w.cellY);
  }
  using Cells = std::vector<std::pair<int32_t, int32_t>>;
  EXPECT_EQ(roads, (Cells{{2, 6}, {6, 6}, {10, 6}, {14, 6}, {18, 6}, {22, 6}, {26, 6}}));
  EXPECT_EQ(blocks, (Cells{{15, 15}}));
  const WaypointRecord& second = gPathWaypoints[1];
  ASSERT_EQ(second.linkCount, 2);
  EXPECT_EQ(second.links[0], 0);
  EXPECT_EQ(second.links[1], 2);
  // Links hold table indexes counted from 0, but this call answers with the index plus one: (10,
  // 6) is index 2 and comes back as 3.
  EXPECT_EQ(FindNearestReachableWaypoint(Centre(9), Centre(8), Centre(9), Centre(20)), 3) << "(10, 6)";
  EXPECT_TRUE(TestCellBit(gWaypointCellBits, 15, 15));
}

TEST_F(PathSearchTest, RandomWaypointDrawsOnce) {
  Load(RoadRows, 3, 3);
  SeedRandom(77);
  int32_t expected = Random() % gPathWaypointCount;
  int32_t x = 0, y = 0;
  SeedRandom(77);
  // With the same seed, the index must be the first draw modulo the waypoint count. A class of -1
  // accepts whichever waypoint is drawn.
  EXPECT_EQ(PickRandomWaypoint(-1, &x, &y), expected);
  EXPECT_EQ(x, Centre(gPathWaypoints[expected].cellX));
  EXPECT_EQ(y, Centre(gPathWaypoints[expected].cellY));
  SeedRandom(77);
  int32_t other = gPathWaypoints[expected].waypointClass == WAYPOINT_ROAD ? WAYPOINT_LAND : WAYPOINT_ROAD;
  // The same draw lands on a waypoint of the other class, and the call gives -1 even though the
  // map has waypoints of both classes.
  EXPECT_EQ(PickRandomWaypoint(other, &x, &y), -1);
}

}  // namespace
