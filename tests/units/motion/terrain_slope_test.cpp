// Slope pitch and speed factor on a ramp, a cliff step and for infantry, and
// the hull probes meeting a NOPASS row, on a writer-made height map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/map_writer.h"
#include "platform/angles.h"
#include "units/motion/terrain_slope.h"
#include "world/objects/graphic_word.h"
#include "world/map/map_files.h"
#include "world/objects/object_grid.h"
#include "world/objects/objects.h"
#include "world/map/terrain_test_support.h"

namespace {

class TerrainSlopeTest : public TerrainTest {
 protected:
  // Columns of 32 units painted by key: '.' height 0, '1' 12, '2' 24 (the
  // ramp), 'C' 60 (a cliff step), 'X' NOPASS at height 0.
  void LoadHeights(const std::vector<std::string>& rows) {
    MapDescription map;
    map.name = "slopes";
    map.width = 2;
    map.height = 2;
    map.kinds = {{.key = '.', .terrainA = 6, .colourA = 0x1234},
                 {.key = '1', .terrainA = 6, .colourA = 0x2345, .height = 12},
                 {.key = '2', .terrainA = 6, .colourA = 0x3456, .height = 24},
                 {.key = 'C', .terrainA = 15, .colourA = 0x4567, .height = 60},
                 {.key = 'X', .terrainA = 1, .colourA = 0x0421}};
    map.paint.assign(20, std::string(20, '.'));
    for (size_t y = 0; y < rows.size() && y < 20; ++y)
      for (size_t x = 0; x < rows[y].size() && x < 20; ++x) map.paint[y][x] = rows[y][x];
    MapFileSet set;
    std::string error;
    ASSERT_TRUE(BuildMapFiles(map, &set, &error)) << error;
    ASSERT_TRUE(WriteMapFileSet(folder_.string(), set, &error)) << error;
    LoadMapProject(set.projectPath.c_str());
    InitMapGrids();
  }
  int32_t Unit(int32_t armor, float x, float y, int32_t heading) {
    int32_t r = AddResource("Unit", "LAND", armor);
    gResources[r].speed = 2.0f;
    for (float& f : gResources[r].terrainFactors) f = 1.0f;
    gResources[r].terrainFactors[TERRAIN_NOPASS] = 0.0f;
    int32_t u = AddObject({r, x, y, heading});
    gObjects[u].length = 16.0f;
    gObjects[u].width = 12.0f;
    return u;
  }
};

struct SlopeRow {
  const char* what;
  int32_t armor;
  int32_t heading;
  int32_t groundHeight;
  int32_t rise;     // height 48 ahead minus groundHeight
  int32_t aside;    // height 48 aside minus groundHeight
  bool sloped;
};

TEST_F(TerrainSlopeTest, PitchAndSpeedOnARampAndACliffStep) {
  // One row of 32-unit cells per case; a unit stands at y = row x 32 + 8, so
  // its nearest height cell is in its row and the one 48 aside in the row
  // above. '1' height 12, 'C' 60, the rest 0. The units are 3D models: their
  // ground height is the map height under them.
  std::vector<std::string> rows(20, std::string(20, '.'));
  rows[2] = "..11C...............";
  rows[6] = "..11C...............";
  rows[10] = "...1................";
  rows[13] = "...1................";
  rows[14] = "....C...............";
  LoadHeights(rows);
  const SlopeRow cases[] = {
      {"up the ramp", 3, 0, 0, 12, 0, true},
      {"infantry up the ramp", 1, 0, 0, 12, 0, true},
      {"down the ramp", 3, 0, 12, -12, -12, true},
      {"a cliff step ahead", 3, 0, 0, 60, 12, false},
      {"level ground", 3, 0, 0, 0, 0, false},
  };
  const float startX[] = {16.0f, 16.0f, 96.0f, 80.0f, 400.0f};
  const int32_t startRow[] = {2, 6, 10, 14, 18};
  for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
    const SlopeRow& row = cases[i];
    int32_t u = Unit(row.armor, startX[i], static_cast<float>(startRow[i] * 32 + 8), row.heading);
    gPlacements[u].graphicWord |= GRAPHIC_3D;
    gPlacements[u].pitch = 77;
    float vx = 2.0f, vy = -1.0f;
    FollowTerrainSlope(u, &vx, &vy);
    float factor = row.sloped ? static_cast<float>(127 - row.rise) * 0.00787402f : 1.0f;
    EXPECT_FLOAT_EQ(vx, 2.0f * factor) << row.what;
    EXPECT_FLOAT_EQ(vy, -1.0f * factor) << row.what;
    int32_t pitch = row.sloped ? AngleFromVector(48.0f, static_cast<float>(row.rise / 3)) : 0;
    if (row.armor == 1 && row.sloped) pitch = 77;  // infantry stay upright
    EXPECT_EQ(gPlacements[u].pitch, pitch) << row.what;
    int32_t bank = row.aside != 0 ? AngleFromVector(48.0f, static_cast<float>(row.aside / 4)) : 0;
    EXPECT_EQ(gPlacements[u].bank, bank) << row.what;
  }
}

TEST_F(TerrainSlopeTest, TheSlopeAsideBanksAndFlyersAreLeftAlone) {
  // Heading 0: aside is heading 1024, toward -y: the row above is higher.
  std::vector<std::string> rows(20, std::string(20, '.'));
  rows[1] = std::string(20, '2');
  LoadHeights(rows);
  int32_t u = Unit(3, 300.0f, 80.0f, 0);
  float vx = 1.0f, vy = 0.0f;
  FollowTerrainSlope(u, &vx, &vy);
  EXPECT_EQ(gPlacements[u].bank, AngleFromVector(48.0f, 6.0f));
  EXPECT_FLOAT_EQ(vx, 1.0f);
  gPlacements[u].altitude = 5;
  gPlacements[u].bank = 3;
  FollowTerrainSlope(u, &vx, &vy);
  EXPECT_EQ(gPlacements[u].bank, 3);
}

TEST_F(TerrainSlopeTest, TheHullProbeStopsAtANoPassRowAndOtherwiseAnswersTheLastClass) {
  std::vector<std::string> rows(20, std::string(20, '.'));
  for (int32_t y = 0; y < 20; ++y) rows[y][8] = 'X';  // x 256..287
  LoadHeights(rows);
  // Speed 2, length 16: the front point lies 18 ahead (the probe ahead 18.4).
  int32_t u = Unit(3, 240.0f, 300.0f, 0);
  EXPECT_EQ(ProbeHullTerrain(u, 0, 240, 300), TERRAIN_NOPASS);
  EXPECT_EQ(ProbeTerrainAhead(u, 0, 240, 300), TERRAIN_NOPASS);
  // Heading the other way the sweep sees only dirt: the class, not a flag.
  EXPECT_EQ(ProbeHullTerrain(u, 2048, 240, 300), TERRAIN_HARD_DIRT);
  // At speed 6 the hull's front is at 255, the probe ahead's at 256.2.
  gObjects[u].speed = 6.0f;
  EXPECT_EQ(ProbeHullTerrain(u, 0, 233, 300), TERRAIN_HARD_DIRT);
  EXPECT_EQ(ProbeTerrainAhead(u, 0, 233, 300), TERRAIN_NOPASS);
}

}  // namespace
