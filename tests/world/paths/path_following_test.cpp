/*
 * Sends units along planned paths on small walled maps and checks how they start, follow, wait and
 * stop. A unit's pathState links it to the path work: slot + 1 for a cached path, minus the
 * request number while an answer is awaited, and 0 for neither. StartPathMove puts
 * FOLLOW_PATH_BEHAVIOUR in behaviourHandler and keeps the earlier handler in savedHandler, which
 * FollowPathBehaviour restores and runs when it ends. The fixture swaps a recording function into
 * the handler table to observe that return, and its Tick runs counting, units, search and ageing
 * in a fixed order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "net/net_services.h"
#include "world/behaviour_table.h"
#include "world/orders/command_record.h"
#include "world/orders/order_codes.h"
#include "world/orders/order_lists.h"
#include "world/orders/issue_order.h"
#include "world/paths/pass_grid.h"
#include "world/paths/path_cache.h"
#include "world/paths/path_following.h"
#include "world/paths/path_requests.h"
#include "world/paths/path_search.h"
#include "world/map/terrain_query.h"
#include "world/world_tick.h"
#include "world/map/terrain_test_support.h"

namespace {

// The middle of a cell in world units: cell 4 gives 4 * 32 + 16 = 144. Calls that take integers
// need the cast seen throughout the tests.
float Centre(int32_t cell) { return static_cast<float>(cell * 32 + 16); }

// A wall down cell column 10 of a 2 x 2 map with a gap at rows 3..5.
char WallWithGap(int32_t x, int32_t y) { return x == 10 && (y < 3 || y > 5) ? 'X' : '.'; }
// The same wall on a 4 x 2 map, and a second wall down column 30 open at rows 0..1.
char TwoWalls(int32_t x, int32_t y) {
  if (x == 10) return y < 3 || y > 5 ? 'X' : '.';
  // The map has 40 columns and 20 rows, so a trip along row 18 must climb at least 17 rows to pass
  // this wall.
  if (x == 30) return y > 1 ? 'X' : '.';
  return '.';
}

// A wall down columns 10..12 of a 2 x 2 map, closed from top to bottom: the
// east side cannot be reached from the west.
char ClosedWall(int32_t x, int32_t) { return x >= 10 && x <= 12 ? 'X' : '.'; }

// Kept outside the fixture because the handler table holds plain functions, which have no access
// to a test object. SetUp resets both values before each test.
int32_t gRecorded;
int32_t gRecordedObject;
int32_t RecordingHandler(int32_t obj) {
  ++gRecorded;
  gRecordedObject = obj;
  // An arbitrary marker: a caller that returns 77 has passed on this handler's own result.
  return 77;
}

class PathFollowingTest : public TerrainTest {
 protected:
  void SetUp() override {
    TerrainTest::SetUp();
    FillOrderListSteps(0x64);
    StepOrderLists();
    tank_ = AddResource("Tank", "LAND");
    for (float& f : gResources[tank_].terrainFactors) f = 1.0f;
    // A factor of 0 closes these grounds to the tank, while the line above leaves the others at 1.
    for (int32_t t : {TERRAIN_PASSABLE, TERRAIN_NOPASS, TERRAIN_CLIFF, TERRAIN_OCEAN, TERRAIN_RIVER})
      gResources[tank_].terrainFactors[t] = 0.0f;
    // The handler table is global, so the real entry is kept here for TearDown to put back. Units
    // refer to the entry by its id and therefore reach the recorder without any change of their
    // own.
    saved_ = gBehaviourHandlers[WAIT_FOR_ORDERS];
    gBehaviourHandlers[WAIT_FOR_ORDERS] = RecordingHandler;
    gRecorded = 0;
    gRecordedObject = -1;
    gTickCount = 0;
  }
  void TearDown() override {
    gBehaviourHandlers[WAIT_FOR_ORDERS] = saved_;
    TerrainTest::TearDown();
  }
  void Load(char (*fill)(int32_t, int32_t), uint32_t w = 2, uint32_t h = 2) {
    LoadFilled(w, h, fill);
    // The grid is built from the loaded map, so it has to come after LoadFilled.
    CreatePassGrid();
  }
  int32_t Unit(float x, float y) {
    ObjectSpec spec;
    spec.resource = tank_;
    spec.x = x;
    spec.y = y;
    int32_t u = AddObject(spec);
    ObjectRecord& o = gObjects[u];
    // At 4 units a tick a unit needs 8 ticks for one 32-unit cell. The speed must not be 0, or
    // planning is refused.
    o.speed = o.maxSpeed = 4.0f;
    o.length = 8.0f;
    o.behaviourHandler = HandlerIdOf(WAIT_FOR_ORDERS);
    return u;
  }
  void Order(int32_t u, float x, float y) {
    gObjects[u].targetX = gObjects[u].destinationX = static_cast<int32_t>(x);
    gObjects[u].targetY = gObjects[u].destinationY = static_cast<int32_t>(y);
  }
  // A tick of the path work with a motion of the test's own: each unit that
  // follows a path moves straight at its speed toward its next waypoint.
  void Tick(const std::vector<int32_t>& run) {
    // Every unit is counted, even one missing from run, so a held unit still keeps its claim on
    // its path or answer. The units act before the search, so an answer found in this tick is read
    // in a later one.
    ResetPathUseCounters();
    for (int32_t obj = 1; obj < gObjectCount; ++obj) CountPathUse(obj);
    for (int32_t u : run) {
      // A unit that has gone back to its saved handler is skipped, so the recorder is reached only
      // through FollowPathBehaviour and gRecorded counts the returns.
      if (!RunsBehaviour(u, FOLLOW_PATH_BEHAVIOUR)) continue;
      FollowPathBehaviour(u);
      Step(u);
    }
    ProcessPathRequest();
    AgePathRequests();
    ++gTickCount;
  }
  void Step(int32_t u) {
    PlacementRecord& p = gPlacements[u];
    const ObjectRecord& o = gObjects[u];
    float dx = static_cast<float>(o.nextWaypointX) - p.x, dy = static_cast<float>(o.nextWaypointY) - p.y;
    float d = std::sqrt(dx * dx + dy * dy);
    float v = std::hypot(o.velocityX, o.velocityY);
    // Avoids dividing by a zero distance when the unit already stands on its waypoint, and leaves
    // a unit without velocity in place.
    if (d <= 0.0f || v <= 0.0f) return;
    // The step is cut to the distance left, so a unit lands on the waypoint instead of passing it.
    float s = std::min(d, v);
    p.x += dx / d * s;
    p.y += dy / d * s;
  }
  int32_t tank_ = 0;
  BehaviourHandler saved_ = nullptr;
};

// The first case is the control: the same unit and trip get a plan, so each later refusal comes
// from the one thing its setter changes. A new unit for each case keeps those changes apart.
TEST_F(PathFollowingTest, PlanningIsRefused) {
  Load(WallWithGap);
  struct Case {
    const char* name;
    void (*set)(int32_t u);
    bool planned;
  };
  const Case cases[] = {
      {"a unit behind the wall plans", [](int32_t) {}, true},
      {"a lodgment", [](int32_t u) { gLodgmentCount = u + 1; }, false},
      {"a state byte", [](int32_t u) { gPlacements[u].state = 1; }, false},
      {"no speed", [](int32_t u) { gObjects[u].speed = 0.0f; }, false},
      {"in the air", [](int32_t u) { gPlacements[u].altitude = 2; }, false},
      {"a plane", [](int32_t u) { gObjects[u].homeBehaviour = 1; }, false},
      {"a helicopter", [](int32_t u) { gObjects[u].homeBehaviour = 2; }, false},
      {"engaging nearby enemies", [](int32_t u) { gObjects[u].behaviourHandler = HandlerIdOf(ENGAGE_NEARBY_ENEMIES); },
       false},
      {"outside the map", [](int32_t u) { gPlacements[u].x = -40.0f; }, false},
      {"the straight route is open", [](int32_t u) { gPlacements[u].y = Centre(4); }, false},
  };
  for (const Case& c : cases) {
    ClearPathCache();
    gLodgmentCount = 0;
    int32_t u = Unit(Centre(4), Centre(14));
    c.set(u);
    gTerrainOffMapMode = 0;
    float wx = 0, wy = 0;
    const PlacementRecord& p = gPlacements[u];
    // The case that moves the unit to row 4 gets a goal on row 4 too, so its line runs through the
    // gap and there is nothing to plan. The other cases aim at row 14, behind the wall.
    int32_t r = PlanPathForObject(u, p.x, p.y, Centre(15), Centre(p.y == Centre(4) ? 4 : 14), &wx, &wy, 0);
    EXPECT_EQ(r > 0, c.planned) << c.name;
    EXPECT_EQ(gTerrainOffMapMode, 0) << c.name << ": the off-map mode is restored";
    if (c.planned) {
      // Slots start at 0, so 1 is added to keep pathState 0 free for a unit without a path.
      EXPECT_EQ(gObjects[u].pathState, gLastStoredPath + 1) << c.name;
      EXPECT_EQ(wx, static_cast<float>(gFirstWaypointX));
    }
  }
  gLodgmentCount = 0;
}

TEST_F(PathFollowingTest, AMoveStartsOnlyOnTheGroundForUnitsThatMayPlan) {
  Load(WallWithGap);
  struct Case {
    const char* name;
    int16_t altitude;
    uint8_t home;
    uint8_t side;
    int32_t started;
  } cases[] = {
      {"a tank", 0, 0, SIDE_LOCAL, 1},       {"in the air", 2, 0, SIDE_LOCAL, 0},
      {"a grounded plane", 0, 1, SIDE_LOCAL, 0}, {"dying (side 3)", 0, 0, SIDE_NEUTRAL, 0},
  };
  for (const Case& c : cases) {
    ClearPathCache();
    int32_t u = Unit(Centre(4), Centre(14));
    gPlacements[u].altitude = c.altitude;
    gObjects[u].homeBehaviour = c.home;
    gPlacements[u].side = c.side;
    EXPECT_EQ(StartPathMove(u, static_cast<int32_t>(Centre(15)), static_cast<int32_t>(Centre(14))), c.started)
        << c.name;
    EXPECT_EQ(RunsBehaviour(u, FOLLOW_PATH_BEHAVIOUR), c.started == 1) << c.name;
    if (c.started) {
      EXPECT_EQ(gObjects[u].savedHandler, HandlerIdOf(WAIT_FOR_ORDERS));
      EXPECT_EQ(gObjects[u].nextWaypointX, gFirstWaypointX);
      // The waypoint's cell index is stored plus 1 as well, in the same manner as the slot.
      EXPECT_EQ(gObjects[u].pathCell, gFirstWaypointCell + 1);
    }
  }
  int32_t u = Unit(Centre(4), Centre(4));
  EXPECT_EQ(StartPathMove(u, static_cast<int32_t>(Centre(15)), static_cast<int32_t>(Centre(4))), 0)
      << "through the gap the line is clear";
}

TEST_F(PathFollowingTest, AGoalOnTheWallMovesToOpenGroundBeside) {
  Load(WallWithGap);
  int32_t u = Unit(Centre(4), Centre(14));
  int32_t x = static_cast<int32_t>(Centre(10)), y = static_cast<int32_t>(Centre(14));
  EXPECT_EQ(AdjustDestination(u, static_cast<int32_t>(Centre(4)), static_cast<int32_t>(Centre(14)), &x, &y), 1);
  EXPECT_EQ(x, static_cast<int32_t>(Centre(11))) << "32 units on, past the wall";
  EXPECT_EQ(y, static_cast<int32_t>(Centre(14)));
  // The planner moves the target point and destination only where they named the old goal.
  gObjects[u].targetX = static_cast<int32_t>(Centre(10));
  // The target is set to the old goal and the destination to an unrelated point. Only the first
  // should follow the goal from x 336 to 368; the second stays at 5.
  gObjects[u].targetY = static_cast<int32_t>(Centre(14));
  gObjects[u].destinationX = 5;
  gObjects[u].destinationY = 5;
  float wx, wy;
  ASSERT_GT(PlanPathForObject(u, Centre(4), Centre(14), Centre(10), Centre(14), &wx, &wy, 0), 0);
  EXPECT_EQ(gObjects[u].targetX, static_cast<int32_t>(Centre(11)));
  EXPECT_EQ(gObjects[u].destinationX, 5);
}

// A goal on the wall moves to open ground the unit can reach, never to the
// first open cell of the fixed order when that lies beyond the wall.
TEST_F(PathFollowingTest, AGoalOnAClosedWallMovesToTheUnitsOwnSide) {
  Load(ClosedWall);
  struct Case {
    int32_t goalCell, wantCell;
  };
  // Column 10: the fixed order's first choice, +32, is still wall, -32 is
  // the near side. Column 11: +64 (column 13) lies beyond, -64 is near.
  // Column 12: every open nearby cell lies beyond; the nearest reached
  // cell, column 9 of the same row, is taken.
  for (const Case& c : {Case{10, 9}, Case{11, 9}, Case{12, 9}}) {
    int32_t u = Unit(Centre(4), Centre(14));
    int32_t x = static_cast<int32_t>(Centre(c.goalCell)), y = static_cast<int32_t>(Centre(14));
    EXPECT_EQ(AdjustDestination(u, static_cast<int32_t>(Centre(4)), static_cast<int32_t>(Centre(14)), &x, &y), 1)
        << c.goalCell;
    EXPECT_EQ(x, static_cast<int32_t>(Centre(c.wantCell))) << c.goalCell;
    EXPECT_EQ(y, static_cast<int32_t>(Centre(14))) << c.goalCell;
    // The fixed order alone would have put goals on columns 11 and 12 beyond the wall.
    int32_t fx = static_cast<int32_t>(Centre(c.goalCell)), fy = static_cast<int32_t>(Centre(14));
    ASSERT_EQ(FindNearbyOpenCell(static_cast<int32_t>(Centre(4)), static_cast<int32_t>(Centre(14)), &fx, &fy), 1);
    // Centre(12) is 400, the middle of the wall's last column, so a greater x lies on the far
    // side.
    EXPECT_EQ(fx > static_cast<int32_t>(Centre(12)), c.goalCell != 10) << c.goalCell;
  }
}

TEST_F(PathFollowingTest, AUnitGoesThroughTheGapWaypointByWaypoint) {
  Load(WallWithGap);
  int32_t u = Unit(Centre(4), Centre(14));
  Order(u, Centre(15), Centre(14));
  ASSERT_EQ(StartPathMove(u, static_cast<int32_t>(Centre(15)), static_cast<int32_t>(Centre(14))), 1);
  std::vector<std::pair<int32_t, int32_t>> waypoints{{gObjects[u].nextWaypointX, gObjects[u].nextWaypointY}};
  int32_t ticks = 0;
  // The loop ends when the saved handler is back; the limit of 400 ticks keeps a unit that never
  // arrives from hanging the test.
  for (; ticks < 400 && RunsBehaviour(u, FOLLOW_PATH_BEHAVIOUR); ++ticks) {
    float before = gPlacements[u].x;
    Tick({u});
    // The wall is crossed only in the gap.
    if ((before < 320.0f) != (gPlacements[u].x < 320.0f)) {
      // 320 is the left edge of column 10, and rows 3 to 5 span y 96 up to but not including 192.
      // The check runs only in a tick in which the unit changes sides.
      EXPECT_TRUE(gPlacements[u].y >= 96.0f && gPlacements[u].y < 192.0f) << "crossed at y " << gPlacements[u].y;
    }
    std::pair<int32_t, int32_t> w{gObjects[u].nextWaypointX, gObjects[u].nextWaypointY};
    if (w != waypoints.back()) waypoints.push_back(w);
  }
  EXPECT_LT(ticks, 400);
  EXPECT_GE(waypoints.size(), 2u) << "the waypoints advanced";
  EXPECT_GT(gPlacements[u].x, 320.0f) << "past the wall";
  EXPECT_EQ(gRecorded, 1) << "handed back once the goal was in sight, and run in that tick";
  EXPECT_EQ(gObjects[u].pathState, 0);
  EXPECT_EQ(gObjects[u].pathAllowance, -2);
}

// The waypoint is 2 units away, less than the speed of 4, and from (12, 4) the wall no longer
// hides the target. One call must therefore end the path, restore the handler and return the
// handler's 77.
TEST_F(PathFollowingTest, TheSavedHandlerRunsInTheTickTheTargetComesInSight) {
  Load(WallWithGap);
  int32_t u = Unit(Centre(12), Centre(4));
  Order(u, Centre(15), Centre(14));
  gObjects[u].behaviourHandler = HandlerIdOf(FOLLOW_PATH_BEHAVIOUR);
  gObjects[u].savedHandler = HandlerIdOf(WAIT_FOR_ORDERS);
  gObjects[u].nextWaypointX = static_cast<int32_t>(Centre(12)) + 2;  // nearer than the speed
  gObjects[u].nextWaypointY = static_cast<int32_t>(Centre(4));
  gObjects[u].target = -1;
  EXPECT_EQ(FollowPathBehaviour(u), 77);
  EXPECT_EQ(gRecorded, 1);
  EXPECT_EQ(gRecordedObject, u);
  EXPECT_EQ(gObjects[u].behaviourHandler, HandlerIdOf(WAIT_FOR_ORDERS));
}

TEST_F(PathFollowingTest, AWaitRunsOutAfter250TicksOnServerAndClientAlike) {
  Load(WallWithGap);
  for (int32_t net : {0, 1, 2}) {
    ClearPathCache();
    gNetMode = net;
    int32_t u = Unit(Centre(4), Centre(14));
    int32_t r = AddPathRequest(static_cast<int32_t>(Centre(4)), static_cast<int32_t>(Centre(14)),
                               static_cast<int32_t>(Centre(15)), static_cast<int32_t>(Centre(14)));
    gObjects[u].behaviourHandler = HandlerIdOf(FOLLOW_PATH_BEHAVIOUR);
    gObjects[u].savedHandler = HandlerIdOf(WAIT_FOR_ORDERS);
    gObjects[u].pathState = -r;
    int32_t calls = 0;
    // ProcessPathRequest is never called here, so the request gets no answer and only the wait's
    // own limit can end the loop. The bound of 300 lets a longer wait fail the count below instead
    // of running on.
    while (RunsBehaviour(u, FOLLOW_PATH_BEHAVIOUR) && calls < 300) {
      FollowPathBehaviour(u);
      ++calls;
    }
    EXPECT_EQ(calls, 250) << "net mode " << net;
    EXPECT_EQ(gObjects[u].pathState, 0);
    EXPECT_EQ(gObjects[u].pathWait, 0);
    EXPECT_EQ(gObjects[u].pathAllowance, -2);
    // gRecorded is not reset between the three net modes, so it reads 1, 2 and 3 in turn.
    EXPECT_EQ(gRecorded, net + 1) << "the saved handler ran in the tick the wait ran out";
    if (net != 0) continue;  // a network game's order goes its own way (IssueOrder's)
    ASSERT_LT(gLastOrderList, ORDER_LISTS);
    const CommandRecord& c = gOrderLists[gLastOrderList].steps[0][0];
    EXPECT_EQ(c.unitId, gObjects[u].uniqueId);
    EXPECT_EQ(c.orderCode, ORDER_MOVE);
    // The move order names the cell where the unit stands, (4, 14), and not the goal it was
    // waiting to reach.
    EXPECT_EQ(c.x, static_cast<int32_t>(Centre(4)));
    EXPECT_EQ(c.y, static_cast<int32_t>(Centre(14)));
    FillOrderListSteps(0x64);
    StepOrderLists();
  }
  gNetMode = 0;
}

TEST_F(PathFollowingTest, ADeferredAnswerReachesTheUnitThatAskedAndNoOther) {
  Load(TwoWalls, 4, 2);
  // With so small a limit and budget neither search finishes at once. StartPathMove still returns
  // 1, but the unit is left waiting with a negative pathState.
  gPathNodeLimit = 40;
  gPathNodeBudget = 4;
  // A behind the first wall, B behind the second, each bound for the far side of its wall.
  int32_t a = Unit(Centre(4), Centre(14));
  int32_t b = Unit(Centre(24), Centre(18));
  Order(a, Centre(15), Centre(14));
  Order(b, Centre(36), Centre(18));
  ASSERT_EQ(StartPathMove(a, static_cast<int32_t>(Centre(15)), static_cast<int32_t>(Centre(14))), 1);
  gPathNodeLimit = 40;  // a fast search doubled the limit
  gPathNodeBudget = 4;
  ASSERT_EQ(StartPathMove(b, static_cast<int32_t>(Centre(36)), static_cast<int32_t>(Centre(18))), 1);
  ASSERT_LT(gObjects[a].pathState, 0);
  ASSERT_LT(gObjects[b].pathState, 0);
  // The first wall stands between the two starts, so the requests are not shared and each unit
  // waits on its own record.
  ASSERT_NE(gObjects[a].pathState, gObjects[b].pathState);
  gPathNodeLimit = PATH_NODE_LIMIT_MAX;
  gPathNodeBudget = PATH_NODE_LIMIT_MAX - 20;
  // B runs every tick; A is held (not run) for the first 12 ticks, long after its answer is in.
  for (int32_t t = 0; t < 12; ++t) Tick({b});
  ASSERT_GT(gObjects[b].pathState, 0) << "B has its path";
  ASSERT_LT(gObjects[a].pathState, 0) << "A has not run";
  for (int32_t t = 0; t < 3; ++t) Tick({a, b});
  ASSERT_GT(gObjects[a].pathState, 0) << "A read its answer late";
  const CachedPath* pa = CachedPathAt(gObjects[a].pathState - 1);
  const CachedPath* pb = CachedPathAt(gObjects[b].pathState - 1);
  ASSERT_TRUE(pa && pb);
  EXPECT_NE(pa, pb);
  // Cells are stored as x, y pairs, so index 2 * (count - 1) is the x of the last cell: 15 for A
  // and 36 for B. A mix-up of the two answers would show here.
  EXPECT_EQ(CachedPathCells(pa)[2 * (pa->count - 1)], 15) << "A's path ends at A's goal";
  EXPECT_EQ(CachedPathCells(pb)[2 * (pb->count - 1)], 36) << "B's path ends at B's goal";
}

}  // namespace
