#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "platform/memory.h"
#include "world/behaviour_table.h"
#include "world/paths/pass_grid.h"
#include "world/paths/path_cache.h"
#include "world/paths/path_requests.h"
#include "world/paths/path_search.h"
#include "world/map/terrain_test_support.h"

namespace {

using Cells = std::vector<std::pair<int32_t, int32_t>>;

int32_t Centre(int32_t cell) { return cell * 32 + 16; }

char OpenField(int32_t, int32_t) { return '.'; }
// A wall down cell column 10 of a 2 x 2 map with a gap at rows 3..5.
char WallWithGap(int32_t x, int32_t y) { return x == 10 && (y < 3 || y > 5) ? 'X' : '.'; }
// Rows of wall with a gap at alternate ends: a serpentine maze of a 4 x 4 map.
char Serpentine(int32_t x, int32_t y) {
  if (y % 6 != 3) return '.';
  bool gapRight = (y / 6) % 2 == 0;
  return gapRight ? (x < 34 ? 'X' : '.') : (x > 5 ? 'X' : '.');
}

// A ring of wall round cells 15..17.
char WalledIn(int32_t x, int32_t y) {
  bool ring = (x == 14 || x == 18 || y == 14 || y == 18) && x >= 14 && x <= 18 && y >= 14 && y <= 18;
  return ring ? 'X' : '.';
}

void SetResult(const Cells& cells) {
  gPathResult.count = static_cast<int32_t>(cells.size());
  for (size_t i = 0; i < cells.size(); ++i) {
    gPathResult.x[i] = cells[i].first;
    gPathResult.y[i] = cells[i].second;
  }
}

Cells CachedCells(int32_t slot) {
  Cells cells;
  const CachedPath* p = CachedPathAt(slot);
  for (uint32_t i = 0; p && i < p->count; ++i) cells.emplace_back(CachedPathCells(p)[2 * i], CachedPathCells(p)[2 * i + 1]);
  return cells;
}

Cells ResultCells() {
  Cells cells;
  for (int32_t i = 0; i < gPathResult.count; ++i) cells.emplace_back(gPathResult.x[i], gPathResult.y[i]);
  return cells;
}

// A path of two cells that differs for each n.
Cells Numbered(int32_t n) { return Cells{{n % 40, n / 40}, {n % 40, n / 40 + 1}}; }

uint32_t gNow;
uint32_t FakeClock() { return gNow; }

class PathCacheTest : public TerrainTest {
 protected:
  void Load(char (*fill)(int32_t, int32_t), uint32_t w = 2, uint32_t h = 2) {
    LoadFilled(w, h, fill);
    CreatePassGrid();
  }
  // Fills every slot, each path referenced refs[slot] times (default 1).
  void FillCache() {
    for (int32_t n = 0; n < PATH_CACHE_SLOTS; ++n) {
      SetResult(Numbered(n));
      ASSERT_EQ(StoreCachedPath(), n);
    }
  }
  // One world tick's share of the path work, with the units' counting pass.
  void Tick() {
    ResetPathUseCounters();
    for (int32_t obj = 1; obj < gObjectCount; ++obj) CountPathUse(obj);
    ProcessPathRequest();
    AgePathRequests();
  }
  int32_t Waiter(int32_t request) {
    int32_t obj = AddObject({});
    gObjects[obj].behaviourHandler = HandlerIdOf(FOLLOW_PATH_BEHAVIOUR);
    gObjects[obj].pathState = -request;
    return obj;
  }
};

TEST_F(PathCacheTest, IdenticalPathsAreStoredOnceWithTheirCountRaised) {
  Load(OpenField);
  Cells path{{3, 3}, {4, 4}, {9, 4}};
  SetResult(path);
  EXPECT_EQ(StoreCachedPath(), 0);
  EXPECT_EQ(StoreCachedPath(), 0);
  EXPECT_EQ(CachedPathAt(0)->references, 2);
  EXPECT_EQ(CachedPathAt(0)->checksum, ~uint32_t{3 + 3 + 4 + 4 + 9 + 4});
  EXPECT_EQ(StoreReversedCachedPath(), 1);
  EXPECT_EQ(CachedCells(1), (Cells{{9, 4}, {4, 4}, {3, 3}}));
  // The same cells with the same checksum in another order are another path.
  SetResult(Cells{{4, 4}, {3, 3}, {9, 4}});
  EXPECT_EQ(StoreCachedPath(), 2);
  SetResult(Cells{});
  EXPECT_EQ(StoreCachedPath(), -1) << "an empty result is not stored";
}

TEST_F(PathCacheTest, FreeSlotChoiceAndRefusalWhenEveryPathIsFollowed) {
  Load(OpenField);
  struct Case {
    const char* name;
    std::vector<int32_t> unreferenced;  // slots whose count drops to 0 (the rest stay at 1)
    std::vector<int32_t> emptied;       // slots left empty
    int32_t expected;
  };
  const Case cases[] = {
      {"an empty slot comes first", {3}, {500}, 500},
      {"the first unfollowed below the last", {798, 7}, {}, 7},
      {"the last slot when only it is unfollowed", {799}, {}, 799},
      {"the last slot is not taken while empty ones below it exist", {}, {799, 12}, 12},
      {"every path followed: refused", {}, {}, -1},
  };
  for (const Case& c : cases) {
    ClearPathCache();
    FillCache();
    for (int32_t s : c.unreferenced) gPathCache[s]->references = 0;
    for (int32_t s : c.emptied) FreeMemory(gPathCache[s]);
    Cells fresh{{39, 39}, {38, 38}};
    SetResult(fresh);
    int32_t slot = StoreCachedPath();
    EXPECT_EQ(slot, c.expected) << c.name;
    if (slot < 0) {
      for (int32_t s = 0; s < PATH_CACHE_SLOTS; ++s) ASSERT_EQ(CachedCells(s), Numbered(s)) << "slot " << s << " kept";
    } else {
      EXPECT_EQ(CachedCells(slot), fresh) << c.name;
      EXPECT_EQ(CachedPathAt(slot)->references, 1);
    }
  }
}

TEST_F(PathCacheTest, ACachedPathIsReusedOnlyNearItsEndAndWhenTheStartSeesIt) {
  Load(OpenField, 10, 1);  // 100 x 10 cells
  SetResult(Cells{{5, 5}, {10, 5}});
  ASSERT_EQ(StoreCachedPath(), 0);
  struct Case {
    int32_t goalCell;
    int32_t excluded;
    int32_t expected;
  } cases[] = {{89, -1, 0}, {90, -1, -1}, {60, 0, -1}};
  for (const Case& c : cases) {
    gExcludedCachedPath = c.excluded;
    int32_t before = CachedPathAt(0)->references;
    int32_t slot = FindCachedPath(Centre(3), Centre(5), Centre(c.goalCell), Centre(5));
    gExcludedCachedPath = -1;
    EXPECT_EQ(slot, c.expected) << "goal cell " << c.goalCell;
    EXPECT_EQ(CachedPathAt(0)->references, before + (slot == 0 ? 1 : 0));
  }
}

TEST_F(PathCacheTest, ALookupAnswersTheTailFromTheLastCellTheStartSees) {
  Load(WallWithGap);
  ASSERT_GT(FindBestPath(Centre(4), Centre(14), Centre(15), Centre(14)), 0);
  ASSERT_EQ(CachedCells(1), (Cells{{8, 3}, {15, 10}, {15, 14}}));
  // From beside the first trip's start: the reversed path ends on the wrong
  // side of the wall, the forward one is taken whole.
  EXPECT_EQ(FindCachedPath(Centre(4), Centre(15), Centre(15), Centre(15)), 1);
  EXPECT_EQ(ResultCells(), (Cells{{8, 3}, {15, 10}, {15, 14}}));
  EXPECT_EQ(gFirstWaypointCell, 3 * gPassGridWidth + 8);
  EXPECT_EQ(gLastStoredPath, 1);
  // From inside the gap the start sees the later cells: only the tail.
  EXPECT_EQ(FindCachedPath(Centre(12), Centre(4), Centre(15), Centre(15)), 1);
  EXPECT_EQ(gPathResult.x[gPathResult.count - 1], 15);
  EXPECT_LT(gPathResult.count, 3);
  // A search that meets the cached path answers from it without a search.
  int32_t answer = FindBestPath(Centre(4), Centre(16), Centre(15), Centre(16));
  EXPECT_EQ(answer, gFirstWaypointCell + 1);
  EXPECT_EQ(gLastStoredPath, 1);
}

// Each lookup asks afresh what its own start and goal see: lookups from either
// side of a wall, one after another over the same cache, keep their answers.
TEST_F(PathCacheTest, EachLookupSeesFromItsOwnStart) {
  Load(WallWithGap);
  SetResult(Cells{{12, 10}, {15, 10}});
  ASSERT_EQ(StoreCachedPath(), 0);
  const int32_t goalX = Centre(15), goalY = Centre(12);
  for (int32_t round = 0; round < 2; ++round) {
    EXPECT_EQ(FindCachedPath(Centre(13), Centre(12), goalX, goalY), 0) << "beside the path, round " << round;
    EXPECT_EQ(FindCachedPath(Centre(4), Centre(12), goalX, goalY), -1) << "behind the wall, round " << round;
  }
  // The goal's side too: a goal behind the wall does not see the path's end.
  EXPECT_EQ(FindCachedPath(Centre(13), Centre(12), Centre(4), Centre(12)), -1);
  EXPECT_EQ(FindCachedPath(Centre(13), Centre(12), goalX, goalY), 0);
}

TEST_F(PathCacheTest, SlideTowardCellKeepsTheLastSeenCellBackedOffOne) {
  Load(WallWithGap);
  int32_t x, y;
  // Open all the way from (2, 14) toward (8, 14): six steps kept, backed off one.
  SlideTowardCell(Centre(2), Centre(14), 2, 14, 8, 14, &x, &y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(7, 14));
  // Toward the wall: the cells behind it are not seen.
  SlideTowardCell(Centre(8), Centre(14), 8, 14, 14, 14, &x, &y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(9, 14)) << "one kept: no back-off";
  SlideTowardCell(Centre(9), Centre(14), 9, 14, 14, 14, &x, &y);
  EXPECT_EQ(std::make_pair(x, y), std::make_pair(9, 14)) << "none kept: the start cell";
}

TEST_F(PathCacheTest, NearbyAsksShareAPendingRequest) {
  Load(WallWithGap);
  int32_t a = AddPathRequest(Centre(4), Centre(14), Centre(15), Centre(14));
  int32_t b = AddPathRequest(Centre(5), Centre(15), Centre(16), Centre(13));
  int32_t c = AddPathRequest(Centre(15), Centre(14), Centre(4), Centre(14));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, a) << "start sees start, goal sees goal";
  EXPECT_EQ(c, 2);
  for (int32_t r = 3; r < PATH_REQUEST_RECORDS; ++r) gPathRequests[r].requestState = REQUEST_PENDING;
  EXPECT_EQ(AddPathRequest(Centre(16), Centre(1), Centre(17), Centre(2)), 0) << "nothing to share, all taken";
}

