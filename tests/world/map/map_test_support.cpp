/*
 * Puts the map tests on clean ground and makes the files they load. SetUp empties the map tables
 * and moves the process into a scratch folder of the test's own; Build turns a MapDescription into
 * a file set, Write puts that set under the folder, and the test can then load it by relative
 * path. TearDown empties the tables again and removes the folder.
 */
#include "map_test_support.h"

#include "map_store_reset.h"
#include "test_paths.h"

#include <fstream>

#include "platform/memory.h"
#include "world/map/map_store.h"
#include "world/objects/objects.h"
#include "world/map/overlay_store.h"
#include "world/map/sector_store.h"
#include "world/map/tile_store.h"

namespace fs = std::filesystem;

void ResetMapStore() { ResetMapStoreTables(); }

void MapTest::SetUp() {
  ResetMapStore();
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  folder_ = TestScratchPath(std::string("dovrak-map-") + info->test_suite_name() + "-" + info->name());
  // A run that stopped before TearDown leaves its folder behind, and those files must not reach
  // this test.
  fs::remove_all(folder_);
  fs::create_directories(folder_ / "data" / "maps");
  previous_ = fs::current_path();
  fs::current_path(folder_);
}

void MapTest::TearDown() {
  ResetMapStore();
  // The process has to leave the folder first: Windows does not delete a current directory.
  fs::current_path(previous_);
  fs::remove_all(folder_);
}

void MapTest::Write(const MapFileSet& set) {
  std::string error;
  ASSERT_TRUE(WriteMapFileSet(folder_.string(), set, &error)) << error;
}

void MapTest::WriteRaw(const std::string& path, const Bytes& bytes) {
  std::ofstream out(folder_ / path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  ASSERT_TRUE(out.good()) << path;
}

void MapTest::WriteText(const std::string& path, const std::string& text) {
  WriteRaw(path, Bytes(text.begin(), text.end()));
}

MapFileSet MapTest::Build(const MapDescription& map) {
  MapFileSet set;
  std::string error;
  EXPECT_TRUE(BuildMapFiles(map, &set, &error)) << error;
  return set;
}

namespace {

// Five bits a channel with bit 15 clear. Nothing is masked, so each value must stay within 0 to
// 31. Rgb(10, 18, 6) is 10240 + 576 + 6 = 0x2A46.
constexpr uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>((r << 10) | (g << 5) | b); }

}  // namespace

MapDescription FixtureMap() {
  MapDescription map;
  map.name = "fixture";
  map.width = 4;
  map.height = 3;
  map.kinds = {
      {.key = '.', .terrainA = 6, .colourA = Rgb(10, 18, 6), .height = 5},
      {.key = '~', .terrainA = 10, .colourA = Rgb(3, 8, 22), .height = -3, .nextFrame = '`'},
      {.key = '`', .terrainA = 10, .colourA = Rgb(4, 10, 24), .nextFrame = '~'},
      {.key = '=', .terrainA = 3, .colourA = Rgb(16, 16, 16), .damagedTo = 'x', .chainId = 7},
      {.key = 'x', .terrainA = 3, .colourA = Rgb(11, 9, 7), .chainId = 7},
      {.key = '#', .terrainA = 15, .colourA = Rgb(14, 11, 8), .maskA = true, .height = 40},
      {.key = 'c', .terrainA = 6, .colourA = Rgb(10, 18, 6), .terrainB = 9, .colourB = Rgb(26, 24, 14),
       .split = TileSplit::HALF, .maskB = true},
  };
  // Two sector blocks: land (columns 0-19) and water (20-39).
  std::string landRow = std::string(20, '.') + "c" + std::string(9, '~') + "c" + std::string(9, '~');
  // One character a tile: 20 + 1 + 9 + 1 + 9 = 40 columns for four cells of ten, and 30 rows for
  // three.
  map.paint.assign(30, landRow);
  for (int y = 0; y < 30; ++y) {
    // Columns 3 and 13 are the same place in cells 0 and 1, so the two land cells stay identical
    // and share one sector.
    map.paint[y][3] = map.paint[y][13] = '=';  // a road down each land cell
    map.paint[y][5] = map.paint[y][15] = '#';  // and a cliff
  }
  map.overlays = {{.width = 8, .height = 6, .colour = Rgb(20, 20, 20), .keyColour = 0},
                  {.width = 4, .height = 10, .colour = Rgb(25, 5, 5), .keyColour = 0x7C1F, .animationKind = 3,
                   .next = 0}};
  map.lodgments = {{.overlay = 0, .x = 100, .y = 200, .side = 1, .buildingName = 0},
                   {.overlay = 1, .x = 650.5f, .y = 300, .side = 2, .buildingName = 1},
                   {.overlay = 0, .x = 1000, .y = 900, .side = 3, .buildingName = 2}};
  map.buildingNames = {"Depot", "Tower", "Shed"};
  return map;
}
