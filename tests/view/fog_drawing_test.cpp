// The fog drawn over the mission view and over the mini-map's picture.
#include <gtest/gtest.h>

#include "art/fog_art_writer.h"
#include "formats/image_writers.h"
#include "map_store_reset.h"
#include "platform/graphics/colour_tables.h"
#include "platform/image_test_support.h"
#include "view/fog_drawing.h"
#include "view/tile_map.h"
#include "world/fog.h"
#include "world/map/map_store.h"

namespace {

constexpr uint16_t FILL = (20 << 10) | (10 << 5) | 4;

class FogDrawingTest : public TargetTest {
 protected:
  void SetUp() override {
    ResetMapStoreTables();
    SetMapSize(2, 2);
    gFogMode = FOG_ON | FOG_DISPLAY;
    BuildColourTables();
  }
  void TearDown() override {
    FreeFogGrid();
    FreeMapBackBuffer();
    gFogMode = 0;
    SetMapSize(0, 0);
    TargetTest::TearDown();
  }
  static void See(int32_t column, int32_t row) { gFogGrid[2 * (row * gFogGridWidth + column)] = FOG_SEEN; }
};

TEST_F(FogDrawingTest, TheMiniMapGreysItsUnseenPixels) {
  PrepareFogGrid();
  See(0, 0);
  UseTarget(6, 4, FILL);
  // One pixel is 16 world units: pixels 0 and 1 lie in cell 0, 2 and 3 in cell 1.
  DrawFogOfWar(1, 0, 4, 4, 0, 0, 1.0f / 16.0f, FOG_DRAW_MINI_MAP);
  EXPECT_EQ(At(0, 0), FILL);  // left of the rectangle
  EXPECT_EQ(At(1, 0), FILL);
  EXPECT_EQ(At(2, 1), FILL);
  EXPECT_EQ(At(3, 0), gGreyTable[FILL]);
  EXPECT_EQ(At(4, 1), gGreyTable[FILL]);
  EXPECT_EQ(At(1, 2), gGreyTable[FILL]);  // row 2: world y 32, cell row 1
  EXPECT_EQ(At(5, 0), FILL);  // right of it
  // With the fog display off nothing is drawn.
  UseTarget(6, 4, FILL);
  gFogMode = FOG_ON;
  DrawFogOfWar(1, 0, 4, 4, 0, 0, 1.0f / 16.0f, FOG_DRAW_MINI_MAP);
  EXPECT_EQ(At(3, 0), FILL);
}

TEST_F(FogDrawingTest, UnseenCellsOfTheViewAreFilledWithoutSeams) {
  PrepareFogGrid();
  See(0, 0);
  See(1, 0);
  UseTarget(200, 100, FILL);
  DrawTileMap(0, 0, 10, 10, 128, 64);
  DrawFogOfWar(10, 10, 128, 64, 0, 0, 1.0f, FOG_DRAW_VIEW);
  EXPECT_EQ(At(10, 10), FILL);
  EXPECT_EQ(At(10 + 63, 10 + 31), FILL);
  EXPECT_EQ(At(10 + 64, 10), 1);
  EXPECT_EQ(At(10, 10 + 32), 1);
  EXPECT_EQ(At(10 + 127, 10 + 63), 1);
  EXPECT_EQ(At(9, 50), FILL);    // outside the view
  EXPECT_EQ(At(138, 50), FILL);
  EXPECT_EQ(At(50, 74), FILL);

  // At 0.7 every unseen pixel is covered, though cells are 22 or 23 pixels.
  FreeFogGrid();
  PrepareFogGrid();
  UseTarget(200, 100, FILL);
  DrawTileMapScaled(0, 0, 0, 0, 200, 100, 0.7f);
  DrawFogOfWar(0, 0, 200, 100, 0, 0, 0.7f, FOG_DRAW_VIEW);
  for (int32_t y = 0; y < 100; ++y)
    for (int32_t x = 0; x < 200; ++x) ASSERT_EQ(At(x, y), 1) << x << "," << y;
}

TEST_F(FogDrawingTest, CloudsDarkenTheEdgeOfTheSeenArea) {
  ScratchFolder folder;
  std::string error;
  ASSERT_TRUE(WriteFogArt(".", &error)) << error;
  PrepareFogGrid();
  ASSERT_NE(gFogArt.workA.pixels, nullptr);
  ASSERT_NE(gFogArt.workB.pixels, nullptr);
  // A seen block of 8 x 8 cells from cell (4, 4).
  for (int32_t row = 4; row < 12; ++row)
    for (int32_t column = 4; column < 12; ++column) See(column, row);
  UseTarget(640, 640, FILL);
  DrawTileMap(0, 0, 0, 0, 640, 640);
  DrawFogOfWar(0, 0, 640, 640, 0, 0, 1.0f, FOG_DRAW_VIEW);
  // The cloud of edge cell (4, 8) lies on its corner (128, 256), darker than the seen ground.
  const uint16_t edge = At(128 + 4, 256 + 2);
  EXPECT_NE(edge, FILL);
  EXPECT_LT(edge & 31, FILL & 31);
  // The heart of the block is left as it is.
  EXPECT_EQ(At(256, 256), FILL);
  // Unseen cells stay near black (darkening 1 gives 0 or 1).
  EXPECT_LE(At(20, 20), 1);
}

}  // namespace