TEST_F(PathCacheTest, ADeferredSearchGoesOnOverTicksInSlicesOf256Nodes) {
  Load(Serpentine, 4, 4);
  SetPathSearchClock(FakeClock);  // the clock stands still: only the node count ends a slice
  gPathNodeLimit = 40;
  gPathNodeBudget = 4;
  ASSERT_GT(FindBestPath(Centre(2), Centre(38), Centre(37), Centre(2)), 0);
  ASSERT_EQ(gLastPathRequest, 1);
  int32_t ticks = 0;
  std::vector<int32_t> counts;
  while (gPathRequests[1].requestState == REQUEST_PENDING && ticks < 50) {
    Tick();
    counts.push_back(DeferredSearchNodeCount());
    ++ticks;
  }
  ASSERT_GE(ticks, 2) << "the maze needs more than one slice";
  ASSERT_LT(ticks, 50);
  // Each unfinished slice added 256 nodes, give or take one expansion.
  for (size_t i = 0; i + 1 < counts.size(); ++i) {
    int32_t added = counts[i] - (i == 0 ? 2 : counts[i - 1]);  // the maze has no waypoints: goal and start
    EXPECT_GE(added, 256) << "slice " << i;
    EXPECT_LE(added, 256 + 8) << "slice " << i;
  }
  const PathRequestRecord& q = gPathRequests[1];
  EXPECT_EQ(q.requestState, REQUEST_SEARCHED - 1) << "aged once in the tick it finished";
  ASSERT_GE(q.slot, 0);
  Cells path = CachedCells(q.slot);
  ASSERT_GT(path.size(), 2u);
  EXPECT_EQ(path.back(), std::make_pair(37, 2));
  EXPECT_EQ(std::make_pair(q.cellX, q.cellY), path.front());
  EXPECT_EQ(q.cellIndex, q.cellY * gPassGridWidth + q.cellX);
  Tick();
  EXPECT_EQ(q.requestState, REQUEST_FREE) << "nobody waits: cleared by the next tick's ageing";
}

