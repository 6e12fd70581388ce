// Hostile map files: sizes that overflow, counts past the tables, indexes
// past their tables, cut-off records. Each is refused with a clear error or
// cut to the table; the sanitizer run shows nothing is read or written out
// of bounds.
#include <cstring>

#include "map_test_support.h"
#include "repro_inputs.h"
#include "world/map/map_files.h"
#include "world/map/map_store.h"
#include "world/objects/objects.h"
#include "world/map/overlay_store.h"
#include "world/map/sector_store.h"
#include "world/map/tile_store.h"

namespace {

class MapHostile : public MapTest {
 protected:
  // Writes the bytes and runs the reader on them.
  int32_t Read(int32_t (*reader)(const char*), const Bytes& bytes) {
    // The same file name serves each call, so a case replaces the file of the case before it. It
    // is written with slashes and read back through the backslash form that map projects use.
    WriteRaw("data/maps/h.bin", bytes);
    return reader("data\\maps\\h.bin");
  }
};

// Lays each word out low byte first, as the map files store them: 0x10000 becomes 00 00 01 00.
Bytes Words(std::initializer_list<uint32_t> words) {
  Bytes b;
  for (uint32_t w : words)
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(w >> (8 * i)));
  return b;
}

// Drops bytes from the end. The drop must not exceed the size, since the unsigned difference would
// wrap to a huge length.
Bytes Cut(Bytes b, size_t drop) {
  b.resize(b.size() - drop);
  return b;
}

// The size words are picked so that 32-bit arithmetic hides them: 0x10000 x 0x10000 is 2^32 and
// wraps to 0, and so does 4 x 0x40000000 x 1. A reader that checked only the wrapped product would
// accept both. The 3 x 2 map needs 8 + 4 x 6 = 32 bytes, and the cut one has 31.
TEST_F(MapHostile, MapFileSizes) {
  struct {
    const char* what;
    Bytes bytes;
    int32_t ok;
    const char* error;
  } cases[] = {
      {"size words cut off", Words({4}), 0, "too short"},
      {"W x H wraps to 0", Words({0x10000, 0x10000}), 0, "larger than"},
      {"4WH wraps", Words({0x40000000, 1}), 0, "larger than"},
      {"cells missing", Cut(EncodeMapFile(3, 2, std::vector<uint32_t>(6, 1), {}), 1), 0, "need 32 bytes"},
      {"largest side accepted", Words({MAP_MAX_SIDE + 1, 1}), 0, "larger than"},
      {"cells only", EncodeMapFile(3, 2, std::vector<uint32_t>(6, 1), {}), 1, ""},
  };
  for (auto& c : cases) {
    // Replaces the message before each read, so that the refusal of an earlier case cannot pass
    // for this one's.
    SetMapLoadError("%s", "");
    EXPECT_EQ(Read(LoadMapFile, c.bytes), c.ok) << c.what;
    EXPECT_NE(std::strstr(GetMapLoadError(), c.error), nullptr) << c.what << ": " << GetMapLoadError();
  }
  // Holds because the accepted 3 x 2 map is the last case; a new case belongs above it.
  EXPECT_EQ(gMapWidth, 3u);
}

// A 0 x 0 map beside a height file: nothing is copied into the missing grid.
TEST_F(MapHostile, AZeroSizeMapWithAHeightFile) {
  // One input serves as two files: all 17 bytes are the map, which opens with its two size words,
  // and the 9 bytes after those words are also the height file.
  const Bytes bytes = ReproBytes("map/zero-size-map-with-height-file");
  ASSERT_EQ(bytes.size(), 17u);
  WriteRaw("data/maps/z.map", bytes);
  WriteRaw("data/maps/z.hmp", Bytes(bytes.begin() + 8, bytes.end()));
  EXPECT_EQ(LoadMapFile("data\\maps\\z.map"), 1) << GetMapLoadError();
  EXPECT_EQ(gMapWidth, 0u);
  EXPECT_EQ(gMapHeight, 0u);
}

