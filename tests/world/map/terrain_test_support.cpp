/*
 * Builds the small painted worlds that terrain, pass-grid and path tests run on, and takes them
 * down again. Rows of keys become a MapDescription, which is turned into map files, written to a
 * scratch folder and loaded from there, so tests read tiles that went through the map writer.
 * SetUp resets the shared terrain, path and network globals and makes the scratch folder the
 * working directory; TearDown undoes both. Structures go in after the map, because placing one
 * rebuilds the object grid that loading sets up.
 */
#include "terrain_test_support.h"

#include "test_paths.h"

#include "net/net_services.h"
#include "platform/memory.h"
#include "world/map/damaged_tiles.h"
#include "world/map/map_files.h"
#include "world/objects/object_grid.h"
#include "world/paths/pass_grid.h"
#include "world/paths/path_cache.h"
#include "world/paths/path_search.h"
#include "world/world_switches.h"
#include "world/map/terrain_query.h"
#include "world/map/tile_store.h"
#include "world/objects/world_units.h"
#include "map_test_support.h"

namespace fs = std::filesystem;

namespace {

// Five bits per channel, red on top: Rgb(10, 18, 6) is 10240 + 576 + 6 = 0x2A46. Nothing is
// masked, so keep each part in 0..31; a blue of 32 would turn into one step of green.
constexpr uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>((r << 10) | (g << 5) | b); }

}  // namespace

// The order matters: TileOf derives a tile number from a key's place in this list. Append new
// kinds at the end, or the numbers of those after them shift.
std::vector<MapTileKind> TerrainKinds() {
  return {
      {.key = '.', .terrainA = 6, .colourA = Rgb(10, 18, 6)},
      {.key = '~', .terrainA = 10, .colourA = Rgb(3, 8, 22)},
      {.key = 'b', .terrainA = 9, .colourA = Rgb(26, 24, 14)},
      {.key = 'r', .terrainA = 11, .colourA = Rgb(4, 10, 24)},
      {.key = 's', .terrainA = 12, .colourA = Rgb(5, 12, 25)},
      {.key = '=', .terrainA = 3, .colourA = Rgb(16, 16, 16)},
      {.key = '#', .terrainA = 15, .colourA = Rgb(14, 11, 8)},
      {.key = 'X', .terrainA = 1, .colourA = Rgb(2, 2, 2)},
      {.key = 'p', .terrainA = 0, .colourA = Rgb(20, 5, 20)},
      {.key = 'm', .terrainA = 6, .colourA = Rgb(11, 19, 7), .terrainB = 10, .colourB = Rgb(3, 9, 23),
       .split = TileSplit::HALF},
      {.key = 'k', .terrainA = 6, .colourA = Rgb(12, 20, 8), .terrainB = 15, .colourB = Rgb(13, 10, 7)},
      {.key = 'n', .terrainA = 13, .colourA = Rgb(30, 30, 30)},
      {.key = 'D', .terrainA = 3, .colourA = Rgb(17, 17, 17), .damagedTo = 'd', .chainId = 7},
      {.key = 'd', .terrainA = 1, .colourA = Rgb(9, 7, 5), .chainId = 7},
      {.key = 'A', .terrainA = 1, .colourA = Rgb(18, 2, 2), .damagedTo = 'B', .chainId = 40000},
      {.key = 'B', .terrainA = 1, .colourA = Rgb(2, 18, 2), .damagedTo = 'A', .chainId = 40000},
      {.key = 'w', .terrainA = 10, .colourA = Rgb(3, 7, 21), .nextFrame = 'v'},
      {.key = 'v', .terrainA = 10, .colourA = Rgb(3, 7, 20), .nextFrame = 'w'},
  };
}

