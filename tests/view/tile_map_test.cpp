// The tile map drawn from a writer-made map into a back buffer the test owns.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "map_store_reset.h"
#include "formats/map_writer.h"
#include "platform/display.h"
#include "platform/graphics/render_target.h"
#include "test_paths.h"
#include "view/tile_blit.h"
#include "view/tile_map.h"
#include "world/fog.h"
#include "world/map/map_files.h"
#include "world/map/map_store.h"
#include "world/objects/object_grid.h"
#include "world/map/sector_store.h"
#include "world/map/tile_drawing.h"
#include "world/map/tile_store.h"
#include "world_fixture.h"

namespace fs = std::filesystem;

namespace {

constexpr uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>((r << 10) | (g << 5) | b); }
constexpr uint16_t OCEAN_BACKGROUND = Rgb(0, 0, 20);

// '.' land; '~' ocean no brighter than the threshold of tile sets 0 and 1
// (0x1084); 'o' a brighter ocean; 'm' land with ocean as type B (right
// half); '#' a cliff masked below its diagonal (type A); 'r' a river.
std::vector<MapTileKind> Kinds() {
  return {
      {.key = '.', .terrainA = 6, .colourA = Rgb(10, 18, 6)},
      {.key = '~', .terrainA = 10, .colourA = Rgb(4, 4, 4)},
      {.key = 'o', .terrainA = 10, .colourA = Rgb(20, 16, 12)},
      {.key = 'm', .terrainA = 6, .colourA = Rgb(11, 19, 7), .terrainB = 10, .colourB = Rgb(6, 10, 24),
       .split = TileSplit::HALF},
      {.key = '#', .terrainA = 15, .colourA = Rgb(14, 11, 8), .terrainB = 6, .colourB = Rgb(12, 20, 8),
       .split = TileSplit::DIAGONAL, .maskA = true},
      {.key = 'r', .terrainA = 11, .colourA = Rgb(8, 12, 26)},
  };
}

uint16_t Average(uint16_t a, uint16_t b) {
  return Rgb((((a >> 10) & 31) + ((b >> 10) & 31)) / 2, (((a >> 5) & 31) + ((b >> 5) & 31)) / 2,
             ((a & 31) + (b & 31)) / 2);
}

class TileMapTest : public WorldFixture {
 protected:
  void SetUp() override {
    WorldFixture::SetUp();
    ResetMapStoreTables();
    folder_ = TestScratchPath(std::string("dovrak-tilemap-") +
                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "data" / "maps");
    previous_ = fs::current_path();
    fs::current_path(folder_);
    savedBuffer_ = gBackBuffer;
    savedW_ = gScreenWidth;
    savedH_ = gScreenHeight;
    gFogMode = 0;
    gMapWaterFlag = 0;
    gTileSet = 0;
  }
  void TearDown() override {
    FreeMapBackBuffer();
    FreeMapGrids();
    gFogMode = 0;
    gMapWaterFlag = 0;
    gTileSet = 0;
    ResetMapStoreTables();
    gBackBuffer = savedBuffer_;
    gScreenWidth = savedW_;
    gScreenHeight = savedH_;
    FollowBackBuffer();
    fs::current_path(previous_);
    fs::remove_all(folder_);
  }

