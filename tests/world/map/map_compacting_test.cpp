// The compacting tile load: a tile file with more records than the capacity
// keeps only what the map's sectors use and renumbers every reference.
#include <filesystem>

#include "map_test_support.h"
#include "world/map/map_files.h"
#include "world/map/map_store.h"
#include "world/map/sector_store.h"
#include "world/map/tile_store.h"

namespace {

class TileCompacting : public MapTest {};

constexpr uint32_t kRecords = 16010;

TileFileEntry Flat(uint16_t colour) {
  TileFileEntry t;
  for (uint16_t& p : t.pixels) p = colour;
  t.words[0] = 6;
  return t;
}

// Records 3, 8050, 8055 and 16005 are named by the map; 8050 refers to 8060
// (damaged) and 8070 (next frame), 8070 back to 8050, 8055 to 5, a record
// that lies before it and that nothing else uses.
void WriteLargeMap(std::vector<std::string>* project) {
  std::vector<TileFileEntry> tiles;
  tiles.reserve(kRecords);
  for (uint32_t k = 0; k < kRecords; ++k) tiles.push_back(Flat(static_cast<uint16_t>(k & 0x7FFF)));
  tiles[8050].words[3] = TILE_KIND_DAMAGEABLE << 8;
  tiles[8050].words[4] = 8060;
  tiles[8050].words[1] = 8070;
  tiles[8070].words[1] = 8050;
  tiles[8055].words[4] = 5;
  std::vector<TileMask> masks(kRecords);
  for (uint32_t k = 0; k < kRecords; ++k) masks[k].rows[0] = k;
  SectorFileRecord used;
  uint16_t entries[] = {3, 8050, 16005, 8055, 40000};
  std::copy(std::begin(entries), std::end(entries), used.tiles);
  std::vector<std::pair<std::string, Bytes>> files = {
      {"data/maps/big.MAP", EncodeMapFile(2, 1, {1, 1}, {})},
      {"data/maps/big.OCT", EncodeSectorFile({SectorFileRecord{}, used})},
      {"data/maps/big.TIL", EncodeTileFile(tiles)},
      {"data/maps/big.MSK", EncodeMaskFile(masks)},
  };
  MapFileSet set;
  set.projectPath = "data\\maps\\big.prj";
  set.projectLines = {"TILEFILE data\\maps\\big.TIL", "MAPFILE data\\maps\\big.MAP", "SECTORFILE data\\maps\\big.OCT"};
  for (auto& f : files) set.files.push_back({f.first, std::move(f.second)});
  *project = set.projectLines;
  std::string error;
  ASSERT_TRUE(WriteMapFileSet(".", set, &error)) << error;
}

TEST_F(TileCompacting, KeepsTheUsedRecordsAndRemapsEveryReference) {
  std::vector<std::string> project;
  WriteLargeMap(&project);
  ASSERT_EQ(TileFileNeedsCompacting("data\\maps\\big.TIL"), 1);
  LoadMapProject("data\\maps\\big.prj");  // the tile file waits for the sectors
  // Records 0, 3, 5, 8050, 8055, 8060, 8070 in record order.
  ASSERT_EQ(gTileCount, 7);
  EXPECT_EQ(gTileCapacity, 7);
  const uint16_t expectedColour[] = {0, 3, 5, 8050, 8055, 8060, 8070};
  for (int32_t t = 0; t < 7; ++t) EXPECT_EQ(gTiles[t].pixels[100], expectedColour[t]) << t;
  EXPECT_EQ(gTiles[3].replacement, 5);
  EXPECT_EQ(gTiles[3].nextFrame, 6);
  EXPECT_EQ(gTiles[6].nextFrame, 3);
  EXPECT_EQ(gTiles[4].replacement, 2);
  // Record 16005 is past the use counts and 40000 past the file: both become tile 0.
  const uint16_t expectedList[] = {1, 3, 0, 4, 0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(gSectors[1].tiles[i], expectedList[i]) << i;
  // Masks follow their records; tile 0 keeps a zero mask.
  EXPECT_EQ(gTileMasks[0].rows[0], 0u);
  EXPECT_EQ(gTileMasks[1].rows[0], 3u);
  EXPECT_EQ(gTileMasks[6].rows[0], 8070u);
  EXPECT_EQ(gAnimatedSectors[1], 1);

  // The small capacity stays in force: a file of eight records now needs the
  // compacting load too, until a direct load restores the full capacity.
  WriteRaw("data/maps/small.TIL", EncodeTileFile(std::vector<TileFileEntry>(8, Flat(1))));
  EXPECT_EQ(TileFileNeedsCompacting("data\\maps\\small.TIL"), 1);
  ASSERT_EQ(LoadTileFile("data\\maps\\small.TIL"), 1);
  EXPECT_EQ(gTileCapacity, TILE_CAPACITY);
  EXPECT_EQ(TileFileNeedsCompacting("data\\maps\\small.TIL"), 0);
}

TEST_F(TileCompacting, TheRecordCountDecidesBetweenTheLoads) {
  struct {
    uint64_t size;
    int32_t compacting;
  } cases[] = {
      {8 + 2060ull * TILE_CAPACITY, 0},
      {8 + 2060ull * TILE_CAPACITY + 2059, 0},  // a cut-off record is not a record
      {8 + 2060ull * (TILE_CAPACITY + 1), 1},
      {2064ull * TILE_CAPACITY, 1},  // 8015 records would overrun a table of 8000
      {5, 0},
  };
  for (auto& c : cases) {
    WriteRaw("data/maps/sized.TIL", {});
    std::filesystem::resize_file(folder_ / "data/maps/sized.TIL", c.size);
    EXPECT_EQ(TileFileNeedsCompacting("data\\maps\\sized.TIL"), c.compacting) << c.size;
  }
}

}  // namespace
