/*
 * Checks the reader of the resource file that belongs to a tile set. Most tests describe a file as
 * a GlobalResourceFile, let the writer turn it into text on disk, and have LoadGlobalResourceFile
 * read it back. They then look at the global tables it fills, gGlobalResources and gPackages, and
 * at the messages it puts on stderr. Errors that end the program are tested with EXPECT_EXIT,
 * which runs the loader in a child process.
 */
#include <cstring>
#include <string>

#include "formats/global_resource_writer.h"
#include "mission/blocks/global_resource_file.h"
#include "mission_test_support.h"
#include "world/objects/global_resources.h"
#include "world/map/tile_store.h"

namespace {

class GlobalResourceTest : public MissionTest {
 protected:
  // The base set-up runs first, before its folder is used. Tile set 1 makes the loader look for
  // desert.res, the name Read writes to; the two must change together.
  void SetUp() override {
    MissionTest::SetUp();
    std::filesystem::create_directories(folder.Path("data/maps"));
    FreeGlobalResources();
    gTileSet = 1;
  }
  void TearDown() override {
    FreeGlobalResources();
    gTileSet = 0;
    MissionTest::TearDown();
  }
  // Writes the desert's file and reads it; returns what the message boxes said.
  std::string Read(const GlobalResourceFile& f, int32_t expected = 0) {
    std::string error;
    // EXPECT_TRUE, because the ASSERT macros cannot be used in a function that returns a value. A
    // failed write is recorded and the read still goes ahead.
    EXPECT_TRUE(WriteGlobalResourceFile(folder.Path("data/maps/desert.res"), f, &error)) << error;
    ::testing::internal::CaptureStderr();
    // A reported line does not change the result: tests that expect messages still expect 0 here.
    // A missing file gives 1.
    EXPECT_EQ(LoadGlobalResourceFile(), expected);
    return ::testing::internal::GetCapturedStderr();
  }
  static GlobalResourceFile OneUnit(const std::vector<std::string>& lines) {
    GlobalResourceFile f;
    f.blocks.push_back({"UNIQUE_RESOURCE", "Unit", "", lines});
    return f;
  }
};

TEST(GlobalResourceFiles, TheTileSetChoosesTheFile) {
  EXPECT_STREQ(GlobalResourceFileName(0), "data\\maps\\global.res");
  EXPECT_STREQ(GlobalResourceFileName(1), "data\\maps\\desert.res");
  EXPECT_STREQ(GlobalResourceFileName(2), "data\\maps\\snow.res");
  EXPECT_STREQ(GlobalResourceFileName(3), "data\\maps\\jungle.res");
  // A tile set without a file of its own falls back to global.res.
  EXPECT_STREQ(GlobalResourceFileName(7), "data\\maps\\global.res");
}

// SetUp makes the maps folder but puts no desert.res in it, so the loader finds nothing to open.
TEST_F(GlobalResourceTest, AMissingFileIsReportedAndReadsNothing) {
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(LoadGlobalResourceFile(), 1);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("No Global Resource File Found!"), std::string::npos);
  EXPECT_EQ(gGlobalResourceCount, 0);
}

TEST_F(GlobalResourceTest, KeywordsFillTheRecordOnceItHasAGraphic) {
  const std::string said = Read(OneUnit({
      "TYPE SEA",  // before the first graphic: ignored
      "SPEED 9.0", "2DFILE data\\art\\a.tga", "SPEED 2.5", "VISUAL_RANGE 300", "STEALTH_FACTOR 40",
      "RANGE 10 20 30 40", "ORDINANCE Shell 1 2 3 4 5 4", "GRAVEL 0.25", "OILFIELD 0.75", "THERMOFIELD 0.5",
  }));
  EXPECT_EQ(said, "");
  ASSERT_EQ(gGlobalResourceCount, 1);
  const ResourceRecord& r = gGlobalResources[0];
  EXPECT_STREQ(r.name, "Unit");
  // Still the default, since TYPE SEA came before the graphic.
  EXPECT_EQ(r.type, RESOURCE_GENERIC);
  EXPECT_FLOAT_EQ(r.speed, 2.5f);
  EXPECT_EQ(r.visualRange, 300);
  EXPECT_EQ(r.stealthFactor, 40);
  // RANGE fills slots 0 to 3. Slot 4 comes from the ORDINANCE line, whose last number picks the
  // slot: of "1 2 3 4 5 4", the first 1 is the value, the first 4 the range and 5 the cost.
  EXPECT_EQ(r.ordnanceRange[0], 10);
  EXPECT_EQ(r.ordnanceRange[3], 40);
  EXPECT_STREQ(r.ordnanceNames[4], "Shell");
  EXPECT_EQ(r.ordnanceValue[4], 1);
  EXPECT_EQ(r.ordnanceRange[4], 4);
  EXPECT_EQ(r.ordnanceCost[4], 5);
  EXPECT_FLOAT_EQ(r.terrainFactors[4], 0.25f);
  EXPECT_FLOAT_EQ(r.terrainFactors[15], 0.75f);
  // The seventeenth factor is dropped: visualRange, right behind the sixteen, keeps its value.
  EXPECT_EQ(r.visualRange, 300);
  EXPECT_NE(r.image.pixels, nullptr);
  EXPECT_EQ(r.graphicKind, 0);
}

