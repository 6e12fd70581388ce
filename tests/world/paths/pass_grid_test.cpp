/*
 * Checks the pass grid, which keeps one byte for each 32-unit cell, with a bit for each direction
 * a walk may leave it by. The tests load small maps, build the grid with CreatePassGrid and read
 * it by cell, by world point or along a line. DirectionFromDelta's numbers are the bit positions,
 * so its test is the key to the hexadecimal values. Structures or tiles changed after the build
 * are followed by RefreshPassGrid or UpdatePassGridRect before the cells are read again.
 */
#include <gtest/gtest.h>

#include "world/map/map_store.h"
#include "world/paths/pass_grid.h"
#include "world/map/sector_store.h"
#include "world/map/terrain_types.h"
#include "world/map/terrain_test_support.h"

namespace {

std::vector<std::string> Shores() {
  return {
      "~~~~~~~~~~",  //
      "~~~~~~~~~~",  //
      "~~~=~~~~~~",  // a road tile in the water
      "~~~~~~~~~~",  //
      "..........",  //
      "..p.#...m.",  // PASSABLE, cliff, mixed land and water
      "..........",  //
      "...r......",  // river
      "..........",  //
      "..........",
  };
}

// Bit d of bits is set when direction d is open: 0 is +x, 2 is -y, 4 is -x, 6 is +y, with the
// diagonals at the odd numbers. So 0x1F has bits 5, 6 and 7 closed, the three directions with +y.
struct CellCase {
  const char* name;
  int32_t cx, cy;
  uint8_t bits;
};

class PassGridTest : public TerrainTest {};

// 0x71 at (1, 4) lacks bits 1 to 3 toward the water and bit 7 toward the PASSABLE cell (2, 5).
// 0xEE at (3, 5) lacks bit 4 toward that same cell and bit 0 toward the cliff at (4, 5).
TEST_F(PassGridTest, OpenDirectionsOfEachGround) {
  LoadPaint(1, 1, Shores());
  CreatePassGrid();
  ASSERT_EQ(gPassGridWidth, 10);
  const CellCase cases[] = {
      {"road over water", 3, 2, 0xFF},
      {"open water", 1, 1, 0xFF},
      {"water above the shore closes +y", 1, 3, 0x1F},
      {"land below the water, PASSABLE down-right", 1, 4, 0x71},
      {"land between PASSABLE and cliff", 3, 5, 0xEE},
      {"land and water in one tile", 8, 5, 0x00},
      {"river", 3, 7, 0x00},
      {"open land", 6, 8, 0xFF},
      {"cliff", 4, 5, 0x00},
  };
  for (const CellCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PassCellAt(c.cx, c.cy), c.bits);
  }
  // The arguments are world units, not cells: 5 units into cell (3, 7) still reads the river. 320
  // is 10 * 32, the first x past the ten columns, and is blocked just like -1.
  EXPECT_EQ(IsPassCellBlocked(3 * 32 + 5, 7 * 32 + 5), 1);
  EXPECT_EQ(IsPassCellBlocked(6 * 32, 8 * 32), 0);
  EXPECT_EQ(IsPassCellBlocked(-1, 0), 1);
  EXPECT_EQ(IsPassCellBlocked(320, 0), 1);
}

TEST_F(PassGridTest, StructuresOverrideTheGround) {
  LoadPaint(1, 1, Shores());
  CreatePassGrid();
  int32_t depot = AddStructureResource("Depot", RESOURCE_BUILDING, 20, 20);
  int32_t bridge = AddStructureResource("Bridge", RESOURCE_BRIDGE, 32, 32);
  Place(depot, 6 * 32 + 16, 8 * 32 + 16);
  Place(bridge, 3 * 32 + 16, 7 * 32 + 16);
  RefreshPassGrid();
  EXPECT_EQ(PassCellAt(6, 8), 0) << "under the building";
  EXPECT_EQ(PassCellAt(7, 8) & (1 << 4), 0) << "toward the building";
  EXPECT_EQ(PassCellAt(3, 7), 0xFF) << "a bridge reads as road";
  EXPECT_EQ(GetPassTerrainTypeAt(3 * 32 + 16, 7 * 32 + 16), TERRAIN_PAVEMENT);
  int32_t a, b;
  GetPassClassesAt(6 * 32 + 16, 8 * 32 + 16, &a, &b);
  EXPECT_EQ(a, PASS_BLOCKED);
  EXPECT_EQ(b, PASS_BLOCKED);
  // A point off the map reads as PASS_EITHER here, although IsPassCellBlocked reports such a point
  // as blocked.
  GetPassClassesAt(-5, 0, &a, &b);
  EXPECT_EQ(a, PASS_EITHER);
  EXPECT_EQ(b, PASS_EITHER);
}

