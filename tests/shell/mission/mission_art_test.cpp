// The mission art's round trip through the sample art's writers: what the
// set-up loads, the teardown gives back, and every free is safe twice and
// before anything was loaded.
#include <gtest/gtest.h>

#include <string>

#include "art/gauge_art_writer.h"
#include "os/os_paths.h"
#include "platform/graphics/colour_tables.h"
#include "platform/device3d.h"
#include "platform/file_test_support.h"
#include "platform/files/files.h"
#include "platform/memory.h"
#include "art/popup_art_writer.h"
#include "shell/mission/camera_keys.h"
#include "shell/mission/mission_art.h"
#include "shell/screens/popups.h"
#include "view/clock_gauges.h"
#include "view/view_art.h"
#include "art/view_art_writer.h"

namespace {

// Walks the whole block table. The pointer is tested as well as the tag, so that an empty slot
// does not count whatever its tag holds.
int32_t BlocksWithTag(uint32_t tag) {
  int32_t n = 0;
  for (int32_t i = 0; i < MEMORY_BLOCK_SLOTS; ++i) n += gMemoryBlocks.pointer[i] && gMemoryBlocks.tag[i] == tag;
  return n;
}

// Gives the tag of the block that starts exactly at p, or -1 if the table has none. Pass a
// non-null pointer, since null would match an empty slot.
int32_t TagOf(const void* p) {
  for (int32_t i = 0; i < MEMORY_BLOCK_SLOTS; ++i)
    if (gMemoryBlocks.pointer[i] == p) return static_cast<int32_t>(gMemoryBlocks.tag[i]);
  return -1;
}

class MissionArtTest : public ::testing::Test {
 protected:
  file_test::TempFolder folder;
  void SetUp() override {
    ClosePackFile();
    OsSetPathBase(folder.str().c_str());
    std::string error;
    ASSERT_TRUE(WriteGaugeArt(folder.str(), &error)) << error;
    ASSERT_TRUE(WriteViewArt(folder.str(), &error)) << error;
    ASSERT_TRUE(WritePopupArt(folder.str(), &error)) << error;
    // The art was written after the folder may have been listed; dropping the listings makes the
    // new files visible to the loaders.
    OsForgetFolderListings();
    gHardware3D = 0;
    // Art left by an earlier test would be freed by the first loader and distort the block counts,
    // so each test starts without it.
    FreeMissionArt();
  }
  void TearDown() override {
    // The art, the allocation tag and the path base are global, so they are put back for whatever
    // test runs next in this process.
    FreeMissionArt();
    SetAllocTag(ALLOC_TAG_PERMANENT);
    OsSetPathBase(nullptr);
    OsForgetFolderListings();
  }
  static void LoadTheMissionsArt() {
    // Blocks take the tag in force when they are allocated, so it must be set before loading for
    // the game-tag counts to see them.
    SetAllocTag(ALLOC_TAG_GAME);
    LoadMissionArt();  // everything the mission set-up loads
  }
};

TEST_F(MissionArtTest, LoadingThenFreeingAMissionsArtLeavesNoBlocks) {
  // Other code may already hold blocks, so the test compares against these starting counts and not
  // against 0.
  const int32_t game = BlocksWithTag(ALLOC_TAG_GAME), permanent = BlocksWithTag(ALLOC_TAG_PERMANENT);
  LoadTheMissionsArt();
  ASSERT_NE(gClockImages[CLOCK_COVER].pixels, nullptr);
  ASSERT_EQ(gClockImages[CLOCK_FIRST_FRAME + 16].width, static_cast<uint32_t>(CLOCK_ART_SIDE));
  ASSERT_NE(gRecordButtons[9].pixels, nullptr);
  ASSERT_NE(gGlowAlphaImage.pixels, nullptr);
  // The built-in picture: a ring on its key colour (the corner), a white centre.
  ASSERT_NE(gMissionBuiltInImage.pixels, nullptr);
  ASSERT_EQ(gMissionBuiltInImage.width, static_cast<uint32_t>(MISSION_BUILT_IN_SIZE));
  ASSERT_EQ(gMissionBuiltInImage.height, static_cast<uint32_t>(MISSION_BUILT_IN_SIZE));
  EXPECT_EQ(gMissionBuiltInImage.keyColour, gMissionBuiltInImage.pixels[0]);
  EXPECT_EQ(gMissionBuiltInImage.pixels[8 * MISSION_BUILT_IN_SIZE + 8], 0xFFFF);
  // The index is row times width plus column: row 8, column 2 lies on the ring, while row 8,
  // column 8 above is the centre.
  EXPECT_NE(gMissionBuiltInImage.pixels[8 * MISSION_BUILT_IN_SIZE + 2], gMissionBuiltInImage.keyColour);
  // 20 clock images, 10 buttons, 4 light filters, 4 arrows, the built-in picture at least.
  EXPECT_GE(BlocksWithTag(ALLOC_TAG_GAME) - game, 39);
  // The side marks are permanent blocks: the end-of-game sweep leaves them.
  EXPECT_EQ(TagOf(gSideMarks[0].pixels), static_cast<int32_t>(ALLOC_TAG_PERMANENT));
  // An exact match: one permanent block per side mark frame and nothing else under that tag.
  EXPECT_EQ(BlocksWithTag(ALLOC_TAG_PERMANENT) - permanent, SIDE_MARK_FRAMES);
  FreeMissionArt();
  EXPECT_EQ(BlocksWithTag(ALLOC_TAG_GAME), game);
  EXPECT_EQ(BlocksWithTag(ALLOC_TAG_PERMANENT), permanent);
  EXPECT_EQ(gSideMarks[0].pixels, nullptr);
  EXPECT_EQ(gClockImages[CLOCK_MASK].width, 0u);
  EXPECT_EQ(gMissionBuiltInImage.pixels, nullptr);
  FreeMissionArt();  // twice
  EXPECT_EQ(BlocksWithTag(ALLOC_TAG_GAME), game);
}

TEST_F(MissionArtTest, EachLoaderFreesWhatItLoadsFirst) {
  LoadTheMissionsArt();
  // Counted with everything loaded. A loader that kept its old images would raise a count, and one
  // that reloaded them under the other tag would shift both.
  const int32_t game = BlocksWithTag(ALLOC_TAG_GAME), permanent = BlocksWithTag(ALLOC_TAG_PERMANENT);
  LoadSideMarks();
  LoadLightFilters();
  LoadRecordButtons();
  LoadMissionViewArt();
  LoadMissionBuiltInImage();
  EXPECT_EQ(BlocksWithTag(ALLOC_TAG_GAME), game);
  EXPECT_EQ(BlocksWithTag(ALLOC_TAG_PERMANENT), permanent);
}

TEST_F(MissionArtTest, AMissingClockImageIsFatal) {
  // The file is removed after the set-up wrote it, so the listings have to be dropped again before
  // the loader looks for it.
  std::remove((folder.str() + "/data/clock/clock9.tga").c_str());
  OsForgetFolderListings();
  // The death test runs in a child process, so this one survives. The text is matched against the
  // error output, which must therefore name the missing file.
  EXPECT_DEATH(LoadClockImages(), "clock9");
}

TEST_F(MissionArtTest, FreeingAllGameDataIsSafeBeforeAMissionAndTwice) {
  // Two calls with no mission art loaded: the first has nothing of a mission to free, and the
  // second meets what the first left.
  FreeAllGameData();
  FreeAllGameData();
  LoadTheMissionsArt();
  FreeAllGameData();
  EXPECT_EQ(gClockImages[CLOCK_MASK].pixels, nullptr);
  EXPECT_EQ(gRecordButtons[0].pixels, nullptr);
  // Compared with 0 and not with a starting count, because this call must leave no block at all
  // under the game tag, whoever allocated it.
  EXPECT_EQ(BlocksWithTag(ALLOC_TAG_GAME), 0);
  // What the blitters of later screens need again.
  BuildColourTables();
  BuildMultiplyTable();
}

}  // namespace
