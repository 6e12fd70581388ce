// The store's own operations: map size, the resets and the sector table.
#include <vector>

#include "map_test_support.h"
#include "platform/memory.h"
#include "world/map/map_files.h"
#include "world/map/map_store.h"
#include "world/orders/order_lists.h"
#include "world/map/sector_store.h"
#include "world/map/tile_store.h"

namespace {

class MapStore : public MapTest {};

TEST_F(MapStore, SetMapSize) {
  struct {
    uint32_t w, h, wantW, wantH;
  } cases[] = {{3, 2, 3, 2}, {0, 5, 1, 5}, {4, 0, 4, 1}, {0, 0, 0, 0}};
  for (auto& c : cases) {
    SetMapSize(c.w, c.h);
    EXPECT_EQ(gMapWidth, c.wantW);
    EXPECT_EQ(gMapHeight, c.wantH);
    EXPECT_EQ(gMapCells == nullptr, c.wantW == 0);
    if (gMapCells) {
      EXPECT_EQ(gMapCells[c.wantW * c.wantH - 1], 0u);
      EXPECT_EQ(gHeightGrid[c.wantW * c.wantH * 100 - 1], 0);
    }
  }
}

TEST_F(MapStore, SectorTable) {
  ResetSectorTable(1);
  ASSERT_EQ(gSectorCount, 1);
  EXPECT_EQ(gSectors[0].tiles, gSectorTilePool);
  uint16_t list[SECTOR_TILE_COUNT] = {};
  EXPECT_EQ(AddSector(list), 0);  // the same 100 indices: the existing sector
  list[99] = 4;
  EXPECT_EQ(AddSectorWithoutList(), 1);
  EXPECT_EQ(AddSector(list), 1);  // takes the first sector without a list
  EXPECT_EQ(gSectors[1].tiles, gSectorTilePool + 100);
  EXPECT_EQ(gSectors[1].tiles[99], 4);
  EXPECT_EQ(AddSector(nullptr), 2);  // zeroed, never shared
  EXPECT_EQ(AddSector(nullptr), 3);
  ResetSectorTable(0);
  EXPECT_EQ(gSectorCount, 0);
}

TEST_F(MapStore, ResetTileTablesKeepsOneZeroTile) {
  ResetTileTables(1);
  ASSERT_EQ(gTileCount, 1);
  for (int p = 0; p < TILE_PIXELS; ++p) ASSERT_EQ(gTiles[0].pixels[p], 0);
  ResetTileTables(0);
  EXPECT_EQ(gTileCount, 0);
  EXPECT_EQ(gTiles, nullptr);
  EXPECT_EQ(gTileCapacity, TILE_CAPACITY);
}

// The full-size tables are handed from load to load: a second load finds
// them exactly as fresh zeroed tables would be (also the masks a mask file
// wrote past the tiles), and a memory sweep between loads leaves them alone.
TEST_F(MapStore, FullTileTablesComeBackZeroedFromLoadToLoadAndOutliveMemorySweeps) {
  constexpr uint32_t kSweptTag = 77;
  const uint32_t savedTag = GetAllocTag();
  SetAllocTag(kSweptTag);
  AllocateTileTables();
  SetAllocTag(savedTag);
  std::vector<uint16_t> pixels(TILE_PIXELS);
  for (int32_t t = 0; t < 40; ++t) {
    for (int32_t p = 0; p < TILE_PIXELS; ++p) pixels[p] = static_cast<uint16_t>(t * 7 + p + 1);
    ASSERT_GE(AddTile(pixels.data()), 0);
  }
  gTiles[3].terrainWord = 0x1234;
  gTileChecksums[5] = 99;
  for (int32_t t = 0; t < 300; ++t) gTileMasks[t].rows[7] = 0xF0F0F0F0u;
  NoteTileMasksWritten(300);
  uint16_t* pool = gTilePixels;
  FreeMemoryWithTag(kSweptTag);  // a sweep of the tag the tables were made under
  EXPECT_EQ(pool[5], 6) << "the tables are not the sweep's";
  FreeTileTables();
  EXPECT_EQ(gTiles, nullptr);
  AllocateTileTables();
  ASSERT_EQ(gTileCapacity, TILE_CAPACITY);
  auto allZero = [](const void* p, size_t n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    for (size_t i = 0; i < n; ++i)
      if (b[i] != 0) return false;
    return true;
  };
  EXPECT_TRUE(allZero(gTiles, TILE_CAPACITY * sizeof(TileRecord)));
  EXPECT_TRUE(allZero(gTilePixels, size_t{TILE_CAPACITY} * TILE_PIXEL_BYTES));
  EXPECT_TRUE(allZero(gTileChecksums, TILE_CAPACITY * 4u));
  EXPECT_TRUE(allZero(gTileMasks, TILE_CAPACITY * sizeof(TileMask)));
  ResetTileTables(0);
}

TEST_F(MapStore, ProjectLinesUpTo511Characters) {
  MapFileSet set = Build(FixtureMap());
  std::string name = "\"Far\"";
  std::string longLine = "BUILDING_NAME 11" + std::string(511 - 16 - name.size(), ' ') + name;
  ASSERT_EQ(longLine.size(), 511u);
  std::string tooLong = "BUILDING_NAME 12" + std::string(600, ' ') + "\"Lost\"";
  set.projectLines.insert(set.projectLines.begin(), {longLine, tooLong});
  Write(set);
  LoadMapProject(set.projectPath.c_str());
  EXPECT_STREQ(gBuildingNames[11], "Far");
  EXPECT_STREQ(gBuildingNames[12], "Building 12");  // the quotes fell past the line
}

// A fresh process starts with every step word 0 (active, empty lists), and a
// mission leaves its lists behind: loading the map frees them all.
TEST_F(MapStore, LoadingAMapFreesEveryOrderList) {
  for (int32_t l = 0; l < ORDER_LIST_ROOM; ++l) gOrderListStep[l] = l % 3;
  gOrderLists[5].steps[2][7].unitId = 99;
  gOrderListWait[9] = 40;
  ASSERT_EQ(FindFreeOrderList(), ORDER_LISTS);
  MapFileSet set = Build(FixtureMap());
  Write(set);
  LoadMapProject(set.projectPath.c_str());
  EXPECT_EQ(FindFreeOrderList(), 0);
  for (int32_t l = 0; l < ORDER_LIST_ROOM; ++l) ASSERT_EQ(gOrderListStep[l], 0x7F7F7F7F) << l;
  EXPECT_EQ(gOrderLists[5].steps[2][7].unitId, 0u);
  EXPECT_EQ(gOrderListWait[9], 0);
  StepOrderLists();
  EXPECT_EQ(gOrderListStep[0], ORDER_STEP_FINISHED) << "the first stepping turns the fill into free";
}

}  // namespace
