// Writer to reader: every map format on the fixture map, and its variants.
#include <cstring>

#include "map_test_support.h"
#include "world/map/map_files.h"
#include "world/map/map_store.h"
#include "world/objects/objects.h"
#include "world/map/overlay_store.h"
#include "world/map/sector_store.h"
#include "world/map/tile_store.h"

namespace {

class MapRoundTrip : public MapTest {
 protected:
  // Writes the fixture (after the caller's changes) and loads its project.
  void Load(const MapFileSet& set) {
    Write(set);
    LoadMapProject(set.projectPath.c_str());
  }
};

std::vector<TileFileEntry> FixtureTiles(const MapDescription& map) {
  std::vector<TileFileEntry> tiles(1);
  for (const MapTileKind& k : map.kinds) tiles.push_back(MakeTileEntry(k));
  return tiles;
}

TEST_F(MapRoundTrip, CellsSectorsAndHeights) {
  MapDescription map = FixtureMap();
  Load(Build(map));
  ASSERT_EQ(gMapWidth, 4u);
  ASSERT_EQ(gMapHeight, 3u);
  // Sector 0 is the placeholder; the two painted blocks are 1 and 2.
  ASSERT_EQ(gSectorCount, 3);
  for (uint32_t c = 0; c < 12; ++c) EXPECT_EQ(gMapCells[c], c % 4 < 2 ? 1u : 2u) << c;
  for (int i = 0; i < 100; ++i) EXPECT_EQ(gSectors[0].tiles[i], 0);
  // Land sector: kinds are records 1 ('.'), 4 ('='), 6 ('#').
  EXPECT_EQ(gSectors[1].tiles[0], 1);
  EXPECT_EQ(gSectors[1].tiles[3], 4);
  EXPECT_EQ(gSectors[1].tiles[95], 6);
  EXPECT_EQ(gSectors[2].tiles[0], 7);  // the coast
  EXPECT_EQ(gSectors[2].tiles[1], 2);  // water
  // Heights: one byte per tile, painted by kind.
  uint32_t stride = gMapWidth * 10;
  EXPECT_EQ(gHeightGrid[0], 5);
  EXPECT_EQ(gHeightGrid[5], 40);
  EXPECT_EQ(gHeightGrid[29 * stride + 21], -3);
  // Water animates and the land sector has a damageable road.
  EXPECT_EQ(gAnimatedSectors[0], 0);
  EXPECT_EQ(gAnimatedSectors[1], 1);
  EXPECT_EQ(gAnimatedSectors[2], 1);
}

TEST_F(MapRoundTrip, TilesKeepTheirPixelsWordsAndLinks) {
  MapDescription map = FixtureMap();
  Load(Build(map));
  ASSERT_EQ(gTileCount, 8);
  EXPECT_EQ(gTileCapacity, TILE_CAPACITY);
  std::vector<TileFileEntry> tiles = FixtureTiles(map);
  for (int32_t t = 1; t < gTileCount; ++t) {
    ASSERT_NE(gTiles[t].pixels, nullptr);
    // The direct load keeps bit 15 in the pixels.
    EXPECT_EQ(std::memcmp(gTiles[t].pixels, tiles[t].pixels, TILE_PIXEL_BYTES), 0) << t;
    TileMask expected = ComputeTileFileMask(tiles[t]);
    EXPECT_EQ(std::memcmp(&gTileMasks[t], &expected, sizeof expected), 0) << t;
  }
  EXPECT_EQ(gTiles[1].terrainWord, 6);
  EXPECT_EQ(gTiles[2].nextFrame, 3);
  EXPECT_EQ(gTiles[3].nextFrame, 2);
  EXPECT_EQ(gTiles[4].kindWord >> 8, TILE_KIND_DAMAGEABLE);
  EXPECT_EQ(gTiles[4].replacement, 5);
  EXPECT_EQ(gTiles[4].chainId, 7);
  EXPECT_EQ(gTiles[6].terrainWord, 15 | TERRAIN_A_MASKED | TERRAIN_HAS_MASK);
  EXPECT_EQ(gTiles[7].terrainWord, 6 | (9 << 8) | TERRAIN_B_MASKED | TERRAIN_HAS_MASK);
  EXPECT_EQ(gTileMasks[7].rows[0], 0x0000FFFFu);  // the right half is masked type B
  // Direct loads store no checksums.
  EXPECT_EQ(gTileChecksums[1], 0u);
}

TEST_F(MapRoundTrip, OverlaysLodgmentsAndNames) {
  MapDescription map = FixtureMap();
  Load(Build(map));
  ASSERT_EQ(gOverlayCount, 3u);
  EXPECT_EQ(gOverlays[0].pixels, 0u);
  EXPECT_EQ(gOverlayPixels[0], nullptr);
  EXPECT_EQ(gOverlays[1].pixels, 2u);  // the index + 1 in memory
  EXPECT_EQ(gOverlays[1].width, 8u);
  EXPECT_EQ(gOverlays[1].height, 6u);
  EXPECT_EQ(gOverlays[2].keyColour, 0x7C1F);
  EXPECT_EQ(gOverlays[2].animationKind, 3);
  EXPECT_EQ(gOverlays[2].next, 1);
  ASSERT_NE(gOverlayPixels[2], nullptr);
  EXPECT_EQ(gOverlayPixels[2][0], 0x7C1F);      // a keyed corner
  EXPECT_EQ(gOverlayPixels[2][4], 12u << 10 | 2u << 5 | 2u);  // the darker border
  EXPECT_EQ(gOverlayPixels[2][5], 25u << 10 | 5u << 5 | 5u);
  EXPECT_EQ(gOverlayPixels[1][9], 20u << 10 | 20u << 5 | 20u);
  ASSERT_EQ(gLodgmentCount, 3);
  EXPECT_EQ(gLodgments[1].graphicWord, 2u);
  EXPECT_FLOAT_EQ(gLodgments[1].x, 650.5f);
  EXPECT_EQ(gLodgments[1].side, 2);
  EXPECT_EQ(gLodgments[1].lodgmentData, 1u);
  EXPECT_EQ(gLodgments[2].uniqueId, 3u);
  EXPECT_STREQ(gBuildingNames[0], "Depot");
  EXPECT_STREQ(gBuildingNames[2], "Shed");
  EXPECT_STREQ(gBuildingNames[3], "Building 3");
  EXPECT_EQ(LodgmentOverlayIndex(2), 2);
  EXPECT_EQ(LodgmentOverlayIndex(3), -1);
}

TEST_F(MapRoundTrip, WithoutAMaskFileTheMasksAreComputedAndWordsCleaned) {
  MapDescription map = FixtureMap();
  MapFileSet withMask = Build(map);
  map.writeMaskFile = false;
  MapFileSet set = Build(map);
  ASSERT_EQ(FindMapFile(&set, ".MSK"), nullptr);
  Load(set);
  std::vector<TileFileEntry> tiles = FixtureTiles(map);
  for (int32_t t = 1; t < gTileCount; ++t) {
    TileMask expected = ComputeTileFileMask(tiles[t]);
    EXPECT_EQ(std::memcmp(&gTileMasks[t], &expected, sizeof expected), 0) << t;
  }
  // The mask flags go; the types and the has-mask bit stay.
  EXPECT_EQ(gTiles[6].terrainWord, 15 | TERRAIN_HAS_MASK);
  EXPECT_EQ(gTiles[7].terrainWord, 6 | (9 << 8) | TERRAIN_HAS_MASK);
  EXPECT_EQ(gTiles[1].terrainWord, 6);
}

TEST_F(MapRoundTrip, TheLaterOfMapAndLodgmentFileGivesTheLodgments) {
  MapDescription map = FixtureMap();
  map.lodgmentsInMapFile = true;
  MapFileSet set = Build(map);
  // A .LOD with one record of its own.
  PlacementRecord single{};
  single.graphicWord = 1;
  single.x = 5;
  single.uniqueId = 42;
  set.files.push_back({"data/maps/other.LOD", EncodeLodgmentFile({single})});
  std::vector<std::string> lines = set.projectLines;
  struct {
    bool lodgeFirst;
    int32_t count;
    uint32_t firstId;
  } cases[] = {{false, 1, 42}, {true, 3, 1}};
  for (auto& c : cases) {
    set.projectLines = lines;
    auto at = c.lodgeFirst ? set.projectLines.begin() + 1 : set.projectLines.end();
    set.projectLines.insert(at, "LODGEFILE data\\maps\\other.LOD");
    Load(set);
    EXPECT_EQ(gLodgmentCount, c.count) << c.lodgeFirst;
    EXPECT_EQ(gLodgments[0].uniqueId, c.firstId) << c.lodgeFirst;
  }
}

TEST_F(MapRoundTrip, OverlaysWithoutLodgmentsGetOnePlaceholderLodgment) {
  MapDescription map = FixtureMap();
  map.lodgments.clear();
  Load(Build(map));
  ASSERT_EQ(gLodgmentCount, 1);
  EXPECT_EQ(gLodgments[0].graphicWord, 0u);
  EXPECT_FLOAT_EQ(gLodgments[0].x, 1.0f);
  EXPECT_FLOAT_EQ(gLodgments[0].y, 1.0f);
  EXPECT_EQ(gLodgments[0].uniqueId, 1u);
  EXPECT_EQ(gPlacements[0].uniqueId, 1u);
  EXPECT_FLOAT_EQ(gPlacements[0].x, 1.0f);
}

TEST_F(MapRoundTrip, ProjectLines) {
  MapDescription map = FixtureMap();
  MapFileSet set = Build(map);
  std::string longName(40, 'n');
  set.projectLines.insert(set.projectLines.begin(),
                          {"BUILDING_NAME 16 \"Outside\"", "BUILDING_NAME -1 \"Outside\"", "BUILDING_NAME 5 no quotes",
                           "BUILDING_NAME 6 \"" + longName + "\"", "/BUILDING_NAME 7 \"Comment\"",
                           "\tBUILDING_NAME 8 \"Control\"", "MY_BUILDING_NAME_X 9 \"Substring\"",
                           "BUILDING_NAME 10 \"\"", "UNKNOWN words here", "MAPFILE", ""});
  Load(set);
  EXPECT_STREQ(gBuildingNames[5], "Building 5");
  EXPECT_EQ(std::string(gBuildingNames[6]), std::string(33, 'n'));
  EXPECT_STREQ(gBuildingNames[7], "Building 7");
  EXPECT_STREQ(gBuildingNames[8], "Building 8");
  EXPECT_STREQ(gBuildingNames[9], "Substring");
  EXPECT_STREQ(gBuildingNames[10], "");
  EXPECT_STREQ(gBuildingNames[15], "Building 15");
  EXPECT_EQ(gMapWidth, 4u);
}

TEST_F(MapRoundTrip, TheFirstRecordBecomesAnAllZeroTileAndTypesFollowThePixels) {
  MapTileKind allB{.key = 'b', .terrainA = 6, .colourA = 1, .terrainB = 9, .colourB = 2, .maskA = true};
  TileFileEntry first = MakeTileEntry(allB);
  TileFileEntry onlyA = MakeTileEntry(allB);  // every pixel type A: type B goes
  onlyA.words[0] = 0x1916;
  TileFileEntry onlyB = onlyA;  // every pixel type B: type A goes
  for (uint16_t& p : onlyB.pixels) p |= 0x8000;
  TileFileEntry bare = onlyA;
  bare.words[1] = 0x8000 | 1;
  WriteRaw("data/maps/t.TIL", EncodeTileFile({first, onlyA, onlyB, bare}));
  ASSERT_EQ(LoadTileFile("data\\maps\\t.TIL"), 1);
  ASSERT_EQ(gTileCount, 4);
  for (int p = 0; p < TILE_PIXELS; ++p) ASSERT_EQ(gTiles[0].pixels[p], 0);
  EXPECT_EQ(gTiles[1].terrainWord & 0x7F7F, 0x0016 & 0x0F0F);
  EXPECT_EQ(gTiles[2].terrainWord & 0x7F7F, 0x0900);
  EXPECT_EQ(gTiles[3].pixels, nullptr);
  EXPECT_EQ(gTiles[3].nextFrame, 1);
}

TEST_F(MapRoundTrip, AddTileReusesIdenticalTilesAndClearsBit15) {
  ResetTileTables(1);
  ASSERT_EQ(gTileCount, 1);
  uint16_t pixels[TILE_PIXELS];
  for (int p = 0; p < TILE_PIXELS; ++p) pixels[p] = static_cast<uint16_t>(0x8000 | p);
  int32_t a = AddTile(pixels);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(gTiles[a].pixels[5], 5);
  EXPECT_EQ(gTileChecksums[a], TileChecksum(pixels));
  pixels[0] &= 0x7FFF;  // only bit 15 differs
  EXPECT_EQ(AddTile(pixels), a);
  pixels[1] = 77;
  EXPECT_EQ(AddTile(pixels), 2);
  EXPECT_EQ(AddTile(nullptr), 3);
  EXPECT_EQ(gTiles[3].pixels[0], 0x7C1F);
  EXPECT_EQ(AddTileWithoutPixels(), 4);
  EXPECT_EQ(AddTile(nullptr), 5);  // a new slot, not the bare one
  pixels[2] = 99;
  EXPECT_EQ(AddTile(pixels), 4);  // the first tile without pixels takes them
}

TEST_F(MapRoundTrip, SampleDataMapLoads) {
  std::string error;
  ASSERT_TRUE(WriteSampleMaps(folder_.string(), &error)) << error;
  LoadMapProject("data\\maps\\sample.prj");
  EXPECT_EQ(gMapWidth, 4u);
  EXPECT_EQ(gMapHeight, 3u);
  EXPECT_GT(gSectorCount, 2);
  // The placeholder and the kinds, the bridges' among them, then the textured
  // map's other grains of its ground and the river and road tiles with banks
  // and kerbs.
  EXPECT_EQ(gTileCount, 31);
  // The placeholder, then the two buildings, their holed roofs and their
  // burning ones.
  ASSERT_EQ(gOverlayCount, 7u);
  EXPECT_EQ(gLodgmentCount, 3);
  for (int32_t i = 0; i < gLodgmentCount; ++i) EXPECT_GE(LodgmentOverlayIndex(gLodgments[i].graphicWord), 1);
  // Each building steps to its holed roof, then between the burning and the
  // holed one: every overlay of the chain has a damaged overlay of its own,
  // so no damage destroys a lodgment.
  for (uint32_t k = 1; k <= 2; ++k) {
    const uint32_t chain[] = {k, k + 2, k + 4, k + 2};
    for (int32_t step = 0; step < 3; ++step) {
      const OverlayRecord& o = gOverlays[chain[step]];
      EXPECT_EQ(o.destructible, 1) << k << " " << step;
      EXPECT_EQ(o.damagedOverlay, chain[step + 1]) << k << " " << step;
      EXPECT_EQ(o.width, gOverlays[k].width) << k << " " << step;
    }
  }
  EXPECT_STREQ(gBuildingNames[1], "Watch Tower");
}

}  // namespace
