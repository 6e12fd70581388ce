/*
 * Checks how a hit swaps damageable tiles for their damaged versions, how animated tiles step and
 * how a colour shift is applied to the map's art. The fixture's tests paint a one-cell map from
 * rows of characters, run the code and read back the sector's tile list, the pass grid or the
 * pixels. The chain id of a hit stays in gDamageChainId after the call, so the order of hits
 * within a test matters.
 */
#include <gtest/gtest.h>

#include "os/os_clock.h"
#include "platform/device3d.h"
#include "render/model_slots.h"
#include "world/map/damaged_tiles.h"
#include "world/map/map_store.h"
#include "world/map/map_tint.h"
#include "world/map/overlay_store.h"
#include "world/paths/pass_grid.h"
#include "world/paths/path_search.h"
#include "world/map/sector_store.h"
#include "world/world_switches.h"
#include "world/map/tile_store.h"
#include "terrain_test_support.h"

namespace {

class DamagedTilesTest : public TerrainTest {
 protected:
  // Reads only the sector of map cell 0, so tx and ty must stay within 0..9; tile (4, 4) is entry
  // 44.
  uint16_t EntryAt(int32_t tx, int32_t ty) { return gSectors[gMapCells[0]].tiles[ty * 10 + tx]; }
  void AddWaypointAt(int32_t cx, int32_t cy) {
    gPathWaypoints[gPathWaypointCount++] = WaypointRecord{cx, cy, WAYPOINT_LAND, 0, {}};
  }
};

std::vector<std::string> ChainOfThree() {
  std::vector<std::string> rows(10, "..........");
  rows[4] = "...DDD....";
  rows[8] = "........D.";
  return rows;
}

TEST_F(DamagedTilesTest, AHitReplacesTheWholeChainAndRecomputesThePassGrid) {
  LoadPaint(1, 1, ChainOfThree());
  CreatePassGrid();
  gPathWaypointCount = 0;
  AddWaypointAt(3, 4);
  AddWaypointAt(4, 4);
  AddWaypointAt(5, 4);
  AddWaypointAt(8, 8);
  ASSERT_EQ(PassCellAt(4, 4), 0xFF);
  // Point (133, 135) lies in tile (4, 4), the middle of the three, so the change has to spread
  // both ways to reach tiles 3 and 5.
  ReplaceDamagedTilesAt(4 * 32 + 5, 4 * 32 + 7);
  for (int32_t tx = 3; tx <= 5; ++tx) {
    SCOPED_TRACE(tx);
    EXPECT_EQ(EntryAt(tx, 4), TileOf('d'));
    EXPECT_EQ(PassCellAt(tx, 4), 0);
    // The waypoints were added from index 0 in the order of their tiles, so tile column 3 is
    // waypoint 0 and the lone tile's is waypoint 3.
    EXPECT_EQ(gPathWaypoints[tx - 3].waypointClass, WAYPOINT_DISABLED);
  }
  EXPECT_EQ(EntryAt(8, 8), TileOf('D')) << "not adjacent to the chain";
  EXPECT_EQ(gPathWaypoints[3].waypointClass, WAYPOINT_LAND);
  EXPECT_EQ(gTiles[TileOf('d')].chainId, 0) << "the damaged version leaves the chain";
  EXPECT_EQ(gMapRedrawPending, 1);
}

TEST_F(DamagedTilesTest, TheLastChainStaysInForceForTheNextHit) {
  LoadPaint(1, 1, ChainOfThree());
  ReplaceDamagedTilesAt(4 * 32 + 5, 4 * 32 + 7);
  ASSERT_EQ(gDamageChainId, 7);
  // Point (240, 272) is in tile (7, 8), which has no chain of its own; the id 7 kept from the
  // first hit is what makes the neighbour match.
  ReplaceDamagedTilesAt(7 * 32 + 16, 8 * 32 + 16);  // plain land beside the lone tile
  EXPECT_EQ(EntryAt(8, 8), TileOf('d'));
}

TEST_F(DamagedTilesTest, AChainThatLoopsOnItselfEnds) {
  std::vector<std::string> rows(10, "..........");
  rows[2] = "..AA......";
  LoadPaint(1, 1, rows);
  CreatePassGrid();
  // With a loop in the chain, the main check is that this call returns at all.
  ReplaceDamagedTilesAt(2 * 32 + 16, 2 * 32 + 16);
  EXPECT_EQ(gDamageChainId, 40000);
}

TEST_F(DamagedTilesTest, AnimatedTilesStepEveryHundredMilliseconds) {
  std::vector<std::string> rows(10, "..........");
  rows[0] = "wv........";
  LoadPaint(1, 1, rows);
  // The first call steps at once, without a wait; w and v are each other's next frame, so the
  // second step brings w back.
  AnimateSectorTiles();
  EXPECT_EQ(EntryAt(0, 0), TileOf('v'));
  EXPECT_EQ(EntryAt(1, 0), TileOf('w'));
  EXPECT_EQ(EntryAt(2, 0), TileOf('.'));
  OsSleep(TILE_ANIMATION_MS + 5);
  AnimateSectorTiles();
  EXPECT_EQ(EntryAt(0, 0), TileOf('w'));
}

TEST(MapTint, PixelsMoveAndClampKeepingBitFifteen) {
  // Five bits per channel: 10 - 8 = 2, 10 - 6 = 4 and 10 - 1 = 9 in the first row, while 3 - 8 in
  // the second stops at 0.
  const uint16_t cases[][5] = {
      {0x8000 | (10 << 10) | (10 << 5) | 10, 0x8000 | (2 << 10) | (4 << 5) | 9},
      {(3 << 10) | (1 << 5) | 0, 0},
      {(31 << 10) | (31 << 5) | 31, (23 << 10) | (25 << 5) | 30},
  };
  for (const auto& c : cases) EXPECT_EQ(TintPixel(c[0], -8, -6, -1), c[1]);
  // The upper end clamps as well: 30 + 5 stops at 31 and does not carry into bit 15.
  EXPECT_EQ(TintPixel((30 << 10) | (1 << 5) | 2, 5, 5, 5), (31 << 10) | (6 << 5) | 7);
}

TEST_F(DamagedTilesTest, TintCoversTilesPicturesAndModelTextures) {
  LoadPaint(1, 1, {});
  uint16_t tileBefore = gTiles[TileOf('.')].pixels[40];
  int32_t r = AddStructureResource("Depot", RESOURCE_BUILDING, 4, 4, true);
  ImageRecord& image = gResources[r].image;
  image.keyColour = (1 << 10) | (1 << 5) | 1;
  image.pixels[5] = (2 << 10) | (2 << 5) | 2;  // tints onto the key colour
  ModelSlot& slot = gModelSlots[0];
  uint16_t texture[4] = {0x7C1F, (1 << 10) | 1, 0x0421, 0x0000};
  slot.inUse = 1;
  slot.textures[0] = ImageRecord{texture, 2, 2, 0x7C1F, 0, 0, 0};
  gArtChanged = 0;
  TintMapArt(-1, -1, -1);
  EXPECT_EQ(gTiles[TileOf('.')].pixels[40], TintPixel(tileBefore, -1, -1, -1));
  EXPECT_EQ(image.pixels[0], 0) << "cut corners keep the key colour 0";
  EXPECT_EQ(image.pixels[5], image.keyColour + 1);
  EXPECT_EQ(texture[0], 0x7C1F) << "the texture's key colour stays";
  EXPECT_EQ(texture[1], 1) << "black becomes 1";
  EXPECT_EQ(texture[2], 0x0000 + 1);
  EXPECT_EQ(texture[3], 1) << "black stays visible";
  EXPECT_EQ(gArtChanged, 1);
  // The slot points at the local texture array, so it must be emptied before the array goes out of
  // scope.
  slot = ModelSlot{};
}

}  // namespace
