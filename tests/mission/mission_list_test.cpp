// The multi-player mission list: which files it finds, the names and
// pictures of their MISSION_DESC lines, the scroll clamps and the choice.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/image_writers.h"
#include "mission/mission_list.h"
#include "net/net_services.h"
#include "os/os_paths.h"
#include "platform/file_test_support.h"

namespace {

namespace fs = std::filesystem;

class MissionListTest : public ::testing::Test {
 protected:
  // Paths are resolved against the temporary folder, and listings kept from an earlier test are
  // dropped so that the new files are found. The four arrow pictures are in place before a test
  // calls LoadMissionList.
  void SetUp() override {
    OsSetPathBase(folder.str().c_str());
    OsForgetFolderListings();
    for (const char* name : {"arrowup", "arrowdn", "arrowups", "arrowdns"}) Picture(std::string("data/tgas/") + name + ".tga");
  }
  // The list is freed first, while the base still points at this test's folder. Net mode and
  // selection are globals and would carry over into the next test.
  void TearDown() override {
    FreeMissionList();
    gNetMode = 0;
    gMissionListSelection = 0;
    OsSetPathBase(nullptr);
    OsForgetFolderListings();
  }
  void Picture(const std::string& relative) {
    std::vector<uint8_t> bytes = MakeTarga16(4, 4, std::vector<uint16_t>(16, 0x1234), true);
    file_test::WriteHostFile(folder.path / relative, std::string(bytes.begin(), bytes.end()));
  }
  void Mission(int32_t n, const std::string& text) {
    char name[32];
    std::snprintf(name, sizeof name, "data/missions/miss%02d.mis", n);
    file_test::WriteHostFile(folder.path / name, text);
  }
  file_test::TempFolder folder;
};

// Four files are written and three are listed. Only 50 has a quoted description; 64 has no
// MISSION_DESC and 70 has one without quotes, so both are named by number.
TEST_F(MissionListTest, FilesFiftyToNinetyNineWithoutSixtyToSixtyThree) {
  Picture("data/missions/desert.tga");
  Mission(50, "; a comment\r\nMENUPAGE x\r\nMISSION_DESC \"Desert_Storm\" data\\missions\\desert.tga\r\n");
  Mission(60, "MISSION_DESC \"Left out\"\r\n");
  Mission(64, "NIGHTMISSION 1\r\n");
  Mission(70, "MISSION_DESC no quotes here\r\n");
  LoadMissionList(428, 74);
  ASSERT_EQ(gMissionListCount, 3);
  EXPECT_EQ(gMissionList[0].mission, 50);
  EXPECT_STREQ(gMissionList[0].name, "Desert_Storm");
  EXPECT_EQ(gMissionList[0].picture.width, 4u);
  EXPECT_EQ(gMissionList[1].mission, 64);
  EXPECT_STREQ(gMissionList[1].name, "Mission 64");
  EXPECT_EQ(gMissionList[1].picture.pixels, nullptr);
  EXPECT_STREQ(gMissionList[2].name, "Mission 70");
  SelectMissionNumber(64);
  EXPECT_EQ(GetSelectedMission(), 64);
  // No row has mission 99, so the choice ends on the first row, mission 50.
  SelectMissionNumber(99);
  EXPECT_EQ(GetSelectedMission(), 50);
  // A selection from a peer past the list takes the first row.
  gMissionListSelection = 4000;
  EXPECT_EQ(GetSelectedMission(), 50);
}

// A row is 18 high, so ten rows in a window of 74 scroll to at most 180 - 74 = 106. When joining,
// the scroll comes from the selection, two rows above it: 5 * 18 - 36 = 54. The clamps to the end
// and to 0 follow.
TEST(MissionListScroll, ClampsInOrder) {
  const struct {
    int32_t scroll, count, height;
    bool joining;
    int32_t selection, want;
  } cases[] = {
      {27, 3, 74, false, 0, 0},   // 54 - 74 is below 1
      {999, 10, 74, false, 0, 106},
      {45, 10, 74, false, 0, 45},
      {0, 12, 74, true, 5, 54},
      {0, 12, 74, true, 11, 142},  // 162 clamped to 216 - 74
      {0, 12, 74, true, 1, 0},     // -18 becomes 0
  };
  for (const auto& c : cases)
    EXPECT_EQ(ClampMissionListScroll(c.scroll, c.count, c.height, c.joining, c.selection), c.want)
        << c.count << " entries, scroll " << c.scroll;
}

}  // namespace
