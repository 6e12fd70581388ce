// A unit ordered where its kind cannot go stops at the water's edge: a tank
// ordered into the sea stops on the shore.
#include <gtest/gtest.h>

#include <cmath>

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

class MotionShoreTest : public MotionScenario {};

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

}  // namespace

