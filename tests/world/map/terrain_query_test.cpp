/*
 * Checks what the terrain queries answer for points, tiles, lines and heights on a painted map of
 * 640 by 320 units with structures and units standing on it. A point query returns the type and
 * also reports through two globals: gTerrainHit says whether an object answered,
 * gLastTerrainObject which one. Other globals steer it, such as the excluded object and the two
 * modes; a TerrainModeScope puts these back at the end of its block. The last test holds the
 * batched query to the answers of the plain one.
 */
#include <gtest/gtest.h>

#include "world/behaviour_table.h"
#include "world/paths/line_tests.h"
#include "world/map/map_store.h"
#include "world/objects/object_create.h"
#include "world/objects/object_grid.h"
#include "world/map/terrain_query.h"
#include "terrain_test_support.h"
#include "world/map/tile_store.h"

namespace {

// Two map cells: land with a river down tile column 3, then ocean.
std::vector<std::string> RiverAndOcean() {
  // Twenty tiles of 32 units make x 0 to 639, ten rows make y 0 to 319. The river fills x 96 to
  // 127, the ocean starts at 320, and the 'm' tile at column 6, row 5 holds both dirt and ocean.
  std::vector<std::string> rows(10, std::string(10, '.') + std::string(10, '~'));
  for (std::string& row : rows) row[3] = 'r';
  rows[5][6] = 'm';
  return rows;
}

// The four structures each bring out another rule: the river bridge turns water into pavement, the
// land bridge changes nothing, the sea depot blocks, and the land depot reports a hit but keeps
// the ground's type.
class TerrainQueryTest : public TerrainTest {
 protected:
  void SetUp() override {
    TerrainTest::SetUp();
    LoadPaint(2, 1, RiverAndOcean());
    bridgeType_ = AddStructureResource("Bridge", RESOURCE_BRIDGE, 32, 32);
    buildingType_ = AddStructureResource("Depot", RESOURCE_BUILDING, 20, 20);
    unitType_ = AddResource("Tank", "LAND");
    bridge_ = Place(bridgeType_, 112, 48);        // over the river: x 96..127, y 32..63
    landBridge_ = Place(bridgeType_, 40, 250);    // over land: ignored
    seaDepot_ = Place(buildingType_, 400, 100);   // on the ocean
    landDepot_ = Place(buildingType_, 200, 250);  // on land
  }
  int32_t bridgeType_ = 0, buildingType_ = 0, unitType_ = 0;
  int32_t bridge_ = 0, landBridge_ = 0, seaDepot_ = 0, landDepot_ = 0;
};

struct QueryCase {
  const char* name;
  int32_t x, y;
  int32_t offMap, structureMode, tileSet;
  int32_t expected;
  bool hit;
};

TEST_F(TerrainQueryTest, TypeAtPointsWithStructuresAndModes) {
  const QueryCase cases[] = {
      {"plain land", 20, 20, 0, 0, 0, TERRAIN_HARD_DIRT, false},
      {"river", 110, 200, 0, 0, 0, TERRAIN_RIVER, false},
      {"bridge over river", 110, 40, 0, 0, 0, TERRAIN_PAVEMENT, true},
      {"bridge over land counts for nothing", 40, 250, 0, 0, 0, TERRAIN_HARD_DIRT, false},
      {"building on ocean", 400, 100, 0, 0, 0, TERRAIN_NOPASS, true},
      {"building on land", 200, 250, 0, 0, 0, TERRAIN_HARD_DIRT, true},
      {"building on snow tileset", 200, 250, 0, 0, 2, TERRAIN_HARD_SNOW, true},
      {"tiles only", 110, 40, 0, STRUCTURE_MODE_TILES_ONLY, 0, TERRAIN_RIVER, false},
      {"off map", -5, 10, 0, 0, 0, TERRAIN_PASSABLE, false},
      {"off map as NOPASS", 640, 10, 1, 0, 0, TERRAIN_NOPASS, false},
      {"beyond the bottom", 10, 320, 0, 0, 0, TERRAIN_PASSABLE, false},
  };
  for (const QueryCase& c : cases) {
    SCOPED_TRACE(c.name);
    TerrainModeScope scope;
    gTerrainOffMapMode = c.offMap;
    gTerrainStructureMode = c.structureMode;
    gTileSet = c.tileSet;
    EXPECT_EQ(GetTerrainTypeAt(c.x, c.y), c.expected);
    EXPECT_EQ(gTerrainHit != 0, c.hit);
  }
  EXPECT_EQ(gTerrainOffMapMode, 0);
  EXPECT_EQ(gTerrainStructureMode, 0);
}

TEST_F(TerrainQueryTest, HitNamesTheObjectAndExclusionIgnoresIt) {
  EXPECT_EQ(GetTerrainTypeAt(400, 100), TERRAIN_NOPASS);
  EXPECT_EQ(gLastTerrainObject, seaDepot_);
  {
    TerrainModeScope scope;
    gTerrainExcludedObject = seaDepot_;
    EXPECT_EQ(GetTerrainTypeAt(400, 100), TERRAIN_OCEAN);
  }
  EXPECT_EQ(gTerrainExcludedObject, 0);
  gPlacements[seaDepot_].side = SIDE_NEUTRAL;
  EXPECT_EQ(GetTerrainTypeAt(400, 100), TERRAIN_OCEAN) << "neutral objects have no footprint";
}

TEST_F(TerrainQueryTest, BuildSiteModeUsesTheBuildTypeOfASiteUnderConstruction) {
  // In build-site mode the site borrows the footprint of buildType, the depot. Both queries answer
  // hard dirt, so the hit flag and the object are what tell the modes apart.
  int32_t site = Place(unitType_, 250, 150);  // no picture of its own
  gObjects[site].behaviourHandler = HANDLER_BUILD_BUILDING;
  gObjects[site].buildType = buildingType_;
  gPlacements[site].state = STATE_UNDER_CONSTRUCTION;
  EXPECT_EQ(GetTerrainTypeAt(250, 150), TERRAIN_HARD_DIRT);
  EXPECT_EQ(gTerrainHit, 0) << "mode 0 leaves sites under construction out";
  TerrainModeScope scope;
  gTerrainStructureMode = STRUCTURE_MODE_BUILD_SITE;
  EXPECT_EQ(GetTerrainTypeAt(250, 150), TERRAIN_HARD_DIRT);
  EXPECT_EQ(gTerrainHit, 1);
  EXPECT_EQ(gLastTerrainObject, site);
}

TEST_F(TerrainQueryTest, AMoverIsBlockedByUnitsStandingInItsWay) {
  int32_t mover = Place(unitType_, 20, 280);
  int32_t other = Place(unitType_, 60, 280);
  float* b = gObjects[other].bounds;
  // Ten units square around 60, 280, set by hand: x = 60 falls inside, x = 70 lies 5 past the
  // edge.
  b[0] = 55, b[1] = 275, b[2] = 65, b[3] = 285;
  TerrainModeScope scope;
  gTerrainMover = mover;
  EXPECT_EQ(GetTerrainTypeAt(60, 280), TERRAIN_NOPASS) << "standing still";
  EXPECT_EQ(gLastTerrainObject, other);
  EXPECT_EQ(GetTerrainTypeAt(70, 280), TERRAIN_HARD_DIRT) << "outside its bounds";
  // A moving unit lets the mover through when their headings are close: 20 apart passes, 40
  // blocks.
  gObjects[other].velocityX = 1.0f;
  gPlacements[other].heading = 20;
  EXPECT_EQ(GetTerrainTypeAt(60, 280), TERRAIN_HARD_DIRT) << "moving the mover's way";
  gPlacements[other].heading = 40;
  EXPECT_EQ(GetTerrainTypeAt(60, 280), TERRAIN_NOPASS) << "heading 40 away";
  gPlacements[other].altitude = 1;
  EXPECT_EQ(GetTerrainTypeAt(60, 280), TERRAIN_HARD_DIRT) << "off the ground";
}

// Structures answer before units whatever the walk meets first, and of two
// blocking units the first in the walk's order is named.
TEST_F(TerrainQueryTest, AStructureAnswersBeforeAUnitAndTheFirstBlockerIsNamed) {
  int32_t mover = Place(unitType_, 150, 280);
  // Gives each unit bounds of 15 each way. The first covers 190 to 220 by 240 to 270, the second
  // 180 to 210 by 230 to 260, so both hold the point 200, 250.
  auto blockerAt = [&](int32_t x, int32_t y) {
    int32_t u = Place(unitType_, x, y);
    float* b = gObjects[u].bounds;
    b[0] = static_cast<float>(x - 15), b[1] = static_cast<float>(y - 15);
    b[2] = static_cast<float>(x + 15), b[3] = static_cast<float>(y + 15);
    return u;
  };
  int32_t first = blockerAt(205, 255);   // inside the land depot's footprint
  int32_t second = blockerAt(195, 245);  // overlaps the same point
  RebuildObjectGrid();
  TerrainModeScope scope;
  gTerrainMover = mover;
  EXPECT_EQ(GetTerrainTypeAt(200, 250), TERRAIN_HARD_DIRT) << "the depot's covered ground, not the units";
  EXPECT_EQ(gLastTerrainObject, landDepot_);
  gTerrainStructureMode = STRUCTURE_MODE_TILES_ONLY;
  EXPECT_EQ(GetTerrainTypeAt(200, 250), TERRAIN_NOPASS) << "tiles only: the units block";
  EXPECT_EQ(gLastTerrainObject, second) << "lists run from the highest slot down";
  gTerrainStructureMode = STRUCTURE_MODE_NORMAL;
  gTerrainExcludedObject = landDepot_;
  EXPECT_EQ(GetTerrainTypeAt(200, 250), TERRAIN_NOPASS) << "the depot left out: the units block";
  EXPECT_EQ(gLastTerrainObject, second);
  gPlacements[second].altitude = 1;
  EXPECT_EQ(GetTerrainTypeAt(200, 250), TERRAIN_NOPASS);
  EXPECT_EQ(gLastTerrainObject, first) << "the other one, off the ground, no longer counts";
}

// The type is stored in the object when it is created. The point 500, 200 is used for two sides:
// the local unit stores ocean, the neutral one pavement, so the side alone makes the difference.
TEST_F(TerrainQueryTest, CreatedObjectsTakeTheTerrainUnderThem) {
  struct {
    const char* name;
    int32_t x, y, side, expected;
  } cases[] = {
      {"on the ocean", 500, 200, SIDE_LOCAL, TERRAIN_OCEAN},
      {"in the river", 110, 200, SIDE_OTHER, TERRAIN_RIVER},
      {"on land", 20, 200, SIDE_LOCAL, TERRAIN_HARD_DIRT},
      {"on a depot standing in the sea", 400, 100, SIDE_LOCAL, TERRAIN_NOPASS},
      {"neutral effects read as road", 500, 200, SIDE_NEUTRAL, TERRAIN_PAVEMENT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int32_t obj = CreateObject(unitType_, c.x, c.y, 0, HANDLER_NONE, 0, c.side);
    ASSERT_GT(obj, 0);
    EXPECT_EQ(gObjects[obj].terrainType, c.expected);
  }
}

TEST_F(TerrainQueryTest, TileTypesBothWays) {
  // -1 is no expected answer, so an output left unwritten fails the checks.
  int32_t a = -1, b = -1;
  // Four units into the 'm' tile: 196 / 32 = 6 and 164 / 32 = 5.
  GetTileTerrainTypes(6 * 32 + 4, 5 * 32 + 4, &a, &b);
  EXPECT_EQ(a, TERRAIN_HARD_DIRT);
  EXPECT_EQ(b, TERRAIN_OCEAN);
  GetTileTerrainTypes(20, 20, &a, &b);
  EXPECT_EQ(b, a) << "no type B reads as type A";
  GetTileTerrainTypes(-1, 0, &a, &b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  TerrainModeScope scope;
  gTerrainOffMapMode = 1;
  GetTileTerrainTypes(-1, 0, &a, &b);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
}

TEST_F(TerrainQueryTest, FirstChangeAlongALine) {
  // Both ends lie on dirt, so the answer has to come from the river between them.
  EXPECT_EQ(FindTerrainChangeOnLine(20, 200, 200, 200), TERRAIN_RIVER);
  EXPECT_EQ(FindTerrainChangeOnLine(90, 200, 98, 200), TERRAIN_RIVER) << "8 units: the type at the end";
  EXPECT_EQ(FindTerrainChangeOnLine(20, 200, 60, 200), TERRAIN_HARD_DIRT) << "no change: the end";
}

TEST_F(TerrainQueryTest, HeightRoundsToTheNearestCell) {
  gHeightGrid[1] = 5;
  gHeightGrid[2] = -9;
  // The answers fit half a tile added before the division: (47 + 16) / 32 = 1 and (48 + 16) / 32 =
  // 2. In the same way 639 gives column 20 and 400 gives row 13, both past the map, so the height
  // is 0.
  EXPECT_EQ(GetMapHeightAt(47, 0), 5);
  EXPECT_EQ(GetMapHeightAt(48, 0), -9) << "signed heights";
  EXPECT_EQ(GetMapHeightAt(639, 0), 0) << "rounds past the last cell";
  EXPECT_EQ(GetMapHeightAt(0, 400), 0);
}

TEST_F(TerrainQueryTest, RouteTestAlwaysClearsTheExcludedObject) {
  int32_t unit = Place(unitType_, 20, 280);
  gObjects[unit].behaviourHandler = HANDLER_TRAVEL_AT_TARGET;
  gObjects[unit].target = landDepot_;
  gTerrainExcludedObject = 5;
  IsRouteBlockedForUnit(unit, 20, 280, 300, 280);
  EXPECT_EQ(gTerrainExcludedObject, 0);
  // Set again, because the unit off the ground gets a plain 0 and the clearing has to happen on
  // that way too.
  gTerrainExcludedObject = 5;
  gPlacements[unit].altitude = 50;
  EXPECT_EQ(IsRouteBlockedForUnit(unit, 20, 280, 300, 280), 0);
  EXPECT_EQ(gTerrainExcludedObject, 0);
}

// A batch of queries answers every point of its rectangle as the plain
// query does, outputs included: in every mode, with units and structures in
// the cells around it, at the map's edges (where the walk repeats its edge
// cell) and beyond them; outside its rectangle, with other modes than it
// was started in, or with more objects than it holds, it is the plain query.
TEST_F(TerrainQueryTest, ABatchAnswersEveryPointAsThePlainQuery) {
  int32_t mover = Place(unitType_, 150, 280);
  gPlacements[mover].heading = 100;
  for (int32_t k = 0; k < 40; ++k) {
    // Fixed formulas scatter the units the same way on each run, x from 10 to 629 and y from 5 to
    // 314. For k = 12: x = 10 + 636 % 620 = 26, y = 5 + 444 % 310 = 139, half = 16.
    int32_t u = Place(unitType_, static_cast<float>(10 + (k * 53) % 620), static_cast<float>(5 + (k * 37) % 310));
    float* b = gObjects[u].bounds;
    const float x = gPlacements[u].x, y = gPlacements[u].y, half = static_cast<float>(4 + k % 13);
    b[0] = x - half, b[1] = y - half, b[2] = x + half, b[3] = y + half;
    if (k % 3 == 0) gObjects[u].velocityX = 1.0f;
    gPlacements[u].heading = (k * 311) % 4096;
    if (k % 7 == 0) gPlacements[u].altitude = 1;
  }
  int32_t site = Place(unitType_, 250, 150);
  gObjects[site].behaviourHandler = HANDLER_BUILD_BUILDING;
  gObjects[site].buildType = buildingType_;
  gPlacements[site].state = STATE_UNDER_CONSTRUCTION;
  RebuildObjectGrid();
  struct {
    const char* name;
    int32_t mover, structureMode;
    bool excludeDepot;
    int32_t offMap;
    int32_t x0, y0, x1, y1;
  } cases[] = {
      {"a mover among units and structures", mover, STRUCTURE_MODE_NORMAL, false, 0, 150, 200, 260, 300},
      {"a mover, tiles only", mover, STRUCTURE_MODE_TILES_ONLY, false, 0, 0, 0, 200, 120},
      {"no mover: structures alone", 0, STRUCTURE_MODE_NORMAL, false, 0, 90, 20, 420, 130},
      {"build-site mode", mover, STRUCTURE_MODE_BUILD_SITE, false, 0, 200, 100, 300, 200},
      {"the depot left out", mover, STRUCTURE_MODE_NORMAL, true, 0, 170, 220, 230, 280},
      {"the far corner and beyond it", mover, STRUCTURE_MODE_NORMAL, false, 1, 560, 250, 660, 340},
      {"the near corner and before it", mover, STRUCTURE_MODE_NORMAL, false, 0, -30, -20, 90, 60},
      {"nothing walks: tiles only without a mover", 0, STRUCTURE_MODE_TILES_ONLY, false, 0, 80, 20, 140, 60},
      {"too many cells for one batch", mover, STRUCTURE_MODE_NORMAL, false, 0, -400, -300, 1000, 700},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TerrainModeScope scope;
    gTerrainMover = c.mover;
    gTerrainStructureMode = c.structureMode;
    gTerrainExcludedObject = c.excludeDepot ? landDepot_ : 0;
    gTerrainOffMapMode = c.offMap;
    TerrainBatch batch;
    // The corners are handed over far one first; the batch after the loop gets them near one
    // first, and both orders have to work.
    StartTerrainBatch(&batch, c.x1, c.y1, c.x0, c.y0);
    int32_t hits = 0;
    // Runs 9 past the rectangle on each side, so points outside the batch are compared too: x 150
    // to 260 is asked from 141 to 267.
    for (int32_t y = c.y0 - 9; y <= c.y1 + 9; y += 3)
      for (int32_t x = c.x0 - 9; x <= c.x1 + 9; x += 3) {
        // The mark is set before both queries, so an object left unnamed compares as -7 on both
        // sides and the batch cannot pass on the plain query's value.
        gLastTerrainObject = -7;
        const int32_t plain = GetTerrainTypeAt(x, y);
        const int32_t plainHit = gTerrainHit, plainObject = gLastTerrainObject;
        gLastTerrainObject = -7;
        ASSERT_EQ(BatchTerrainTypeAt(batch, x, y), plain) << x << ", " << y;
        ASSERT_EQ(gTerrainHit, plainHit) << x << ", " << y;
        ASSERT_EQ(gLastTerrainObject, plainObject) << x << ", " << y;
        hits += plainHit;
      }
    // Without a mover and with tiles only, neither units nor structures can answer, so no hit is
    // right there. Each other case must meet an object, or the comparison would prove little.
    if (c.mover != 0 || c.structureMode != STRUCTURE_MODE_TILES_ONLY) {
      EXPECT_GT(hits, 0) << "the case meets objects";
    }
  }
  // Started in one mode, asked in another: the plain query's answer.
  TerrainModeScope scope;
  TerrainBatch batch;
  StartTerrainBatch(&batch, 380, 80, 420, 120);
  // Set after the start: the batch began with the depot counted, which gives NOPASS at this point,
  // so the ocean answer shows that the change was noticed.
  gTerrainExcludedObject = seaDepot_;
  EXPECT_EQ(BatchTerrainTypeAt(batch, 400, 100), TERRAIN_OCEAN);
}

}  // namespace