// This grammar folds LANDBASE and LANDBARRIER into plain LAND, and a word it does not know leaves
// the record GENERIC instead of stopping the read.
TEST_F(GlobalResourceTest, TypeWordsAreTheFilesOwn) {
  const struct {
    const char* word;
    int32_t type;
  } cases[] = {{"LANDBASE", RESOURCE_LAND}, {"LANDBARRIER", RESOURCE_LAND}, {"LODGETRANSPORT", RESOURCE_LODGETRANSPORT},
               {"TRANSPORT", RESOURCE_TRANSPORT}, {"SMALLBULLET", RESOURCE_SMALLBULLET}, {"NOTHING", RESOURCE_GENERIC}};
  for (const auto& c : cases) {
    // Every case looks at record 0, so the record of the case before has to go first.
    FreeGlobalResources();
    Read(OneUnit({"2DFILE data\\art\\a.tga", std::string("TYPE ") + c.word}));
    ASSERT_EQ(gGlobalResourceCount, 1) << c.word;
    EXPECT_EQ(gGlobalResources[0].type, c.type) << c.word;
  }
}

TEST_F(GlobalResourceTest, AllPassSetsAllSixteenFactors) {
  Read(OneUnit({"2DFILE data\\art\\a.tga", "ALLPASS 0.5"}));
  ASSERT_EQ(gGlobalResourceCount, 1);
  for (float f : gGlobalResources[0].terrainFactors) EXPECT_FLOAT_EQ(f, 0.5f);
}

// Tests both sides of the limit: 31 characters are kept whole, while 32 are reported and leave the
// name empty. The block is not dropped, so the second one still lands at index 1.
TEST_F(GlobalResourceTest, ANameOfThirtyTwoCharactersIsRefused) {
  GlobalResourceFile f;
  const std::string name(32, 'N');
  f.blocks.push_back({"UNIQUE_RESOURCE", name, "", {"2DFILE data\\art\\a.tga", "SPEED 3.0"}});
  f.blocks.push_back({"UNIQUE_RESOURCE", std::string(31, 'M'), "", {"2DFILE data\\art\\b.tga"}});
  const std::string said = Read(f);
  EXPECT_NE(said.find("Resource Name:" + name + " is to long\nMust Be 32 characters or Less."), std::string::npos)
      << said;
  EXPECT_NE(said.find("(data\\maps\\desert.res, line 2)"), std::string::npos) << said;
  ASSERT_EQ(gGlobalResourceCount, 2);
  EXPECT_STREQ(gGlobalResources[0].name, "");
  EXPECT_FLOAT_EQ(gGlobalResources[0].speed, 3.0f);  // the record is kept
  EXPECT_EQ(std::string(gGlobalResources[1].name), std::string(31, 'M'));
}

// The first 2DDIRFILE is the record's main graphic and the second adds nothing. The 2DFILE and
// 2DANIM lines that follow become links 0 and 1, so four graphic lines give a linkCount of 2.
TEST_F(GlobalResourceTest, ASecondDirFileIsIgnoredAndLinksCount) {
  Read(OneUnit({"2DDIRFILE data\\art\\a.tga", "2DDIRFILE data\\art\\b.tga", "2DFILE data\\art\\c.tga",
                "2DANIM data\\art\\set.spt"}));
  ASSERT_EQ(gGlobalResourceCount, 1);
  EXPECT_EQ(gGlobalResources[0].linkCount, 2);
  EXPECT_NE(gGlobalResources[0].linkAnimations[0].pixels, nullptr);
  EXPECT_NE(gGlobalResources[0].linkAnimations[1].pixels, nullptr);
}