TEST_F(MapHostile, LodgmentCountsAreCutToTheTable) {
  std::vector<PlacementRecord> many(OBJECT_SLOTS + 4);
  // Ids run from 1, so the last record that fits, at index OBJECT_SLOTS - 1, carries the id
  // OBJECT_SLOTS. That shows the first records are kept and the last four dropped.
  for (size_t i = 0; i < many.size(); ++i) many[i].uniqueId = static_cast<uint32_t>(i + 1);
  EXPECT_EQ(Read(LoadMapFile, EncodeMapFile(1, 1, {0}, many)), 1);
  EXPECT_EQ(gLodgmentCount, OBJECT_SLOTS);
  EXPECT_EQ(gLodgments[OBJECT_SLOTS - 1].uniqueId, static_cast<uint32_t>(OBJECT_SLOTS));
  EXPECT_EQ(Read(LoadLodgmentFile, EncodeLodgmentFile(many)), 1);
  EXPECT_EQ(gLodgmentCount, OBJECT_SLOTS);
  // A cut-off record is no record; a lone part record in the .MAP leaves the lodgments alone.
  EXPECT_EQ(Read(LoadLodgmentFile, Cut(EncodeLodgmentFile({many[0], many[1]}), 1)), 1);
  EXPECT_EQ(gLodgmentCount, 1);
  // The count of 1 expected next was left by the lodgment file read just above, so these two reads
  // must keep their order.
  EXPECT_EQ(Read(LoadMapFile, Cut(EncodeMapFile(1, 1, {0}, {many[0]}), 1)), 1);
  EXPECT_EQ(gLodgmentCount, 1);
}

TEST_F(MapHostile, UnsoundLodgmentRecordsAreRefused) {
  PlacementRecord bad{};
  bad.lodgmentData = 16;  // building name index past the 16 names
  // One bad record refuses the whole file: record 0 is sound, yet the count stays 0. The message
  // numbers records from 0.
  EXPECT_EQ(Read(LoadLodgmentFile, EncodeLodgmentFile({PlacementRecord{}, bad})), 0);
  EXPECT_NE(std::strstr(GetMapLoadError(), "lodgment record 1 has a bad lodgmentData"), nullptr) << GetMapLoadError();
  EXPECT_EQ(gLodgmentCount, 0);
}

TEST_F(MapHostile, SectorFiles) {
  SectorFileRecord s;
  s.tiles[0] = 9;
  struct {
    const char* what;
    Bytes bytes;
    int32_t ok;
    int32_t sectors;
  } cases[] = {
      {"9 x 10", EncodeSectorFile({s}, 9, 10), 0, 0},
      {"10 x 11", EncodeSectorFile({s}, 10, 11), 0, 0},
      {"huge", EncodeSectorFile({s}, 0x10000, 0x10000), 0, 0},
      {"header cut", Words({10}), 0, 0},
      {"last record cut", Cut(EncodeSectorFile({s, s, s}), 2), 1, 2},
      {"too many", EncodeSectorFile(std::vector<SectorFileRecord>(SECTOR_CAPACITY + 3, s)), 1, SECTOR_CAPACITY},
  };
  for (auto& c : cases) {
    // Empties the table first, so that the count belongs to this case alone and a refused file has
    // to leave it at 0.
    ResetSectorTable(0);
    EXPECT_EQ(Read(LoadSectorFile, c.bytes), c.ok) << c.what;
    EXPECT_EQ(gSectorCount, c.sectors) << c.what;
  }
  // Relies on the overfull file being the last case, since it alone fills the table up to its last
  // slot.
  EXPECT_EQ(gSectors[SECTOR_CAPACITY - 1].tiles[0], 9);
}