  // Map cells of 10 x 10 tiles; rows of keys from the top left, '.' elsewhere.
  void Load(uint32_t w, uint32_t h, const std::vector<std::string>& rows) {
    MapDescription map;
    map.name = "tiles";
    map.width = w;
    map.height = h;
    map.kinds = Kinds();
    map.paint.assign(h * 10, std::string(w * 10, '.'));
    for (size_t y = 0; y < rows.size(); ++y)
      for (size_t x = 0; x < rows[y].size(); ++x) map.paint[y][x] = rows[y][x];
    MapFileSet set;
    std::string error;
    ASSERT_TRUE(BuildMapFiles(map, &set, &error)) << error;
    ASSERT_TRUE(WriteMapFileSet(folder_.string(), set, &error)) << error;
    LoadMapProject(set.projectPath.c_str());
    ASSERT_EQ(gMapWidth, w);
  }
  // The back buffer is the target: the foreground layer is kept for it.
  void UseBackBuffer(int32_t w, int32_t h, uint16_t fill) {
    back_.assign(static_cast<size_t>(w) * h, fill);
    gBackBuffer = back_.data();
    gScreenWidth = w;
    gScreenHeight = h;
    FollowBackBuffer();
  }
  uint16_t At(int32_t x, int32_t y) const { return back_[static_cast<size_t>(y) * gScreenWidth + x]; }
  uint16_t Foreground(int32_t x, int32_t y) const { return gForegroundLayer[static_cast<size_t>(y) * gForegroundPitch + x]; }
  // The tile drawn at tile column tx, row ty of the map.
  const TileRecord& TileAt(int32_t tx, int32_t ty) const {
    const uint16_t* list = GetSectorTiles(gMapCells[(ty / 10) * gMapWidth + tx / 10]);
    return gTiles[list[(ty % 10) * 10 + tx % 10]];
  }
  uint16_t TilePixel(int32_t tx, int32_t ty, int32_t x, int32_t y) const { return TileAt(tx, ty).pixels[y * 32 + x]; }
  bool Masked(int32_t tx, int32_t ty, int32_t x, int32_t y) const {
    const TileRecord& t = TileAt(tx, ty);
    const TileMask& m = gTileMasks[&t - gTiles];
    return (t.terrainWord & TERRAIN_HAS_MASK) && (m.rows[y] & (0x80000000u >> x));
  }

  fs::path folder_, previous_;
  std::vector<uint16_t> back_;
  uint16_t* savedBuffer_ = nullptr;
  int32_t savedW_ = 0, savedH_ = 0;
};

TEST_F(TileMapTest, ATileAtZoomOneAndTwoEqualsItsPixels) {
  Load(1, 1, {".o"});
  UseBackBuffer(320, 320, 0x1111);
  DrawTileMap(0, 0, 0, 0, 320, 320);
  for (int32_t tx = 0; tx < 2; ++tx)
    for (int32_t y = 0; y < 32; ++y)
      for (int32_t x = 0; x < 32; ++x) ASSERT_EQ(At(tx * 32 + x, y), TilePixel(tx, 0, x, y)) << tx << " " << x << "," << y;
  // A view whose origin is inside a tile: the tile's pixel (5, 7) lands at the view's corner.
  UseBackBuffer(320, 320, 0x1111);
  DrawTileMap(5, 7, 10, 20, 200, 200);
  EXPECT_EQ(At(10, 20), TilePixel(0, 0, 5, 7));
  EXPECT_EQ(At(10 + 27, 20), TilePixel(1, 0, 0, 7));
  EXPECT_EQ(gTileMapScrollX, 5);
  EXPECT_EQ(gTileMapScreenY, 20);

  UseBackBuffer(320, 320, 0x1111);
  DrawTileMapScaled(0, 0, 0, 0, 320, 320, 2.0f);
  for (int32_t tx = 0; tx < 2; ++tx)
    for (int32_t y = 0; y < 64; ++y)
      for (int32_t x = 0; x < 64; ++x)
        ASSERT_EQ(At(tx * 64 + x, y), TilePixel(tx, 0, x / 2, y / 2)) << tx << " " << x << "," << y;
}