TEST_F(PassGridTest, RectangleUpdateRecomputesOnlyItsCells) {
  LoadPaint(1, 1, {});
  CreatePassGrid();
  ASSERT_EQ(PassCellAt(2, 0), PassCellAt(1, 0));
  uint8_t before20 = PassCellAt(2, 0), before02 = PassCellAt(0, 2), before22 = PassCellAt(2, 2);
  uint16_t* tiles = gSectors[gMapCells[0]].tiles;
  for (int32_t y = 0; y < 3; ++y)
    for (int32_t x = 0; x < 3; ++x) tiles[y * 10 + x] = TileOf('X');
  // The end is exclusive: 64 / 32 = 2, so cells 0 and 1 are recomputed. Cells (2, 0), (0, 2) and
  // (2, 2) were repainted as well, so their old bytes show that the update left them alone.
  UpdatePassGridRect(0, 0, 64, 64);
  EXPECT_EQ(PassCellAt(0, 0), 0);
  EXPECT_EQ(PassCellAt(1, 0), 0);
  EXPECT_EQ(PassCellAt(0, 1), 0);
  EXPECT_EQ(PassCellAt(1, 1), 0);
  EXPECT_EQ(PassCellAt(2, 0), before20) << "the end column is not included";
  EXPECT_EQ(PassCellAt(0, 2), before02);
  EXPECT_EQ(PassCellAt(2, 2), before22);
}

struct WalkCase {
  const char* name;
  int32_t x0, y0, x1, y1;
  int32_t closedX, closedY;
  uint8_t closedBits;
  int32_t result;
  int32_t lastX, lastY;
};

// A step in direction d needs bits d - 1, d and d + 1, wrapping at 8. The walk from (5, 5) to (9,
// 7) passes (6, 6), (7, 7) and (8, 7). At (7, 7) d is 0, so closing 0x02 refuses it there; the
// result 3 is that cell's place on the walk, counted from 1 at the start.
TEST_F(PassGridTest, WalksNeedTheDirectionAndBothNeighbours) {
  LoadPaint(2, 2, {});
  CreatePassGrid();
  const WalkCase cases[] = {
      {"diagonal then straight", 5, 5, 9, 7, -1, -1, 0, 0, 0, 0},
      {"refused at the third cell", 5, 5, 9, 7, 7, 7, 0x02, 3, 7, 7},
      {"refused at once without d - 1", 5, 5, 9, 7, 5, 5, 0x40, 1, 5, 5},
      {"d + 1 missing on the straight leg", 5, 5, 9, 7, 8, 7, 0x02, 4, 8, 7},
      {"start is goal", 4, 4, 4, 4, 4, 4, 0xFF, 0, 0, 0},
      {"ends clamped into the grid", 0, 0, 19, 0, -1, -1, 0, 0, 0, 0},
  };
  for (const WalkCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Building the grid again restores the bits that the previous case closed.
    CreatePassGrid();
    if (c.closedX >= 0) gPassGrid[c.closedY * gPassGridWidth + c.closedX] &= static_cast<uint8_t>(~c.closedBits);
    gLastWalkCellX = gLastWalkCellY = 0;
    EXPECT_EQ(WalkPassGridLine(c.x0, c.y0, c.x1, c.y1), c.result);
    EXPECT_EQ(gLastWalkCellX, c.lastX);
    EXPECT_EQ(gLastWalkCellY, c.lastY);
  }
}