TEST_F(MapHostile, SectorsWithoutListsAndAttributes) {
  SectorFileRecord bare;
  bare.header[0] = 1;
  // Bit 15 of this word marks a sector without a tile list, so the 9 in its tiles is ignored; the
  // attribute is stored without the bit, as 2. The second sector has the fifteen lower bits set
  // and still gets its list, so no other bit of the word counts.
  bare.header[1] = 0x8000 | 2;
  bare.header[5] = 6;
  bare.tiles[0] = 9;
  SectorFileRecord listed = bare;
  listed.header[1] = 0x7FFF;
  ASSERT_EQ(Read(LoadSectorFile, EncodeSectorFile({bare, listed})), 1);
  ASSERT_EQ(gSectorCount, 2);
  EXPECT_EQ(gSectors[0].tiles, nullptr);
  EXPECT_EQ(gSectors[0].attributes[1], 2);
  ASSERT_NE(gSectors[1].tiles, nullptr);
  EXPECT_EQ(gSectors[1].tiles[0], 9);
  EXPECT_EQ(gSectors[1].attributes[0], 1);
  EXPECT_EQ(gSectors[1].attributes[1], 0x7FFF);
  EXPECT_EQ(GetSectorTiles(1), gSectors[1].tiles);
  EXPECT_EQ(GetSectorTiles(2), nullptr);
  // As a signed number this index would be -1 and slip under an upper bound check; index 2 above
  // is the first one past the count.
  EXPECT_EQ(GetSectorTiles(0xFFFFFFFFu), nullptr);
}

TEST_F(MapHostile, AddSectorAndAddTileRefuseAtCapacity) {
  // Also shows that a new sector gets the next index, counted from 0, until the table is full.
  for (int32_t i = 0; i < SECTOR_CAPACITY; ++i) ASSERT_EQ(AddSector(nullptr), i);
  EXPECT_EQ(AddSector(nullptr), -1);
  EXPECT_EQ(AddSectorWithoutList(), -1);
  uint16_t list[SECTOR_TILE_COUNT] = {5};
  EXPECT_EQ(AddSector(list), -1);
  // Both ways of adding a tile draw on the same three slots, and a refused call leaves the count
  // at 3.
  AllocateTileTablesSized(3);
  EXPECT_EQ(AddTile(nullptr), 0);
  EXPECT_EQ(AddTileWithoutPixels(), 1);
  EXPECT_EQ(AddTile(nullptr), 2);
  EXPECT_EQ(AddTile(nullptr), -1);
  EXPECT_EQ(AddTileWithoutPixels(), -1);
  EXPECT_EQ(gTileCount, 3);
}

// Only tiles of 32 x 32 are accepted. A file that ends after its header is sound and holds 0
// tiles, and three records short by one byte count as two.
TEST_F(MapHostile, TileFiles) {
  TileFileEntry t;
  t.words[0] = 6;
  struct {
    const char* what;
    Bytes bytes;
    int32_t ok;
    int32_t tiles;
  } cases[] = {
      {"16 x 32", EncodeTileFile({t}, 16, 32), 0, 0},
      {"32 x 64", EncodeTileFile({t}, 32, 64), 0, 0},
      {"header cut", Words({32}), 0, 0},
      {"last record cut", Cut(EncodeTileFile({t, t, t}), 1), 1, 2},
      {"header only", Words({32, 32}), 1, 0},
  };
  for (auto& c : cases) {
    EXPECT_EQ(Read(LoadTileFile, c.bytes), c.ok) << c.what;
    EXPECT_EQ(gTileCount, c.ok ? c.tiles : gTileCount) << c.what;
  }
  // The compacting load has to apply the same size rule as the direct one.
  EXPECT_EQ(Read(LoadTileFileCompacting, EncodeTileFile({t}, 8, 8)), 0);
}