void TerrainTest::SetUp() {
  WorldFixture::SetUp();
  ResetMapStore();
  gTileSet = 0;
  gNetMode = 0;
  gTerrainOffMapMode = gTerrainStructureMode = gTerrainMover = gTerrainExcludedObject = 0;
  gPathSeaSearch = 0;
  gPathNodeLimit = PATH_NODE_LIMIT_MAX;
  gPathNodeBudget = PATH_NODE_LIMIT_MAX - 20;
  SetPathSearchClock(nullptr);
  ClearPathCache();
  ResetTerrainChanges();
  // Grid walks never visit slot 0; the objects of a test start at slot 1.
  ClearObjectSlot(0);
  gObjectCount = 1;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  folder_ = TestScratchPath(std::string("dovrak-terrain-") + info->test_suite_name() + "-" + info->name());
  // A run that stopped before TearDown can leave files here, so the folder is emptied before it is
  // made.
  fs::remove_all(folder_);
  fs::create_directories(folder_ / "data" / "maps");
  previous_ = fs::current_path();
  fs::current_path(folder_);
  for (const MapTileKind& k : TerrainKinds()) keys_.push_back(k.key);
}

void TerrainTest::TearDown() {
  FreePassGrid();
  FreeMapGrids();
  ResetMapStore();
  SetPathSearchClock(nullptr);
  gNetMode = 0;
  // Leave the folder before deleting it; Windows refuses to remove a process's current directory.
  fs::current_path(previous_);
  fs::remove_all(folder_);
}

// Sizes count cells of ten tiles a side. A failed ASSERT_TRUE returns from this helper alone, so
// the calling test carries on without the map.
void TerrainTest::LoadPaint(uint32_t width, uint32_t height, const std::vector<std::string>& rows) {
  MapDescription map;
  map.name = "terrain";
  map.width = width;
  map.height = height;
  map.kinds = TerrainKinds();
  map.paint.assign(height * 10, std::string(width * 10, '.'));
  // Short rows leave '.' in the rest of the line; rows or keys beyond the map are dropped.
  for (size_t y = 0; y < rows.size() && y < map.paint.size(); ++y)
    for (size_t x = 0; x < rows[y].size() && x < map.paint[y].size(); ++x) map.paint[y][x] = rows[y][x];
  MapFileSet set;
  std::string error;
  ASSERT_TRUE(BuildMapFiles(map, &set, &error)) << error;
  ASSERT_TRUE(WriteMapFileSet(folder_.string(), set, &error)) << error;
  LoadMapProject(set.projectPath.c_str());
  InitMapGrids();
}

void TerrainTest::LoadFilled(uint32_t width, uint32_t height, char (*fill)(int32_t x, int32_t y)) {
  std::vector<std::string> rows(height * 10, std::string(width * 10, '.'));
  for (int32_t y = 0; y < static_cast<int32_t>(rows.size()); ++y)
    for (int32_t x = 0; x < static_cast<int32_t>(rows[y].size()); ++x) rows[y][x] = fill(x, y);
  LoadPaint(width, height, rows);
}

int32_t TerrainTest::AddStructureResource(const char* name, int32_t type, uint32_t w, uint32_t h,
                                          bool cutCorners) {
  int32_t r = AddResource(name);
  gResources[r].type = type;
  ImageRecord& image = gResources[r].image;
  image.width = w;
  image.height = h;
  image.keyColour = 0;
  image.pixels = static_cast<uint16_t*>(AllocateMemory(w * h * 2));
  for (uint32_t i = 0; i < w * h; ++i) image.pixels[i] = Rgb(20, 20, 20);
  // For a 3 x 2 image these are pixels 0, 2, 3 and 5. Width and height must be at least 1, or the
  // indices wrap.
  if (cutCorners) image.pixels[0] = image.pixels[w - 1] = image.pixels[(h - 1) * w] = image.pixels[w * h - 1] = 0;
  return r;
}

int32_t TerrainTest::Place(int32_t resource, float x, float y) {
  ObjectSpec spec;
  spec.resource = resource;
  spec.x = x;
  spec.y = y;
  int32_t obj = AddObject(spec);
  RebuildObjectGrid();
  return obj;
}

// So '.' is tile 1 and '~' is tile 2. An unknown key gives npos, which wraps to 0, the
// placeholder.
uint16_t TerrainTest::TileOf(char key) const {
  // Record 0 of the tile file is the placeholder; kind i is tile i + 1.
  return static_cast<uint16_t>(keys_.find(key) + 1);
}