// The same ICON line is tried on both sides of the graphic. The early one is reported and skipped,
// and reading goes on to the later one.
TEST_F(GlobalResourceTest, AnIconBeforeTheFirstGraphicIsReported) {
  const std::string said = Read(OneUnit({"ICON data\\art\\d.tga", "2DFILE data\\art\\a.tga", "ICON data\\art\\d.tga"}));
  EXPECT_NE(said.find("Resource Must Be Generated First.\n(data\\maps\\desert.res, line 2)"), std::string::npos)
      << said;
  ASSERT_EQ(gGlobalResourceCount, 1);
  EXPECT_NE(gGlobalResources[0].icon.pixels, nullptr);  // the second ICON line, after the graphic
}

// Directions run from 0 to 15. The lines for 16 and -1 are passed over without a message, unlike a
// bad ordnance slot, which is reported.
TEST_F(GlobalResourceTest, DirectionFramesOutsideTheSetLoadNothing) {
  const std::string said = Read(OneUnit({"2DSPTANIM data\\art\\set.spt 0", "2DSPTANIM data\\art\\set.spt 15",
                                         "2DSPTANIM data\\art\\set.spt 16", "2DSPTANIM data\\art\\set.spt -1"}));
  EXPECT_EQ(said, "");
  ASSERT_EQ(gGlobalResourceCount, 1);
  const ResourceRecord& r = gGlobalResources[0];
  EXPECT_NE(r.directionImages[0].pixels, nullptr);
  // Both fields point at the same pixels, so code that frees a record must release that buffer
  // once, not through each field.
  EXPECT_EQ(r.image.pixels, r.directionImages[0].pixels);
  EXPECT_NE(r.directionImages[15].pixels, nullptr);
  EXPECT_EQ(r.frameMode, 1);
  // Repeated 2DSPTANIM lines fill directions; they do not count as links.
  EXPECT_EQ(r.linkCount, 0);
}

TEST_F(GlobalResourceTest, OrdnanceSlotsPastFourAreReportedAndLeftOut) {
  const std::string said = Read(OneUnit({"2DFILE data\\art\\a.tga", "ORDINANCE Shell 1 2 3 4 5 5",
                                         "ORDINANCE Bomb 1 2 3 4 5 -1"}));
  EXPECT_NE(said.find("Ordinance Shell: slot 5 is not 0..4.\n(data\\maps\\desert.res, line 3)"), std::string::npos)
      << said;
  EXPECT_NE(said.find("Ordinance Bomb: slot -1"), std::string::npos) << said;
  // A bad slot is not moved to the nearest good one: all five names stay empty.
  for (const auto& name : gGlobalResources[0].ordnanceNames) EXPECT_STREQ(name, "");
}

TEST_F(GlobalResourceTest, PackagesKeepTheirNamesAndTheFileLimits) {
  GlobalResourceFile f;
  std::vector<std::string> entries = {"DESC \"Many\"", "ICON data\\art\\a.tga"};
  // Two more than a package holds: 20 are kept and the message counts the 2 left out.
  for (int i = 0; i < 22; ++i) entries.push_back("ENTRY Jeep 1 SUBORDINATE GROUND MOVE");
  f.blocks.push_back({"PACKAGE_RESOURCE", "Big_Group", "BUILDING", entries});
  f.trailer = {"ENEMY_PACKAGES"};
  f.trailerBlocks.push_back({"PACKAGE_RESOURCE", "Lodge_Team", "SEA",
                             {"ENTRY Boat 1 CHILDLODGE GROUND ASSIGNLODGMENT", "ENTRY Boat 1 PCKLODGE"}});
  const std::string said = Read(f);
  EXPECT_NE(said.find("Package Big_Group: more than 20 entries, 2 left out."), std::string::npos) << said;
  ASSERT_EQ(gPackageCount, PACKAGE_RESERVED + 2);
  // The ENEMY_PACKAGES line marks where the opponent's packages begin. File packages are stored
  // after the reserved slots, so Big_Group takes the first free one and Lodge_Team, the first
  // after the marker, the next.
  EXPECT_EQ(gEnemyPackageStart, PACKAGE_RESERVED + 1);
  const PackageRecord& big = gPackages[PACKAGE_RESERVED];
  EXPECT_STREQ(big.name, "Big_Group");
  EXPECT_EQ(big.kind, -1);  // no BUILDING kind here
  EXPECT_EQ(big.memberCount, PACKAGE_MEMBERS);
  EXPECT_EQ(big.icon.pixels, nullptr);  // no ICON line in this grammar
  const PackageRecord& lodge = gPackages[PACKAGE_RESERVED + 1];
  EXPECT_EQ(lodge.kind, 2);
  EXPECT_EQ(lodge.members[0].role, PACKAGE_ROLE_CHILD);  // CHILDLODGE is only CHILD here
  EXPECT_EQ(lodge.members[0].order, 1);                  // and ASSIGNLODGMENT no order
  EXPECT_EQ(lodge.members[1].role, PACKAGE_ROLE_NONE);
}

