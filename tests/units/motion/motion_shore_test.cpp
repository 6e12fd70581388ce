// A unit ordered where its kind cannot go stops at the water's edge: a tank
// ordered into the sea stops on the shore, a ship ordered onto land sails to
// the open water nearest the point and never leaves the map; and a ship that
// has had no order yet reaches a target ashore from where it lies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "units/combat/weapons.h"
#include "units/motion_scenario_support.h"
#include "world/paths/pass_grid.h"
#include "world/map/terrain_query.h"

namespace {

// Land in columns 0..14, the sea from column 15 (x 480) on.
std::vector<std::string> Coast() {
  std::vector<std::string> rows(30, std::string(30, '.'));
  for (std::string& row : rows)
    for (size_t x = 15; x < row.size(); ++x) row[x] = '~';
  return rows;
}

// The sea along the north edge (y below 192) and down the east side (x 640
// on, y below 672); land elsewhere.
std::vector<std::string> Bay() {
  std::vector<std::string> rows(30, std::string(30, '.'));
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x)
      if (y < 6 || (x >= 20 && y < 21)) rows[y][x] = '~';
  return rows;
}

class MotionShoreTest : public MotionScenario {
 protected:
  // A ship as the mission files make it: the factors left unnamed keep the
  // record's defaults, and type 0 (also the answer off the map) reads 1.0.
  int32_t Ship() {
    int32_t r = SeaType("Ship", 2.0f);
    gResources[r].terrainFactors[TERRAIN_PASSABLE] = 1.0f;
    return r;
  }
};

TEST_F(MotionShoreTest, ATankOrderedIntoTheSeaStopsAtTheShore) {
  LoadPaint(3, 3, Coast());
  CreatePassGrid();
  int32_t tank = LandType("Tank", 2.0f);
  int32_t u = Unit(tank, 160.0f, 480.0f, 0);
  Order(u, 800, 480);
  Ticks(400);
  float x = gPlacements[u].x, y = gPlacements[u].y;
  Ticks(100);
  EXPECT_FLOAT_EQ(gPlacements[u].x, x) << "it stopped";
  EXPECT_FLOAT_EQ(gPlacements[u].y, y);
  EXPECT_LT(x, 480.0f) << "on land";
  EXPECT_GT(x, 400.0f) << "at the shore";
  EXPECT_LT(std::fabs(y - 480.0f), 64.0f);
  EXPECT_EQ(GetTerrainTypeAt(static_cast<int32_t>(x), static_cast<int32_t>(y)), TERRAIN_HARD_DIRT);
}

TEST_F(MotionShoreTest, AShipOrderedOntoLandSailsToTheNearestWaterAndStaysOnTheMap) {
  LoadPaint(3, 3, Bay());
  CreatePassGrid();
  const float edge = 960.0f;
  // Sent across the corner of the land to a point 200 units inland from the
  // north sea.
  int32_t u = Unit(Ship(), 800.0f, 500.0f, 0);
  Order(u, 300, 400);
  float lowest = edge, highest = 0.0f;
  for (int32_t t = 0; t < 900; ++t) {
    Ticks(1);
    const PlacementRecord& p = gPlacements[u];
    lowest = std::min({lowest, p.x, p.y});
    highest = std::max({highest, p.x, p.y});
  }
  EXPECT_GE(lowest, 0.0f) << "it left the map";
  EXPECT_LT(highest, edge) << "it left the map";
  float x = gPlacements[u].x, y = gPlacements[u].y;
  Ticks(50);
  EXPECT_FLOAT_EQ(gPlacements[u].x, x) << "it came to rest";
  EXPECT_FLOAT_EQ(gPlacements[u].y, y);
  EXPECT_LT(DistanceTo(u, 300.0f, 170.0f), 64.0f) << "at " << x << ", " << y;
  EXPECT_EQ(GetTerrainTypeAt(static_cast<int32_t>(x), static_cast<int32_t>(y)), TERRAIN_OCEAN);
}

TEST_F(MotionShoreTest, AShipWithNoOrderYetReachesATargetAshoreFromWhereItLies) {
  LoadPaint(3, 3, Bay());
  CreatePassGrid();
  int32_t ship = Unit(Ship(), 800.0f, 500.0f, 0);
  int32_t post = Unit(LandType("Post", 0.0f), 560.0f, 300.0f, 0, SIDE_OTHER);
  // The water nearest the post lies about 100 units east of it, some 250
  // from the ship: within a gun's 300 of where the ship lies.
  EXPECT_EQ(gObjects[ship].targetX, 0);
  EXPECT_TRUE(IsWithinSeaReach(ship, post, 300));
  EXPECT_FALSE(IsWithinSeaReach(ship, post, 60)) << "farther than a short gun reaches";
  // Bound for the far corner of the bay (some 350 from that water), the ship
  // is judged from there.
  gObjects[ship].targetX = 900;
  gObjects[ship].targetY = 40;
  EXPECT_FALSE(IsWithinSeaReach(ship, post, 300));
}

}  // namespace