TEST_F(TileMapTest, TileSizesOnScreen) {
  const struct {
    float zoom;
    int32_t size;
  } rows[] = {{1.0f, 32}, {0.5f, 16}, {0.7f, 23}, {2.0f, 64}, {0.3f, 10}, {0.25f, 8}};
  for (const auto& r : rows) EXPECT_EQ(TileScreenSize(r.zoom), r.size) << r.zoom;

  // At 0.7 the tiles overlap by a pixel rather than leave gaps: no pixel of
  // the drawn area keeps the fill.
  Load(1, 1, {});
  UseBackBuffer(224, 224, 0x1111);
  DrawTileMapScaled(0, 0, 0, 0, 224, 224, 0.7f);
  for (int32_t y = 0; y < 224; ++y)
    for (int32_t x = 0; x < 224; ++x) ASSERT_NE(At(x, y), 0x1111) << x << "," << y;
  // Tile 1 begins where 32 world units land: trunc(32 x 0.7) = 22; its own
  // first column is the tile's darker border.
  EXPECT_EQ(At(22, 5), TilePixel(1, 0, 0, 7));
}

TEST_F(TileMapTest, WaterTilesBlendOverTheOcean) {
  Load(1, 1, {"~om.r"});
  gMapWaterFlag = 1;
  gTileSet = 1;
  UseBackBuffer(320, 64, OCEAN_BACKGROUND);
  DrawTileMap(0, 0, 0, 0, 320, 64);
  // '~': every pixel at or below the threshold leaves the ocean.
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 32; ++x) ASSERT_EQ(At(x, y), OCEAN_BACKGROUND) << x << "," << y;
  // 'o': a brighter water pixel is averaged channel by channel.
  EXPECT_EQ(At(32 + 10, 10), Average(TilePixel(1, 0, 10, 10), OCEAN_BACKGROUND));
  EXPECT_EQ(At(32 + 10, 10), Rgb(10, 8, 16));
  // 'm' (water as type B): the land half copied without bit 15, the water half blended.
  EXPECT_EQ(At(64 + 5, 10), TilePixel(2, 0, 5, 10) & 0x7FFF);
  EXPECT_EQ(At(64 + 20, 10), Average(TilePixel(2, 0, 20, 10) & 0x7FFF, OCEAN_BACKGROUND));
  // 'r': a river blends outside the jungle.
  EXPECT_EQ(At(128 + 10, 10), Average(TilePixel(4, 0, 10, 10), OCEAN_BACKGROUND));
  EXPECT_EQ(gVisibleOceanTile.recorded, 1);
  EXPECT_EQ(gVisibleRiverTile.recorded, 1);
  EXPECT_EQ(gVisibleRiverTile.x, 128);

  // In the jungle rivers are drawn as they are; without the ocean background
  // water is a plain tile.
  gTileSet = 3;
  UseBackBuffer(320, 64, OCEAN_BACKGROUND);
  DrawTileMap(0, 0, 0, 0, 320, 64);
  EXPECT_EQ(At(128 + 10, 10), TilePixel(4, 0, 10, 10));
  gMapWaterFlag = 0;
  UseBackBuffer(320, 64, OCEAN_BACKGROUND);
  DrawTileMap(0, 0, 0, 0, 320, 64);
  EXPECT_EQ(At(5, 5), TilePixel(0, 0, 5, 5));
  EXPECT_EQ(At(64 + 20, 10), TilePixel(2, 0, 20, 10));
  // A view without water records none.
  DrawTileMap(0, 64, 0, 0, 320, 64);
  EXPECT_EQ(gVisibleOceanTile.recorded, 0);
  EXPECT_EQ(gVisibleRiverTile.recorded, 0);
}