TEST_F(GlobalResourceTest, PackagesPastTheHundredthAreReported) {
  GlobalResourceFile f;
  // Makes one package more than fits, P0 to P97. The first 97 fill the table behind the reserved
  // slots, and P97 is the one reported.
  for (int i = 0; i < PACKAGE_SLOTS - PACKAGE_RESERVED + 1; ++i)
    f.blocks.push_back({"PACKAGE_RESOURCE", std::string("P").append(std::to_string(i)), "LAND", {"ENTRY Jeep 1 PRIMARY"}});
  const std::string said = Read(f);
  EXPECT_EQ(gPackageCount, PACKAGE_SLOTS);
  EXPECT_NE(said.find("Package P97: the file holds more than 97 packages."), std::string::npos) << said;
}

// Each block has a graphic, which would create a record in a UNIQUE_RESOURCE block; the count of 0
// shows that these block types are skipped whole.
TEST_F(GlobalResourceTest, SkippedBlocksAndOtherLinesReadNothing) {
  GlobalResourceFile f;
  f.blocks.push_back({"TRAIL_RESOURCE", "Dust", "", {"2DFILE data\\art\\a.tga"}});
  f.blocks.push_back({"GENERIC_RESOURCE", "Thing", "", {"2DFILE data\\art\\a.tga"}});
  f.blocks.push_back({"NUKE_RESOURCE", "Boom", "", {"2DFILE data\\art\\a.tga"}});
  Read(f);
  EXPECT_EQ(gGlobalResourceCount, 0);
}

TEST_F(GlobalResourceTest, AFifthLinkIsFatal) {
  std::vector<std::string> lines = {"2DFILE data\\art\\a.tga"};
  for (int i = 0; i < 5; ++i) lines.push_back("2DFILE data\\art\\b.tga");
  std::string error;
  // The file is written before the exit test and must be there, or the loader would take the
  // missing-file path and return instead of exiting.
  ASSERT_TRUE(WriteGlobalResourceFile(folder.Path("data/maps/desert.res"), OneUnit(lines), &error));
  EXPECT_EXIT(LoadGlobalResourceFile(), ::testing::ExitedWithCode(1),
              "Object has Too Many Links...\n\\(data.maps.desert.res, line 7\\)");
}

TEST_F(GlobalResourceTest, AMissingPictureIsFatalAndNamesTheLine) {
  std::string error;
  ASSERT_TRUE(WriteGlobalResourceFile(folder.Path("data/maps/desert.res"),
                                      OneUnit({"SPEED 1.0", "2DFILE data\\art\\gone.tga"}), &error));
  // The expected text is a pattern: the brackets are escaped, and the dots in the paths also match
  // the backslashes.
  EXPECT_EXIT(LoadGlobalResourceFile(), ::testing::ExitedWithCode(1),
              "Bad Targa Filename data.art.gone.tga\n\\(data.maps.desert.res, line 3\\)");
}

TEST_F(GlobalResourceTest, FreeingEmptiesTheTable) {
  Read(OneUnit({"2DFILE data\\art\\a.tga", "2DTRANSFILE data\\art\\b.tga data\\art\\c.tga", "LINKEDRESOURCE"}));
  ASSERT_EQ(gGlobalResourceCount, 1);
  EXPECT_EQ(gGlobalResources[0].linkedFrom, 1);
  FreeGlobalResources();
  // The table outlives the call, so record 0 can still be read. TearDown frees once more after
  // this, so FreeGlobalResources has to cope with an already empty table.
  EXPECT_EQ(gGlobalResourceCount, 0);
  EXPECT_EQ(gGlobalResources[0].image.pixels, nullptr);
}

}  // namespace