TEST_F(PathCacheTest, RequestStatesOverTicks) {
  Load(WallWithGap);
  ASSERT_GT(FindBestPath(Centre(4), Centre(14), Centre(15), Centre(14)), 0);
  // Answered from the cache: state 8, readable five ticks.
  int32_t r = AddPathRequest(Centre(4), Centre(15), Centre(15), Centre(15));
  std::vector<int32_t> states;
  for (int32_t t = 0; t < 6; ++t) {
    Tick();
    states.push_back(gPathRequests[r].requestState);
  }
  EXPECT_EQ(states, (std::vector<int32_t>{7, 6, 5, 4, 3, 0}));
  EXPECT_EQ(gPathRequests[r].slot, 0) << "cleared whole";
  // Failed: the goal is walled in, the search runs out of open nodes.
  Load(WalledIn);
  r = AddPathRequest(Centre(4), Centre(4), Centre(16), Centre(16));
  for (int32_t t = 0; t < 10 && gPathRequests[r].requestState == REQUEST_PENDING; ++t) Tick();
  const PathRequestRecord& q = gPathRequests[r];
  EXPECT_EQ(q.requestState, REQUEST_ANSWERED - 1);
  EXPECT_EQ((std::vector<int32_t>{q.slot, q.cellX, q.cellY, q.cellIndex}), (std::vector<int32_t>{-1, -1, -1, -1}));
}

