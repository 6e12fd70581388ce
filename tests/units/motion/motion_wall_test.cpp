// A unit ordered across a wall goes round through the gap (the path search
// plans the way, the motion step and the path following drive it).
#include <gtest/gtest.h>

#include <cmath>

#include "units/motion_scenario_support.h"
#include "world/paths/pass_grid.h"

namespace {

// A NOPASS wall across the map at row 15 (y 480..511) with a gap at columns
// 22..24 (x 704..799).
std::vector<std::string> WallWithGap() {
  std::vector<std::string> rows(30, std::string(30, '.'));
  for (int32_t x = 0; x < 30; ++x)
    if (x < 22 || x > 24) rows[15][x] = 'X';
  return rows;
}

class MotionWallTest : public MotionScenario {};

TEST_F(MotionWallTest, AUnitOrderedAcrossAWallGoesThroughTheGap) {
  LoadPaint(3, 3, WallWithGap());
  CreatePassGrid();
  int32_t tank = LandType("Tank", 2.0f);
  int32_t u = Unit(tank, 200.0f, 200.0f, 0);
  Order(u, 200, 800);
  bool throughGap = false;
  for (int32_t t = 0; t < 1500; ++t) {
    Ticks(1);
    float y = gPlacements[u].y, x = gPlacements[u].x;
    if (y >= 470.0f && y <= 520.0f) {
      EXPECT_GE(x, 690.0f) << "crossing the wall row only at the gap, tick " << t;
      if (x >= 690.0f && x <= 810.0f) throughGap = true;
    }
  }
  EXPECT_TRUE(throughGap);
  EXPECT_LT(DistanceTo(u, 200.0f, 800.0f), 8.0f) << gPlacements[u].x << " " << gPlacements[u].y;
  EXPECT_TRUE(Standing(u));
}

}  // namespace
