// The textured map tiles: no border drawn round each tile, tiles of one kind
// meeting without a seam whatever grain they are drawn in, and banks and
// kerbs where water and roads meet other ground.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>

#include "art/terrain_tile_art.h"
#include "formats/map_writer.h"
#include "world/map/map_files.h"

namespace {

constexpr uint8_t ROAD = 3, HARD_DIRT = 6, RIVER = 11;
constexpr uint16_t Rgb(int r, int g, int b) { return static_cast<uint16_t>((r << 10) | (g << 5) | b); }

// One cell of land with a river down column 4 and a road along row 7.
MapDescription RiverMap() {
  MapDescription map;
  map.name = "rivers";
  map.width = map.height = 1;
  map.kinds = {{.key = '.', .terrainA = HARD_DIRT, .colourA = Rgb(10, 18, 6)},
               {.key = 'r', .terrainA = RIVER, .colourA = Rgb(6, 12, 26)},
               {.key = '=', .terrainA = ROAD, .colourA = Rgb(16, 16, 16)}};
  map.paint.assign(10, std::string(10, '.'));
  for (int y = 0; y < 10; ++y) map.paint[y][4] = 'r';
  for (int x = 6; x < 10; ++x) map.paint[7][x] = '=';
  map.textured = true;
  return map;
}

// The records of the one sector and the tile file's records, read back.
struct Built {
  std::vector<TileFileEntry> tiles;
  uint16_t cell[10][10];
};

Built Build(const MapDescription& map) {
  MapFileSet set;
  std::string error;
  EXPECT_TRUE(BuildMapFiles(map, &set, &error)) << error;
  Built b{};
  const MapFileEntry* til = FindMapFile(&set, ".TIL");
  const MapFileEntry* oct = FindMapFile(&set, ".OCT");
  EXPECT_TRUE(til && oct);
  // Record layout: 8 header bytes, then 6 words and 1024 pixels per record.
  for (size_t at = 8; til && at + 2060 <= til->bytes.size(); at += 2060) {
    TileFileEntry t;
    std::memcpy(t.words, &til->bytes[at], 12);
    std::memcpy(t.pixels, &til->bytes[at + 12], 2048);
    b.tiles.push_back(t);
  }
  // Sector records are 100 words each after the empty sector 0.
  const size_t sector = oct ? oct->bytes.size() - 200 : 0;
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) std::memcpy(&b.cell[y][x], &oct->bytes[sector + 2 * (y * 10 + x)], 2);
  return b;
}

uint16_t Px(const TileFileEntry& t, int x, int y) { return t.pixels[y * 32 + x] & 0x7FFF; }

TEST(TexturedTilesTest, APlainTileHasNoBorderRing) {
  // A flat tile is outlined darker; a textured one's rim is as bright as its inside.
  MapTileKind kind{.key = '.', .terrainA = HARD_DIRT, .colourA = Rgb(10, 18, 6)};
  for (bool textured : {false, true}) {
    const TileFileEntry t = textured ? MakeTexturedTileEntry(kind, 0) : MakeTileEntry(kind);
    int64_t rim = 0, inside = 0;
    for (int k = 1; k < 31; ++k) rim += ((Px(t, k, 0) >> 5) & 31) + ((Px(t, 0, k) >> 5) & 31);
    for (int k = 1; k < 31; ++k) inside += ((Px(t, k, 16) >> 5) & 31) + ((Px(t, 16, k) >> 5) & 31);
    if (textured)
      EXPECT_LE(std::abs(rim - inside) * 10, inside) << "the rim is drawn apart from the tile";
    else
      EXPECT_LT(rim * 3, inside * 2) << "the flat tile keeps its outline";
  }
}

TEST(TexturedTilesTest, TheGrainsOfOneKindMeetWithoutASeamButDifferInside) {
  MapTileKind kind{.key = '.', .terrainA = HARD_DIRT, .colourA = Rgb(10, 18, 6)};
  const TileFileEntry first = MakeTexturedTileEntry(kind, 0, 0);
  for (uint32_t look = 1; look < 4; ++look) {
    const TileFileEntry other = MakeTexturedTileEntry(kind, 0, look);
    for (int k = 0; k < 32; ++k) {
      ASSERT_EQ(Px(other, k, 0), Px(first, k, 0)) << look;
      ASSERT_EQ(Px(other, 31, k), Px(first, 31, k)) << look;
    }
    int differ = 0;
    for (int p = 0; p < 1024; ++p) differ += (other.pixels[p] != first.pixels[p]);
    EXPECT_GT(differ, 200) << "look " << look << " is the same picture";
  }
}

TEST(TexturedTilesTest, WaterAndRoadCellsGetBanksAndKerbsWhereTheyMeetLand) {
  const MapDescription map = RiverMap();
  const Built b = Build(map);
  ASSERT_GT(b.tiles.size(), 4u) << "no edged records were added";
  // The river cells: their records keep the river's terrain word and show a
  // bank on their west and east columns, not at their top.
  for (int y : {0, 3, 9}) {
    const uint16_t record = b.cell[y][4];
    ASSERT_LT(record, b.tiles.size());
    const TileFileEntry& t = b.tiles[record];
    EXPECT_EQ(t.words[0] & 15, RIVER);
    EXPECT_NE(record, 2) << "row " << y << " uses the bankless river";
    const uint16_t west = Px(t, 0, 16), middle = Px(t, 16, 16);
    EXPECT_GT((west >> 10) & 31, (middle >> 10) & 31) << "no sandy bank on the west";
    EXPECT_GT((Px(t, 31, 16) >> 10) & 31, (middle >> 10) & 31) << "no sandy bank on the east";
  }
  // Cells of a run share one record: the river's middle rows are all alike.
  EXPECT_EQ(b.cell[3][4], b.cell[5][4]);
  // The road's kerbs run along its north and south sides.
  const TileFileEntry& road = b.tiles[b.cell[7][8]];
  EXPECT_EQ(road.words[0] & 15, ROAD);
  EXPECT_NE(Px(road, 16, 0), Px(road, 16, 16));
  EXPECT_NE(b.cell[7][8], 3) << "the road in the open uses the kerbless road";
}

TEST(TexturedTilesTest, AMapThatIsNotTexturedKeepsOneRecordPerKind) {
  MapDescription map = RiverMap();
  map.textured = false;
  const Built b = Build(map);
  EXPECT_EQ(b.tiles.size(), 4u);
  std::set<uint16_t> used;
  for (auto& row : b.cell)
    for (uint16_t r : row) used.insert(r);
  EXPECT_EQ(used, (std::set<uint16_t>{1, 2, 3}));
}

}  // namespace