TEST_F(PathCacheTest, ADoneRequestAndItsPathWaitForTheUnitThatAsked) {
  Load(WallWithGap);
  gPathNodeLimit = 40;
  gPathNodeBudget = 4;
  ASSERT_GT(FindBestPath(Centre(4), Centre(14), Centre(15), Centre(14)), 0);
  int32_t r = gLastPathRequest;
  ASSERT_GT(r, 0);
  int32_t unit = Waiter(r);
  for (int32_t t = 0; t < 10 && gPathRequests[r].requestState < 2; ++t) Tick();
  ASSERT_EQ(gPathRequests[r].requestState, 3);
  int32_t slot = gPathRequests[r].slot;
  ASSERT_GE(slot, 0);
  // The unit is not run for many ticks (held, carried): the answer stays, and
  // its path counts as followed, so a full cache cannot take it.
  for (int32_t t = 0; t < 8; ++t) Tick();
  EXPECT_EQ(gPathRequests[r].requestState, 3);
  ResetPathUseCounters();
  CountPathUse(unit);
  EXPECT_GE(CachedPathAt(slot)->references, 1);
  for (int32_t s = 0; s < PATH_CACHE_SLOTS; ++s) {
    if (CachedPathAt(s)) continue;
    SetResult(Numbered(s));
    StoreCachedPath();
  }
  for (int32_t s = 0; s < PATH_CACHE_SLOTS; ++s)
    if (s != slot && gPathCache[s]) gPathCache[s]->references = 0;
  SetResult(Cells{{1, 1}, {2, 2}});
  EXPECT_NE(StoreCachedPath(), slot);
  EXPECT_EQ(gPathRequests[r].slot, slot);
  EXPECT_EQ(CachedCells(slot).back(), std::make_pair(15, 14));
  // Once read, the record goes with the next ageing.
  ReleasePathRequest(r);
  gObjects[unit].pathState = slot + 1;
  AgePathRequests();
  EXPECT_EQ(gPathRequests[r].requestState, REQUEST_FREE);
}

TEST_F(PathCacheTest, APeersPathIsCheckedWholeBeforeItIsStored) {
  Load(OpenField);  // 20 x 20 cells
  auto message = [](int32_t count, const Cells& cells, size_t cut = 0) {
    std::vector<uint8_t> bytes;
    auto put = [&](int32_t v) {
      for (int k = 0; k < 4; ++k) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
    };
    put(count);
    put(77);
    for (auto [x, y] : cells) {
      put(x);
      put(y);
    }
    bytes.resize(bytes.size() - cut);
    return bytes;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    bool accepted;
    int32_t paths;
  };
  std::vector<Case> cases = {
      {"negative count", message(-1, {}), false, 0},
      {"count above 2052", message(2053, Cells(2053, {1, 1})), false, 0},
      {"count beyond the bytes", message(3, {{1, 1}, {2, 2}}), false, 0},
      {"short last cell", message(2, {{1, 1}, {2, 2}}, 2), false, 0},
      {"cell left of the grid", message(2, {{-1, 1}, {2, 2}}), false, 0},
      {"cell below the grid", message(2, {{1, 1}, {2, 20}}), false, 0},
      {"header cut", message(0, {}, 5), false, 0},
      {"empty path", message(0, {}), true, 0},
      {"a path", message(3, {{1, 1}, {2, 2}, {19, 19}}), true, 2},
  };
  for (const Case& c : cases) {
    ClearPathCache();
    gPathResult.count = 0;
    EXPECT_EQ(ReceivePathMessage(c.bytes.data(), static_cast<uint32_t>(c.bytes.size())), c.accepted) << c.name;
    int32_t paths = 0;
    for (int32_t s = 0; s < PATH_CACHE_SLOTS; ++s) paths += CachedPathAt(s) != nullptr;
    EXPECT_EQ(paths, c.paths) << c.name;
    EXPECT_EQ(gPathResult.count, 0) << c.name;
  }
  EXPECT_EQ(CachedCells(0), (Cells{{19, 19}, {2, 2}, {1, 1}})) << "reversed first";
  EXPECT_EQ(CachedCells(1), (Cells{{1, 1}, {2, 2}, {19, 19}}));
}

}  // namespace