TEST_F(TileMapTest, MaskedPixelsGoToTheForegroundRowsClippedAtTheViewEdge) {
  Load(1, 1, {"#.", "..", ".."});
  // The view begins 3 units right and 5 down inside the masked tile, and at
  // screen (4, 6): the tile is cut at the top and at the left.
  UseBackBuffer(96, 96, 0x1111);
  DrawTileMap(3, 5, 4, 6, 60, 60);
  ASSERT_NE(gForegroundLayer, nullptr);
  int32_t masked = 0;
  for (int32_t y = 5; y < 32; ++y)
    for (int32_t x = 3; x < 32; ++x) {
      const int32_t sx = 4 + x - 3, sy = 6 + y - 5;
      if (Masked(0, 0, x, y)) {
        ++masked;
        ASSERT_EQ(Foreground(sx, sy), TilePixel(0, 0, x, y) | 0x8000) << x << "," << y;
        ASSERT_EQ(At(sx, sy), 0x1111) << x << "," << y;
        ASSERT_EQ(gForegroundRowDirty[sy], 1) << sy;
      } else {
        ASSERT_EQ(Foreground(sx, sy), 0) << x << "," << y;
        ASSERT_EQ(At(sx, sy), TilePixel(0, 0, x, y)) << x << "," << y;
      }
    }
  EXPECT_GT(masked, 100);
  // Nothing outside the view rectangle, and no flags on rows without masked pixels.
  for (int32_t x = 0; x < 96; ++x) {
    EXPECT_EQ(At(x, 5), 0x1111);
    EXPECT_EQ(At(x, 66), 0x1111);
  }
  for (int32_t y = 0; y < 96; ++y) {
    EXPECT_EQ(At(3, y), 0x1111);
    EXPECT_EQ(At(64, y), 0x1111);
  }
  EXPECT_EQ(gForegroundRowDirty[5], 0);
  EXPECT_EQ(gForegroundRowDirty[6 + 27], 0);  // the next tile row is plain land

  // Into another target (the mini-map's picture) the layer goes and masked
  // pixels are drawn with the rest.
  std::vector<uint16_t> picture(64 * 64, 0x1111);
  ImageRecord image{picture.data(), 64, 64, 0, 0, 0, 0};
  SetRenderTargetToImage(&image);
  DrawTileMap(0, 0, 0, 0, 64, 64);
  EXPECT_EQ(gForegroundLayer, nullptr);
  for (int32_t i = 0; i < 32 * 32; ++i) ASSERT_EQ(picture[(i / 32) * 64 + i % 32], TilePixel(0, 0, i % 32, i / 32));
  FollowBackBuffer();
}

TEST_F(TileMapTest, TileZeroAndSectorZeroAreSkipped) {
  Load(2, 1, {"o.o"});
  UseBackBuffer(640, 64, 0x1111);
  // Tile 0 in the first cell's list at (1, 0), an index past the table at
  // (2, 0), and the second map cell on sector 0.
  uint16_t* list = const_cast<uint16_t*>(GetSectorTiles(gMapCells[0]));
  ASSERT_NE(list, nullptr);
  list[1] = 0;
  list[2] = static_cast<uint16_t>(gTileCount);
  gMapCells[1] = 0;
  DrawTileMap(0, 0, 0, 0, 640, 64);
  EXPECT_EQ(At(5, 5), TilePixel(0, 0, 5, 5));
  for (int32_t x = 32; x < 96; ++x) ASSERT_EQ(At(x, 5), 0x1111) << x;
  EXPECT_EQ(At(96 + 5, 5), TilePixel(3, 0, 5, 5));
  for (int32_t x = 320; x < 640; ++x) ASSERT_EQ(At(x, 5), 0x1111) << x;
  // A sector past the table is skipped the same way.
  gMapCells[1] = SECTOR_CAPACITY + 5;
  DrawTileMap(0, 0, 0, 0, 640, 64);
  for (int32_t x = 320; x < 640; ++x) ASSERT_EQ(At(x, 5), 0x1111) << x;
}

TEST_F(TileMapTest, ZoomsOutsideTheTableAreClampedAndZeroDrawsNothing) {
  Load(1, 1, {});
  UseBackBuffer(300, 300, 0x1111);
  // Zoom 8 would make tiles of 256 pixels, past the 32 x zoom-4 table.
  DrawTileMapScaled(0, 0, 0, 0, 300, 300, 8.0f);
  EXPECT_EQ(gTileMapView.zoom, TILE_SCALE_MAX_ZOOM);
  EXPECT_EQ(At(127, 127), TilePixel(0, 0, 31, 31));
  EXPECT_EQ(At(128, 0), TilePixel(1, 0, 0, 0));
  for (const float zoom : {0.0f, -1.0f, std::nanf("")}) {
    UseBackBuffer(64, 64, 0x1111);
    DrawTileMapScaled(0, 0, 0, 0, 64, 64, zoom);
    EXPECT_EQ(At(10, 10), 0x1111) << zoom;
  }
}

