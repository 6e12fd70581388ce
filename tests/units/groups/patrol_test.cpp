// Patrols through the real world tick on a writer-made map: a three-point
// route is flown round and round, a one-point route turns into a patrol
// around that point, the return to the anchor holds its course for three
// wander lengths, an engagement's cool-down only turns and flies on, and the
// racetrack turns back every 70 ticks. Route numbers and points arrive with
// orders, scripts and peers, so bad ones must drop the route.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "units/motion_scenario_support.h"
#include "units/groups/patrols.h"
#include "world/paths/waypoint_lists.h"

namespace {

// Builds patrolling units and their routes on an open map. A test either lets the world tick move
// the unit, to watch a whole route, or calls a patrol handler alone, which changes headings and
// counters while the unit stays in place. The stored routes are global, so SetUp clears them
// before each test.
class PatrolTest : public MotionScenario {
 protected:
  void SetUp() override {
    MotionScenario::SetUp();
    ClearWaypointLists();
    LoadPaint(4, 4, {});
    tank_ = LandType("Tank", 4.0f);
  }
  int32_t Route(std::vector<int32_t> xy) {
    // Zero-filled, so the points given are followed by zero words that mark the end of the route.
    // Input beyond the array is cut off.
    int32_t words[WAYPOINT_LIST_WORDS] = {};
    for (size_t i = 0; i < xy.size() && i < WAYPOINT_LIST_WORDS; ++i) words[i] = xy[i];
    return InternWaypointList(words);
  }
  int32_t Patroller(float x, float y, int32_t path) {
    int32_t u = Unit(tank_, x, y, 0);
    ObjectRecord& o = gObjects[u];
    o.speed = o.maxSpeed = 4.0f;
    // The route number as Route returns it; 0 means no route, which leaves the unit on a free
    // patrol or around its anchor.
    o.patrolPath = path;
    o.patrolPoint = 0;
    o.behaviourHandler = HandlerIdOf(PATROL_AROUND);
    return u;
  }
  int32_t tank_ = 0;
};

TEST_F(PatrolTest, AThreePointRouteIsFlownRoundAndRound) {
  int32_t u = Patroller(300.0f, 300.0f, Route({300, 300, 700, 300, 700, 700}));
  std::vector<int32_t> points;
  // The legs of 400, 400 and 566 take about 340 ticks per round at speed 4, so eight changes need
  // fewer than 800 ticks. The limit only ends a run that is stuck.
  for (int32_t t = 0; t < 1500 && points.size() < 8; ++t) {
    Ticks(1);
    int32_t p = gObjects[u].patrolPoint;
    // Records changes only. The unit starts on point 0 and reaches it in the first tick, which is
    // why the expected list begins with 1.
    if (points.empty() || points.back() != p) points.push_back(p);
  }
  EXPECT_EQ(points, (std::vector<int32_t>{1, 2, 0, 1, 2, 0, 1, 2}));
  EXPECT_TRUE(RunsBehaviour(u, PATROL_AROUND));
  EXPECT_NE(gObjects[u].patrolPath, 0);
}

TEST_F(PatrolTest, AOnePointRouteTurnsIntoAPatrolAroundThatPoint) {
  int32_t u = Patroller(300.0f, 300.0f, Route({600, 600}));
  int32_t t = 0;
  // The point is 424 away, about 106 ticks at speed 4; the cap keeps a route that is never left
  // from looping forever.
  while (gObjects[u].patrolPath != 0 && t < 400) {
    Ticks(1);
    ++t;
  }
  ASSERT_EQ(gObjects[u].patrolPath, 0) << "the route was left once its point was reached";
  EXPECT_NE(gObjects[u].controlFlags & CONTROL_PATROL_ANCHOR, 0u);
  EXPECT_EQ(gObjects[u].anchorX, 600);
  EXPECT_EQ(gObjects[u].anchorY, 600);
  // Placed on the point, then one step on along its heading.
  EXPECT_LE(DistanceTo(u, 600.0f, 600.0f), 4.01f);
  float farthest = 0.0f;
  for (int32_t k = 0; k < 600; ++k) {
    Ticks(1);
    farthest = std::fmax(farthest, DistanceTo(u, 600.0f, 600.0f));
  }
  EXPECT_GT(farthest, 16.0f) << "it keeps moving";
  EXPECT_LT(farthest, 200.0f) << "but stays around its anchor";
  EXPECT_TRUE(RunsBehaviour(u, PATROL_AROUND));
}

// Ticks between two turns toward the anchor of a unit that stays 150 away
// (the handler alone, no motion): the course is held for 3 x the wander length.
int32_t TicksBetweenAnchorTurns(int32_t u) {
  std::vector<int32_t> resets;
  for (int32_t t = 0; t < 200 && resets.size() < 2; ++t) {
    // A falling phase counter marks a new turn. The gap between two of them is measured, so the
    // phase the unit starts with does not matter; -1 means fewer than two came within 200 calls.
    int32_t before = gObjects[u].phaseCounter;
    PatrolAround(u);
    if (gObjects[u].phaseCounter < before) resets.push_back(t);
  }
  return resets.size() == 2 ? resets[1] - resets[0] : -1;
}

TEST_F(PatrolTest, TheReturnToTheAnchorHoldsItsCourseForThreeWanderLengths) {
  // The expected counts are three wander lengths: 3 x 15 = 45 for the helicopter and 3 x 10 = 30
  // on the ground.
  struct Case {
    const char* what;
    int32_t home, altitude, ticks;
  } cases[] = {{"helicopter in the air", 2, 50, 45}, {"ground unit", 0, 0, 30}};
  for (const Case& c : cases) {
    int32_t u = Patroller(300.0f, 300.0f, 0);
    ObjectRecord& o = gObjects[u];
    o.homeBehaviour = static_cast<uint8_t>(c.home);
    o.cruiseAltitude = c.altitude;
    gPlacements[u].altitude = static_cast<int16_t>(c.altitude);
    o.controlFlags |= CONTROL_PATROL_ANCHOR;
    // Due east at the same y, so the heading toward it is exactly 0, and 150 away, far enough to
    // call for a return.
    o.anchorX = 450;
    o.anchorY = 300;
    EXPECT_EQ(TicksBetweenAnchorTurns(u), c.ticks) << c.what;
    EXPECT_EQ(gPlacements[u].desiredHeading, 0) << c.what << ": toward the anchor, due east";
  }
}

TEST_F(PatrolTest, AfterAnEngagementItOnlyTurnsAndMovesOnUntilTheCountIsBack) {
  int32_t u = Patroller(300.0f, 300.0f, Route({300, 300, 700, 300}));
  ObjectRecord& o = gObjects[u];
  // A negative count is the cool-down, and each call adds one: four calls reach -1, the fifth
  // reaches 0 and resets the phase, and the sixth scans again.
  o.engageTicks = -5;
  o.phaseCounter = 7;
  for (int32_t k = 0; k < 4; ++k) {
    PatrolAround(u);
    EXPECT_EQ(o.phaseCounter, 7);
  }
  EXPECT_EQ(o.engageTicks, -1);
  EXPECT_EQ(o.patrolPoint, 0) << "the route is not followed during the cool-down";
  PatrolAround(u);
  EXPECT_EQ(o.engageTicks, 0);
  EXPECT_EQ(o.phaseCounter, 0) << "the count back at 0 resets the phase";
  PatrolAround(u);
  EXPECT_EQ(o.engageTicks, 1) << "scanning counts again";
  // The unit has stood on the first point all along, so the first call that follows the route
  // moves on to the next one at once.
  EXPECT_EQ(o.patrolPoint, 1) << "and the route goes on";
}

TEST_F(PatrolTest, BadRoutesAndPointsDropOrRestartTheRoute) {
  struct Case {
    const char* what;
    int32_t path, point;
    bool keeps;
    int32_t pointAfter;
  };
  // Both routes begin well away from the unit at (300, 300). A point index reset to 0 therefore
  // stays 0 instead of moving on in the same call.
  int32_t good = Route({500, 500, 700, 500});
  // Storing the list does not reject the far point; the patrol has to notice it when that point
  // becomes its destination.
  int32_t offMap = Route({500, 500, 99999, 500});
  const Case cases[] = {
      {"a route number past the ring", WAYPOINT_LIST_SLOTS + 1, 0, false, 0},
      {"a negative route number", -3, 0, false, 0},
      {"an empty stored list", Route({}) , 0, false, 0},
      {"a point index past 15", good, 99, true, 0},
      {"a negative point index", good, -1, true, 0},
      {"a point at the end mark", good, 5, true, 0},
      {"a point outside the map", offMap, 1, false, 0},
  };
  for (const Case& c : cases) {
    int32_t u = Patroller(300.0f, 300.0f, c.path);
    gObjects[u].patrolPoint = c.point;
    PatrolAround(u);
    EXPECT_EQ(gObjects[u].patrolPath != 0, c.keeps) << c.what;
    EXPECT_EQ(gObjects[u].patrolPoint, c.pointAfter) << c.what;
  }
}

TEST_F(PatrolTest, AUnitWithoutSpeedOnAFreePatrolNeverTurns) {
  int32_t u = Patroller(300.0f, 300.0f, 0);
  gObjects[u].speed = 0.0f;
  gPlacements[u].heading = 512;
  gPlacements[u].desiredHeading = 512;
  // Long enough for several wander lengths of 10, so a turn at the end of one would show up.
  for (int32_t k = 0; k < 100; ++k) PatrolAround(u);
  EXPECT_EQ(gPlacements[u].heading, 512);
  EXPECT_EQ(gPlacements[u].desiredHeading, 512);
}

TEST_F(PatrolTest, TheRacetrackTurnsBackEvery70Ticks) {
  int32_t u = Patroller(300.0f, 300.0f, 0);
  gObjects[u].behaviourHandler = HandlerIdOf(CLOSE_PATROL);
  std::vector<int32_t> turns;
  for (int32_t t = 0; t < 213; ++t) {
    int32_t before = gPlacements[u].desiredHeading;
    // Called directly, so the unit stays in place and the turns depend on the number of calls
    // alone.
    ClosePatrol(u);
    // (The heading control may shift the desired heading by whole turns.)
    if (((gPlacements[u].desiredHeading - before) & 4095) == 2048) turns.push_back(t);
  }
  // The unit flies straight for 70 calls and turns on the next, so turns are 71 calls apart: 70,
  // 141, 212. The loop of 213 calls just includes the third.
  EXPECT_EQ(turns, (std::vector<int32_t>{70, 141, 212}));
}

TEST_F(PatrolTest, ThePlaneAndHelicopterFormsSetTheMovementKindFirst) {
  struct Case {
    BehaviourHandler handler;
    int32_t home;
  } cases[] = {{PlanePatrol, 1}, {HeliPatrol, 2}, {RadarPlane, 1}};
  for (const Case& c : cases) {
    int32_t u = Patroller(300.0f, 300.0f, 0);
    // Set beforehand so that the handler has something to clear; otherwise the last check would
    // pass without it.
    gObjects[u].controlFlags = CONTROL_VERTICAL_MANOEUVRE;
    c.handler(u);
    EXPECT_EQ(gObjects[u].homeBehaviour, c.home);
    EXPECT_EQ(gObjects[u].controlFlags & CONTROL_VERTICAL_MANOEUVRE, 0u);
  }
}

TEST_F(PatrolTest, ARadarUnitStopsAndWaitsWithItsRadar) {
  int32_t radar = AddResource("Radar", "LAND", 36);
  int32_t u = Patroller(300.0f, 300.0f, 0);
  // The unit is made as a tank and then given the radar's resource, so it keeps the patrol
  // behaviour set up above until the handler sees what it is.
  gObjects[u].resourceIndex = radar;
  gObjects[u].velocityX = 3.0f;
  PatrolAround(u);
  EXPECT_TRUE(RunsBehaviour(u, WAIT_WITH_RADAR));
  EXPECT_EQ(gObjects[u].velocityX, 0.0f);
}

}  // namespace
