// The fog grid: reveals, decay and the queries, on a 10 x 10 map (a grid of
// 110 x 110 cells) in a headless world.
#include <gtest/gtest.h>

#include "world/fog.h"
#include "world/order_world.h"
#include "world/world_tick.h"

namespace {

class FogTest : public OrderWorld {
 protected:
  void SetUp() override {
    OrderWorld::SetUp();
    gFogMode = FOG_ON | FOG_DISPLAY;
    PrepareFogGrid();
  }
  void TearDown() override {
    FreeFogGrid();
    gFogMode = 0;
    gPaused = 0;
    OrderWorld::TearDown();
  }
  static uint8_t& Cell(int32_t column, int32_t row, int32_t side = 0) {
    return gFogGrid[2 * (row * gFogGridWidth + column) + side];
  }
  static void Ticks(int32_t n) {
    for (int32_t i = 0; i < n; ++i) UpdateFog();
  }
};

TEST_F(FogTest, TheGridCoversTheMapAndAMargin) {
  EXPECT_EQ(gFogGridWidth, 110);
  EXPECT_EQ(gFogGridHeight, 110);
  EXPECT_EQ(GetFogValue(500, 500), 0);
}

// Radius 100 reaches 182 units, measured to each cell's top-left corner; the
// row and column ranges end before (p + 182) >> 5.
TEST_F(FogTest, TheRevealReachesRadiusPlusAHalfPlus32) {
  const struct {
    int32_t x, y;        // the reveal
    int32_t column, row; // a cell
    int32_t seen;
  } rows[] = {
      {1206, 960, 32, 30, 1},  // corner (1024, 960) at 182
      {1207, 960, 32, 30, 0},  // at 183
      {842, 960, 32, 30, 0},   // at 182, but column 32 = (842 + 182) >> 5 ends the range
      {960, 960, 30, 34, 1},   // corner 128 below
      {960, 960, 30, 35, 0},   // 160 below, but row 35 = (960 + 182) >> 5 is the end
      {960, 960, 25, 30, 1},   // 160 to the left: (960 - 182) >> 5 = 24 is the first
      {960, 960, 24, 30, 0},   // 192 to the left
      {10, 10, 0, 0, 1},       // a start below 0 is clamped, floor not truncation
      {960, 960, 34, 34, 1},   // corner (1088, 1088) 181 away
  };
  for (const auto& r : rows) {
    FreeFogGrid();
    PrepareFogGrid();
    RevealFogCircle(r.x, r.y, FOG_SEEN, 100);
    EXPECT_EQ(Cell(r.column, r.row) == FOG_SEEN, r.seen == 1) << r.x << "," << r.y << " cell " << r.column << "," << r.row;
  }
}

TEST_F(FogTest, ANegativeValueRevealsForSideTwo) {
  RevealFogCircle(500, 500, -FOG_SEEN, 100);
  EXPECT_EQ(GetFogValueSide2(500, 500), FOG_SEEN);
  EXPECT_EQ(GetFogValue(500, 500), 0);
  // Nothing for a radius of 1 or a point off the map.
  RevealFogCircle(1500, 1500, FOG_SEEN, 1);
  RevealFogCircle(-5, 500, FOG_SEEN, 100);
  RevealFogCircle(500, 3200, FOG_SEEN, 100);
  EXPECT_EQ(GetFogValue(1500, 1500), 0);
  EXPECT_EQ(Cell(0, 15), 0);
  EXPECT_EQ(Cell(15, 99), 0);
}

// A huge reveal (radius 100000 reaches 150032) is clamped to the grid before
// the walk and covers all of it.
TEST_F(FogTest, AHugeRadiusIsClampedToTheGrid) {
  RevealFogCircle(1600, 1600, FOG_SEEN, 100000);
  for (int32_t row = 0; row < gFogGridHeight; ++row)
    for (int32_t column = 0; column < gFogGridWidth; ++column) ASSERT_EQ(Cell(column, row), FOG_SEEN) << column << "," << row;
  RevealFogCircle(3199, 3199, -FOG_SEEN, 0x7FFFFFFF);
  EXPECT_EQ(Cell(0, 0, 1), FOG_SEEN);
  EXPECT_EQ(Cell(109, 109, 1), FOG_SEEN);
}

TEST_F(FogTest, CountersDecayEvery32Calls) {
  RevealFogCircle(500, 500, FOG_SEEN, 100);
  RevealFogCircle(500, 500, -FOG_SEEN, 100);
  // 254 decay steps of 1: 8128 calls.
  Ticks(FOG_SEEN * 32 - 1);
  EXPECT_EQ(GetFogValue(500, 500), 1);
  EXPECT_EQ(gFogChanged, 0);
  Ticks(1);
  EXPECT_EQ(GetFogValue(500, 500), 0);
  EXPECT_EQ(GetFogValueSide2(500, 500), 0);
  EXPECT_EQ(gFogChanged, 1);
}

TEST_F(FogTest, ASideWithoutPowerLosesItsSightInSixSteps) {
  RevealFogCircle(500, 500, FOG_SEEN, 100);
  RevealFogCircle(500, 500, -FOG_SEEN, 100);
  gPowerBalance[0] = -5;
  gPowerProduced[0] = 0;
  Ticks(5 * 32);
  EXPECT_EQ(GetFogValue(500, 500), FOG_SEEN - 250);
  Ticks(32);
  EXPECT_EQ(GetFogValue(500, 500), 0);
  EXPECT_EQ(GetFogValueSide2(500, 500), FOG_SEEN - 6);  // side 2 always by 1
  // Balance plus production of exactly -1 still decays by 1.
  RevealFogCircle(500, 500, FOG_SEEN, 100);
  gPowerBalance[0] = -1;
  Ticks(32);
  EXPECT_EQ(GetFogValue(500, 500), FOG_SEEN - 1);
}

TEST_F(FogTest, NothingDecaysWhilePausedOrWithFogOff) {
  RevealFogCircle(500, 500, FOG_SEEN, 100);
  gPaused = 1;
  Ticks(64);
  gPaused = 0;
  gFogMode = 0;
  Ticks(64);
  gFogMode = FOG_ON;
  EXPECT_EQ(GetFogValue(500, 500), FOG_SEEN);
}

TEST_F(FogTest, QueriesAnswerSeenWithoutFogOutsideTheMapOrWithTheDisplayOff) {
  EXPECT_EQ(GetFogValue(500, 500), 0);
  EXPECT_EQ(GetFogValue(-1, 500), 1);
  EXPECT_EQ(GetFogValue(500, 3200), 1);
  EXPECT_EQ(GetFogValueSide2(3200, 0), 1);
  EXPECT_EQ(GetShownFogValue(500, 500), 0);
  gFogMode = FOG_ON;
  EXPECT_EQ(GetShownFogValue(500, 500), 1);
  EXPECT_EQ(GetFogValue(500, 500), 0);
  EXPECT_EQ(GetFogValueSide2(500, 500), 0);
  gFogMode = 0;
  EXPECT_EQ(GetFogValue(500, 500), 1);
  EXPECT_EQ(GetFogValueSide2(500, 500), 1);
  EXPECT_EQ(GetFogEdgeMask(500, 500), FOG_EDGE_ALL);
  // Without a grid likewise.
  gFogMode = FOG_ON | FOG_DISPLAY;
  FreeFogGrid();
  EXPECT_EQ(GetFogValue(500, 500), 1);
  EXPECT_EQ(GetFogEdgeMask(500, 500), FOG_EDGE_ALL);
}

// Bit (row x 3 + column) of the 3 x 3 about the cell, masked with 0xBA.
TEST_F(FogTest, EdgeMaskBitsFollowRowTimesThreePlusColumn) {
  const struct {
    const char* seen;  // the 3 x 3 about cell (10, 10), row by row
    int32_t mask;
  } rows[] = {
      {"xxx"
       "xxx"
       "xxx",
       0xBA},
      {"..."
       ".x."
       "...",
       0x10},
      {"..."
       "..."
       "...",
       0x00},
      {".x."
       "xxx"
       "...",
       0x3A},
      {"..."
       "xx."
       ".x.",
       0x98},
      {"..."
       ".xx"
       ".x.",
       0xB0},
  };
  for (const auto& r : rows) {
    for (int32_t i = 0; i < 9; ++i) Cell(9 + i % 3, 9 + i / 3) = r.seen[i] == 'x' ? FOG_SEEN : 0;
    EXPECT_EQ(GetFogEdgeMask(320, 320), r.mask) << r.seen;
    EXPECT_EQ(GetFogEdgeMask(351, 351), r.mask) << "anywhere in the cell";
  }
  // At the grid's first cell the missing neighbours count as seen.
  EXPECT_EQ(GetFogEdgeMask(0, 0), 0x1FF & 0xBA & ~0x10 & ~0x20 & ~0x80);
}

// The tick's first pass reveals around each side-1 and side-2 unit.
TEST_F(FogTest, UnitsRevealAroundThemselvesEachTick) {
  gResources[tank].visualRange = 128;
  const int32_t own = Unit(tank, 1000.0f, 1000.0f, SIDE_LOCAL);
  const int32_t enemy = Unit(tank, 2500.0f, 1000.0f, SIDE_OTHER);
  gObjects[own].detectionRange = gObjects[enemy].detectionRange = 128;
  RunSimulationTick();
  EXPECT_EQ(GetFogValue(1000, 1000), FOG_SEEN);
  EXPECT_EQ(GetFogValue(1000 + 200, 1000), FOG_SEEN);
  EXPECT_EQ(GetFogValue(1000 + 300, 1000), 0);
  EXPECT_EQ(GetFogValueSide2(2500, 1000), FOG_SEEN);
  EXPECT_EQ(GetFogValue(2500, 1000), 0);
  // The unit leaves: the new place is seen at once, the old one decays.
  gPlacements[own].x = 2000.0f;
  gObjects[own].cellX = 2000;
  for (int32_t i = 0; i < 3 * 32; ++i) {
    RunSimulationTick();
    ++gTickCount;
  }
  // Past tick 20 each object reveals every 30th tick, so between decays.
  EXPECT_GE(GetFogValue(2000, 1000), FOG_SEEN - 1);
  EXPECT_EQ(GetFogValue(1000, 1000), FOG_SEEN - 3);
}

}  // namespace