TEST_F(TileMapTest, UnseenTilesAreLeftForTheFog) {
  Load(1, 1, {});
  gFogMode = FOG_ON | FOG_DISPLAY;
  InitMapGrids();
  // Reaches 92 units; the columns end before 92 >> 5 = 2: tiles 0 and 1.
  RevealFogCircle(0, 0, FOG_SEEN, 40);
  UseBackBuffer(320, 64, 0x1111);
  DrawTileMap(0, 0, 0, 0, 320, 64);
  EXPECT_EQ(At(32 + 5, 5), TilePixel(1, 0, 5, 5));
  EXPECT_EQ(At(64 + 5, 5), 0x1111);
  // With the display off every tile is drawn.
  gFogMode = FOG_ON;
  DrawTileMap(0, 0, 0, 0, 320, 64);
  EXPECT_EQ(At(64 + 5, 5), TilePixel(2, 0, 5, 5));
}

}  // namespace

namespace {

// Rows of a map three cells across: a river down tile column 12, masked
// cliffs and half-water tiles about it.
std::vector<std::string> MixedRows() {
  std::vector<std::string> rows;
  for (int32_t y = 0; y < 30; ++y) {
    std::string row(30, '.');
    row[12] = 'r';
    row[(y * 7) % 30] = '#';
    row[(y * 11 + 3) % 30] = 'm';
    rows.push_back(row);
  }
  return rows;
}

}  // namespace

// The view shaken by an explosion draws from origins at any world unit, not
// only tile corners: wherever the origin falls inside the map, every pixel of
// the view is a tile's (in the picture, or in the foreground layer for
// masked pixels), at the zooms the camera takes.
TEST_F(TileMapTest, AnyOriginInsideTheMapCoversTheWholeView) {
  Load(3, 3, MixedRows());
  constexpr uint16_t FILL = 0x7C1F;
  const struct {
    int32_t x0, y0;
    float zoom;
  } cases[] = {{64, 256, 1.0f}, {56, 248, 1.0f}, {67, 259, 1.0f}, {1, 1, 1.0f},  {31, 33, 1.0f},
               {377, 391, 1.0f}, {5, 7, 0.75f}, {61, 203, 0.75f}, {9, 13, 1.5f}, {300, 301, 1.5f}};
  constexpr int32_t SX = 3, SY = 18, W = 400, H = 300;
  for (const auto& c : cases) {
    UseBackBuffer(420, 330, FILL);
    DrawTileMapScaled(c.x0, c.y0, SX, SY, W, H, c.zoom);
    ASSERT_NE(gForegroundLayer, nullptr);
    int32_t holes = 0, firstX = -1, firstY = -1;
    for (int32_t y = SY; y < SY + H; ++y)
      for (int32_t x = SX; x < SX + W; ++x) {
        if (At(x, y) != FILL || Foreground(x, y) != 0) continue;
        if (holes++ == 0) firstX = x, firstY = y;
      }
    EXPECT_EQ(holes, 0) << "origin " << c.x0 << "," << c.y0 << " zoom " << c.zoom << ": first hole at " << firstX
                        << "," << firstY;
    // Nothing is drawn outside the view.
    EXPECT_EQ(At(SX - 1, SY + 5), FILL);
    EXPECT_EQ(At(SX + W, SY + 5), FILL);
    EXPECT_EQ(At(SX + 5, SY + H), FILL);
    FreeMapBackBuffer();
  }
}