TEST_F(MapHostile, TileLinksPastTheTableBecomeNone) {
  TileFileEntry t;
  // With three tiles the valid indexes are 0..2, so 3 is the first one out of range. The links of
  // the last tile, 2 and 1, are in range and must survive; 0 stands for no link.
  t.words[1] = 3;      // next frame: past the three tiles
  t.words[4] = 65535;  // replacement: far past
  TileFileEntry good = t;
  good.words[1] = 2;
  good.words[4] = 1;
  ASSERT_EQ(Read(LoadTileFile, EncodeTileFile({t, t, good})), 1);
  EXPECT_EQ(gTiles[1].nextFrame, 0);
  EXPECT_EQ(gTiles[1].replacement, 0);
  EXPECT_EQ(gTiles[2].nextFrame, 2);
  EXPECT_EQ(gTiles[2].replacement, 1);
}

TEST_F(MapHostile, MaskFilesLongerThanTheTableAreCut) {
  TileFileEntry t;
  WriteRaw("data/maps/m.TIL", EncodeTileFile({t, t}));
  std::vector<TileMask> masks(TILE_CAPACITY + 5);
  masks[1].rows[3] = 0xF0;
  // LoadTileFile is given only the tile file's name and finds the masks under the same base name.
  // Two tiles are loaded, and the mask of tile 1 must still arrive intact.
  WriteRaw("data/maps/m.MSK", EncodeMaskFile(masks));
  ASSERT_EQ(LoadTileFile("data\\maps\\m.TIL"), 1);
  EXPECT_EQ(gTileMasks[1].rows[3], 0xF0u);
}

TEST_F(MapHostile, UsesOfSectorsAndTilesPastTheirTables) {
  SetMapSize(3, 1);
  gMapCells[0] = 1;
  gMapCells[1] = 5000;  // past the sector table
  gMapCells[2] = 0;     // a sector without a list
  // The order of the adds fixes the indexes that the map cells use: the sector without a list
  // becomes 0 and the one with the list 1.
  AddSectorWithoutList();
  uint16_t list[SECTOR_TILE_COUNT] = {};
  list[0] = 65535;  // past the use counts
  list[1] = 2;
  list[2] = 1;
  AddSector(list);
  ResetTileTables(1);
  AddTile(nullptr);
  gTiles[1].replacement = 60000;  // a loaded tile naming a replacement past the counts
  EXPECT_EQ(CountUsedTiles(), 1 + 1);  // tile 0 (always) and tile 1
  // Tile 2 is named by the list and gets its use count, yet it does not add to the total of 2
  // above.
  EXPECT_EQ(gTileUseCounts[2], 1u);
  MarkAnimatedSectors();
  EXPECT_EQ(gAnimatedSectors[1], 0);
}

TEST_F(MapHostile, OverlayFiles) {
  OverlayFileEntry o;
  o.record.pixels = 1;
  o.record.width = 3;
  o.record.height = 2;
  o.pixels.assign(6, 0x1234);
  OverlayFileEntry wide = o;
  // 0x10000 x 0x10000 is 2^32, which is 0 in 32 bits. The product of the huge sides still fits 64
  // bits, but its size in bytes, twice that, does not.
  wide.record.width = 0x10000;
  wide.record.height = 0x10000;
  OverlayFileEntry huge = o;
  huge.record.width = 0xFFFFFFFF;
  huge.record.height = 0xFFFFFFFF;
  OverlayFileEntry empty = o;
  empty.record.width = 0;  // claims pixels of no size: has none
  struct {
    const char* what;
    Bytes bytes;
    int32_t ok;
    uint32_t count;
  } cases[] = {
      {"count past the records", Words({0xFFFFFFFF, 0}), 0, 0},
      {"count cut", Bytes{1, 0}, 0, 0},
      {"one record missing", Cut(EncodeOverlayFile({o, o}), 12 + 44), 0, 0},
      {"pixels missing", Cut(EncodeOverlayFile({o, o}), 1), 0, 0},
      {"w x h wraps 32 bits", EncodeOverlayFile({o, wide}), 0, 0},
      {"w x h wraps 64 bits when doubled", EncodeOverlayFile({huge, o}), 0, 0},
      {"no pixels of no size", EncodeOverlayFile({empty, o}), 1, 2},
      {"count 0", Words({0}), 1, 0},
      {"sound", EncodeOverlayFile({o, o}), 1, 2},
  };
  for (auto& c : cases) {
    EXPECT_EQ(Read(LoadOverlayFile, c.bytes), c.ok) << c.what;
    EXPECT_EQ(gOverlayCount, c.count) << c.what;
  }
  // Reads the last pixel of the second overlay, left in the tables by the sound case, which
  // therefore has to stay last.
  EXPECT_EQ(gOverlayPixels[1][5], 0x1234);
  // A missing overlay file counts as success and still clears the two overlays loaded before.
  EXPECT_EQ(LoadOverlayFile("data\\maps\\missing.OVL"), 1);
  EXPECT_EQ(gOverlayCount, 0u);
}

