// Shared by the terrain, pass-grid and path tests: a world fixture whose maps
// come from the map writer, painted with one key per tile (32 world units, one
// pass cell), and helpers that stand structures and units on them.
#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "formats/map_writer.h"
#include "world_fixture.h"

// Tile keys of PaintedMap: '.' HARD_DIRT, '~' OCEAN, 'b' OCEAN_BEACH,
// 'r' RIVER, 's' STREAM, '=' road, '#' CLIFF, 'X' NOPASS, 'p' PASSABLE,
// 'm' land with water as type B (right half), 'k' land with cliff as type B
// (no pixel selects it until a test sets some), 'n' HARD_SNOW, 'D' damageable
// road (chain 7) that becomes 'd' (NOPASS), 'A' and 'B' damageable NOPASS
// tiles that turn into each other (chain 40000), 'w' and 'v' the two frames
// of animated ocean.
std::vector<MapTileKind> TerrainKinds();

class TerrainTest : public WorldFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Rows of width x 10 keys, height x 10 rows; the rest of the map is '.'.
  // Loads the map and makes the object grid; the pass grid is left to the test.
  void LoadPaint(uint32_t width, uint32_t height, const std::vector<std::string>& rows);
  // Every tile '.', then fill(x, y) may return another key.
  void LoadFilled(uint32_t width, uint32_t height, char (*fill)(int32_t x, int32_t y));
  // A structure resource with a w x h image of one colour (key colour 0), its
  // corners in the key colour when cutCorners.
  int32_t AddStructureResource(const char* name, int32_t type, uint32_t w, uint32_t h,
                               bool cutCorners = false);
  // An object of the resource at the point, grid rebuilt.
  int32_t Place(int32_t resource, float x, float y);
  // The tile index of a key.
  uint16_t TileOf(char key) const;

  std::filesystem::path folder_;
  std::filesystem::path previous_;
  std::string keys_;
};
