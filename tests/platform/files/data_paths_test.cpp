/*
 * Tests how a game path is turned into the path that is opened. The two mapping functions edit the
 * buffer in place, using folder settings held in globals, and tool modes switch both off. Since
 * these globals outlast a test, the fixture resets the folders on both sides and clears the mode
 * flags afterwards.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/command_line.h"
#include "platform/files/files.h"
#include "platform/files/folder_settings.h"

namespace {

// The pack test reuses dataFolder for the root folder.
struct MappingCase {
  const char* dataFolder;
  const char* in;
  const char* out;
};

class DataPaths : public ::testing::Test {
 protected:
  void SetUp() override { ResetFolderSettings(); }
  void TearDown() override {
    ResetFolderSettings();
    gOptModelViewer = gOptVagUtility = gOptToolMode = 0;
  }
};

// The path is put in upper case and its last "data\" is replaced by the data folder, whose own
// case is kept. The match may begin inside a name, as in "mydata\x". If "gamesave" occurs
// anywhere, even in the file name, only the case changes.
TEST_F(DataPaths, MapsTheLastDataFolderUnlessTheNameIsASave) {
  const MappingCase cases[] = {
      {"data\\", "data\\maps\\x.map", "data\\MAPS\\X.MAP"},
      {"D:\\game\\data\\", "data\\maps\\x.map", "D:\\game\\data\\MAPS\\X.MAP"},
      {"/opt/x/data\\", "Data\\Missions\\miss01.mis", "/opt/x/data\\MISSIONS\\MISS01.MIS"},
      {"D:\\game\\data\\", "data\\gamesave\\config.gam", "DATA\\GAMESAVE\\CONFIG.GAM"},
      {"D:\\game\\data\\", "data\\maps\\gamesave.txt", "DATA\\MAPS\\GAMESAVE.TXT"},
      {"D:\\game\\data\\", "data\\maps\\data\\x.map", "DATA\\MAPS\\D:\\game\\data\\X.MAP"},
      {"D:\\game\\data\\", "maps\\x.map", "MAPS\\X.MAP"},
      {"D:\\game\\data\\", "data/maps/x.map", "DATA/MAPS/X.MAP"},  // only "\" ends the folder name
      {"D:\\game\\data\\", "mydata\\x", "MYD:\\game\\data\\X"},
      {"D:\\game\\data\\", "", ""},
  };
  for (const auto& c : cases) {
    std::snprintf(gDataFolder, FOLDER_SETTING_SIZE, "%s", c.dataFolder);
    char path[FILE_PATH_SIZE];
    std::snprintf(path, sizeof path, "%s", c.in);
    MapDataPath(path);
    EXPECT_STREQ(path, c.out) << c.in;
  }
}

// The root goes in front of "data\", which stays in lower case, and a gamesave folder makes no
// exception here.
TEST_F(DataPaths, ThePackLiesUnderTheRootFolder) {
  const MappingCase cases[] = {
      {"", "data\\bigfile.dat", "data\\BIGFILE.DAT"},
      {"C:\\Games\\X\\", "data\\bigfile.dat", "C:\\Games\\X\\data\\BIGFILE.DAT"},
      {"/opt/x/", "data\\gamesave\\bigfile.dat", "/opt/x/data\\GAMESAVE\\BIGFILE.DAT"},
  };
  for (const auto& c : cases) {
    std::snprintf(gRootFolder, FOLDER_SETTING_SIZE, "%s", c.dataFolder);
    char path[FILE_PATH_SIZE];
    std::snprintf(path, sizeof path, "%s", c.in);
    MapDataPathToRoot(path);
    EXPECT_STREQ(path, c.out) << c.in;
  }
}

TEST_F(DataPaths, ToolModesLeavePathsAlone) {
  std::snprintf(gDataFolder, FOLDER_SETTING_SIZE, "/elsewhere/");
  int32_t* flags[] = {&gOptModelViewer, &gOptVagUtility, &gOptToolMode};
  // Each flag is set alone, so any one of them must be enough to keep even the letter case.
  for (int32_t* flag : flags) {
    *flag = 1;
    char path[FILE_PATH_SIZE] = "data\\maps\\x.map";
    MapDataPath(path);
    EXPECT_STREQ(path, "data\\maps\\x.map");
    MapDataPathToRoot(path);
    EXPECT_STREQ(path, "data\\maps\\x.map");
    *flag = 0;
  }
}

TEST_F(DataPaths, LongResultsAreCutToTheBuffer) {
  std::snprintf(gDataFolder, FOLDER_SETTING_SIZE, "%s", std::string(200, 'f').c_str());
  char path[FILE_PATH_SIZE];
  std::snprintf(path, sizeof path, "data\\%s", std::string(150, 'n').c_str());
  MapDataPath(path);
  // The full result would have 350 characters. 255 fit before the terminator: the 200 of the
  // folder and 55 of the name.
  EXPECT_EQ(std::string(path), std::string(200, 'f') + std::string(55, 'N'));
  char small[12] = "data\\ab.map";
  std::snprintf(gDataFolder, FOLDER_SETTING_SIZE, "/opt/x/data/");
  MapDataPath(small, sizeof small);
  // The 12-byte buffer holds 11 characters, which end just before the folder's last slash.
  EXPECT_STREQ(small, "/opt/x/data");
}

}  // namespace