TEST(PassDirections, BySignsAlone) {
  const int32_t cases[][3] = {{0, 0, 0},  {5, 0, 0},  {3, -9, 1}, {0, -1, 2}, {-2, -2, 3},
                              {-7, 0, 4}, {-1, 8, 5}, {0, 3, 6},  {4, 1, 7}};
  for (const auto& c : cases) EXPECT_EQ(DirectionFromDelta(c[0], c[1]), c[2]) << c[0] << "," << c[1];
}

TEST(PassDirections, WithoutAGridEverythingIsClear) {
  EXPECT_EQ(WalkPassGridLine(1, 1, 5, 5), 0);
  EXPECT_EQ(IsPassCellBlocked(10, 10), 0);
}

// Water, shore, river, roads, cliffs and PASSABLE ground in one pattern.
char MixedGround(int32_t x, int32_t y) {
  int32_t dx = x - 14, dy = y - 12;
  if (dx * dx + dy * dy < 30) return '~';
  if (dx * dx + dy * dy < 40) return 'b';
  if (x == 3) return 'r';
  if (y == 22 || x == 25) return '=';
  // The tests above take precedence, so a cliff appears only on ground not yet claimed. (2, 3)
  // gives 14 + 9 = 23 and is a cliff.
  if ((x * 7 + y * 3) % 23 == 0) return '#';
  if ((x * 5 + y * 11) % 31 == 0) return 'p';
  return '.';
}

// FNV-1a over the pass grid's cells.
uint64_t PassGridDigest() {
  // Each byte is mixed into the running value, so the digest depends on the order of the cells as
  // well as on their contents.
  uint64_t h = 1469598103934665603ull;
  for (int32_t i = 0; i < gPassGridWidth * gPassGridHeight; ++i) h = (h ^ gPassGrid[i]) * 1099511628211ull;
  return h;
}

// The whole grid over structures of every kind, some at the map's edges where
// the object-grid walk starts outside the map; pinned as digests recorded on
// the grid's first build, so any faster build must give the same cells.
TEST_F(PassGridTest, WholeGridOverStructuresIsPinned) {
  LoadFilled(3, 3, MixedGround);
  int32_t depot = AddStructureResource("Depot", RESOURCE_BUILDING, 48, 48, true);
  int32_t bridge = AddStructureResource("Bridge", RESOURCE_BRIDGE, 64, 32);
  int32_t wall = AddStructureResource("Wall", RESOURCE_LANDBARRIER, 96, 16);
  int32_t base = AddStructureResource("Base", RESOURCE_LANDBASE, 40, 70, true);
  // Six depots to a row, each row shifted by 23 units so that they meet the 32-unit cells at
  // varying offsets. b = 7 lands at (200, 203).
  for (int32_t b = 0; b < 30; ++b)
    Place(depot, static_cast<float>(20 + (b % 6) * 157 + (b / 6) * 23), static_cast<float>(10 + (b / 6) * 193));
  Place(bridge, 14 * 32 + 16, 12 * 32 + 16);
  Place(bridge, 12 * 32, 9 * 32 + 8);
  Place(bridge, 3 * 32 + 16, 20 * 32 + 16);
  Place(wall, 500, 700);
  Place(wall, 959, 100);
  Place(base, 0, 0);
  Place(base, 950, 950);
  Place(base, 161, 161);
  CreatePassGrid();
  ASSERT_EQ(gPassGridWidth, 30);
  int32_t closed = 0;
  for (int32_t i = 0; i < gPassGridWidth * gPassGridHeight; ++i) closed += gPassGrid[i] == 0;
  EXPECT_EQ(closed, 129) << "closed cells";
  EXPECT_EQ(PassGridDigest(), 0xd12e83dd587aa5bfull) << std::hex << PassGridDigest();
  // The same cells again from a refresh and from a rectangle update.
  RefreshPassGrid();
  EXPECT_EQ(PassGridDigest(), 0xd12e83dd587aa5bfull) << std::hex << PassGridDigest();
  UpdatePassGridRect(0, 0, 959, 959);
  EXPECT_EQ(PassGridDigest(), 0xd12e83dd587aa5bfull) << std::hex << PassGridDigest();
}

}  // namespace