TEST_F(MapHostile, OverlaysPastWhatAGraphicWordNamesAreDropped) {
  std::vector<OverlayFileEntry> many(OVERLAY_CAPACITY + 2);
  many.back().record.pixels = 1;  // a dropped record's pixels are not needed
  many.back().record.width = 2;
  many.back().record.height = 2;
  many.back().pixels.assign(4, 1);
  // The 8 bytes cut off are the four 16-bit pixels of the last record, whose index
  // OVERLAY_CAPACITY + 1 is past the table.
  ASSERT_EQ(Read(LoadOverlayFile, Cut(EncodeOverlayFile(many), 8)), 1);
  EXPECT_EQ(gOverlayCount, OVERLAY_CAPACITY);
  EXPECT_EQ(LodgmentOverlayIndex(OVERLAY_CAPACITY - 1), static_cast<int32_t>(OVERLAY_CAPACITY - 1));
  // Cut to 16 bits, 0x10001 would name overlay 1; the whole value has to be compared.
  EXPECT_EQ(LodgmentOverlayIndex(0x10001), -1);
}

TEST_F(MapHostile, MissingOptionalFilesLeaveTheirTablesEmpty) {
  MapFileSet set = Build(FixtureMap());
  // Relies on the order in which Build lists the files: the map first, the height file second.
  set.files.erase(set.files.begin() + 1);  // the .hmp
  Write(set);
  LoadMapProject(set.projectPath.c_str());
  // The height grid has 100 entries for each map cell, one per tile of its 10 x 10.
  for (uint32_t i = 0; i < gMapWidth * gMapHeight * 100; ++i) ASSERT_EQ(gHeightGrid[i], 0);
  EXPECT_EQ(LoadLodgmentFile("data\\maps\\none.LOD"), 1);
  EXPECT_EQ(gLodgmentCount, 0);
}

class MapHostileDeath : public MapHostile {};

TEST_F(MapHostileDeath, ARefusedFileEndsTheLoadWithItsError) {
  MapFileSet set = Build(FixtureMap());
  FindMapFile(&set, ".OCT")->bytes = EncodeSectorFile({SectorFileRecord{}}, 8, 8);
  Write(set);
  // EXPECT_EXIT runs the load in a child process, so the exit does not end the test run, and
  // matches the text against what the child writes to stderr.
  EXPECT_EXIT(LoadMapProject(set.projectPath.c_str()), ::testing::ExitedWithCode(1),
              "fixture.OCT: sectors of 8 x 8 tiles");
}

TEST_F(MapHostileDeath, MissingRequiredFilesAndProject) {
  MapFileSet set = Build(FixtureMap());
  set.files.erase(set.files.begin());  // the .MAP
  Write(set);
  // A missing map file ends the load with this allocation message rather than one that names the
  // file. Nothing this load changes reaches the next check, which runs in a child of its own.
  EXPECT_EXIT(LoadMapProject(set.projectPath.c_str()), ::testing::ExitedWithCode(1), "Trying to Allocate 0 Bytes.");
  EXPECT_EXIT(LoadMapProject("data\\maps\\none.prj"), ::testing::ExitedWithCode(1), "Cannot open the map project");
}

}  // namespace
