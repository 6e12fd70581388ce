/*
 * Checks in which order a mission's files are read and what each read leaves in the globals. The
 * tests write small .mis, .fis and .trg files into a scratch folder that is made the current
 * directory, call the loaders and compare the recorded load steps with an expected string.
 * LoadMissionTriggersAndHeader does the read before a briefing, LoadMission the definitions, and
 * StartMissionObjects afterwards places the objects of the mission loaded last. The log and the
 * header names are globals, so set-up empties them before each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lodgment_test_support.h"
#include "mission/mission_header.h"
#include "os/os_paths.h"
#include "platform/graphics/cursors.h"
#include "mission/mission_loading.h"
#include "mission/parse_context.h"
#include "mission/skirmish_setup.h"
#include "mission/triggers/trigger_records.h"
#include "formats/image_writers.h"
#include "formats/mission_lodgment_writer.h"
#include "repro_inputs.h"
#include "test_paths.h"
#include "world/objects/resource_record.h"
#include "world/objects/resource_store.h"

namespace fs = std::filesystem;

namespace {

// Mission files in a scratch data folder the test runs in.
class MissionLoading : public LodgmentWorld {
 protected:
  void SetUp() override {
    LodgmentWorld::SetUp();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The test's name is part of the folder name, so tests with different names do not share
    // files. Leftovers of an interrupted run are removed before the folder is made again.
    folder_ = TestScratchPath(std::string("dovrak-mission-") + info->name());
    fs::remove_all(folder_);
    fs::create_directories(folder_ / "data" / "missions");
    // Kept before the change of directory, because TearDown has to go back there. The mission
    // paths are relative, so they resolve inside the scratch folder from here on.
    previous_ = fs::current_path();
    fs::current_path(folder_);
    // The resource blocks' picture.
    fs::create_directories(folder_ / "data" / "tgas");
    std::string error;
    ASSERT_TRUE(WriteFileBytes((folder_ / "data" / "tgas" / "border.tga").string(),
                               MakeTarga16(2, 2, std::vector<uint16_t>(4, 0x7FFF), false), &error))
        << error;
    ClearMissionLoadSteps();
    gMenuPageName[0] = gMapProjectName[0] = gMissionPictureName[0] = '\0';
    gHasMissionDescription = 0;
  }
  void TearDown() override {
    // The folder has to be left before it is removed; some platforms refuse to delete the current
    // directory.
    fs::current_path(previous_);
    fs::remove_all(folder_);
    FreeAllResources();
    LodgmentWorld::TearDown();
  }
  void Write(const std::string& name, const std::string& text) {
    // Binary mode keeps the \r\n endings as they are. A text stream on Windows would add another
    // \r, and the file size would no longer match the text length that MissionFileExists is
    // compared with.
    std::ofstream out(folder_ / "data" / "missions" / name, std::ios::binary);
    out << text;
  }
  // Joins the recorded steps with single spaces, so one string comparison checks both which steps
  // ran and their order.
  std::string Steps() {
    std::string s;
    for (int32_t i = 0; i < MissionLoadStepCount(); ++i) s += std::string(i ? " " : "") + MissionLoadStep(i);
    return s;
  }
  fs::path folder_, previous_;
};

// The names differ from those the tests put in the .fis twin, so a global's value tells which file
// it was read from.
const char* const kMission07 =
    "MENUPAGE brief_mis.swt\r\n"
    "MISSION_DESC from the mission file\r\n"
    "PROJECT data\\maps\\mis.prj\r\n";

// The Scout block stands before the LODGE line that uses it. The EXTRA line gives the object side
// 1, id 9, trigger kind 3 and script 2, which the lodgment test looks up again.
std::string Mission07Definitions() {
  return std::string(kMission07) + FormatSimpleResourceBlock("Scout", "LAND", 0) +
         "; objects\r\nLODGE Scout 0 100 100 0 0 0 0 0\r\nEXTRA 0 1 9 3 2 0 NONE\r\n";
}

TEST_F(MissionLoading, TheHeaderComesFromTheFisTheDefinitionsFromTheMis) {
  Write("miss07.mis", Mission07Definitions());
  Write("miss07.fis", "XMENUPAGEX brief_fis.swt\r\nMISSION_DESC from the twin\r\nMYPROJECT data\\maps\\fis.prj\r\n");
  LoadMissionTriggersAndHeader(7);
  EXPECT_STREQ(gMenuPageName, "brief_fis.swt") << "MENUPAGE and PROJECT are substrings here";
  EXPECT_STREQ(gMapProjectName, "data\\maps\\fis.prj");
  // The picture name is derived from the PROJECT line: the same path with .prj replaced by .TGA.
  EXPECT_STREQ(gMissionPictureName, "data\\maps\\fis.TGA");
  // The description keeps the whole line, keyword included.
  EXPECT_STREQ(gMissionDescription, "MISSION_DESC from the twin");
  EXPECT_STREQ(gMissionPath, "data\\missions\\miss07.fis");
  LoadMission(7);
  EXPECT_GE(FindResourceByName("Scout"), 1) << "the definitions come from the .mis";
  EXPECT_STREQ(gMapProjectName, "data\\maps\\mis.prj") << "the definitions pass reads the header words too";
  // The log runs over both calls: the first two steps belong to the header read, the last two to
  // LoadMission.
  EXPECT_EQ(Steps(), "clear-tables header-fis clear-tables definitions");
}

TEST_F(MissionLoading, WithoutFisTheHeaderComesFromTheMis) {
  Write("miss07.mis", Mission07Definitions());
  LoadMissionTriggersAndHeader(7);
  EXPECT_STREQ(gMenuPageName, "brief_mis.swt");
  EXPECT_STREQ(gMissionPath, "data\\missions\\miss07.mis");
  EXPECT_EQ(Steps(), "clear-tables header-mis");
}

// The front end's header read shows the busy cursor while the file is open
// and gives the page its own cursor back.
std::vector<std::string> gOpenedWithCursor;
// Notes the cursor set at the moment a file is opened. After the load it could no longer be seen,
// since the page's cursor is back by then.
void RecordCursorAtOpen(const char* hostPath) {
  gOpenedWithCursor.push_back(std::string(hostPath) + " " + std::to_string(GetCursorSet()));
}

TEST_F(MissionLoading, TheHeaderIsReadUnderTheBusyCursor) {
  Write("miss07.mis", Mission07Definitions());
  // Set 4 plays the page's cursor. It differs from the busy set 10, so both the change and the
  // return show.
  SelectCursorSet(4);
  gOpenedWithCursor.clear();
  OsSetOpenObserver(RecordCursorAtOpen);
  EXPECT_EQ(LoadMissionHeaderAndClearMap(7), 1);
  // The observer is taken out as soon as the load returns, so later opens are not recorded.
  OsSetOpenObserver(nullptr);
  EXPECT_EQ(GetCursorSet(), 4);
  SelectCursorSet(0);
  EXPECT_STREQ(gMenuPageName, "brief_mis.swt");
  bool seen = false;
  for (const std::string& line : gOpenedWithCursor) {
    // Other files may be opened during the load; just the mission's own lines are compared.
    if (line.find("miss07.mis") == std::string::npos) continue;
    seen = true;
    // The last three characters are the space and the two digits. With the space included, a set
    // such as 110 would not pass for 10.
    EXPECT_EQ(line.substr(line.size() - 3), " 10") << line;
  }
  // Without this check the loop would also pass if the mission file had not been opened at all.
  EXPECT_TRUE(seen) << "the header was not opened";
}

// Mission 8 has no MENUPAGE line to overwrite the name mission 7 left, so the load itself has to
// empty it.
TEST_F(MissionLoading, AMissionWithoutMenuPageHasNoBriefingAfterOneThatHadIt) {
  Write("miss07.mis", Mission07Definitions());
  Write("miss08.mis", "PROJECT data\\maps\\eight.prj\r\n");
  LoadMissionTriggersAndHeader(7);
  EXPECT_STREQ(gMenuPageName, "brief_mis.swt");
  LoadMissionTriggersAndHeader(8);
  EXPECT_STREQ(gMenuPageName, "");
  EXPECT_STREQ(gMapProjectName, "data\\maps\\eight.prj");
}

TEST_F(MissionLoading, TheTriggerFileIsReadBeforeTheHeaderAndAgainBeforeTheDefinitions) {
  Write("miss07.mis", Mission07Definitions());
  Write("miss07.trg", "NEXTMISSION 9\r\nBIGMAP data\\maps\\big.tga\r\n");
  LoadMissionTriggersAndHeader(7);
  EXPECT_EQ(gNextMission, 9);
  LoadMission(7);
  EXPECT_EQ(Steps(), "clear-tables trigger-file header-mis clear-tables trigger-file definitions");
  EXPECT_EQ(gNextMission, 9) << "the second read gives the same";
  // PROJECT, read after the trigger file's BIGMAP, names the picture.
  EXPECT_STREQ(gMissionPictureName, "data\\maps\\mis.TGA");
}

// The result is the file's size in bytes, 0 when it is missing. The path is set in both cases, so
// a mere lookup changes gMissionPath. Numbers are padded to two digits, 8 to 08, while 123 keeps
// its three.
TEST_F(MissionLoading, MissionFileExistsSetsThePathEvenWhenMissing) {
  Write("miss07.mis", Mission07Definitions());
  EXPECT_EQ(MissionFileExists(8), 0u);
  EXPECT_STREQ(gMissionPath, "data\\missions\\miss08.mis");
  EXPECT_EQ(MissionFileExists(7), static_cast<uint32_t>(Mission07Definitions().size()));
  char path[MISSION_PATH_SIZE];
  MissionFilePath(123, "trg", path);
  EXPECT_STREQ(path, "data\\missions\\miss123.trg");
}

// The lookup of mission 8 leaves gMissionPath on the wrong file, yet mission 7 is the one placed.
// Id 9 is in mission 7 only and id 77 in mission 8 only, so the two Slot calls tell which file was
// read.
TEST_F(MissionLoading, TheLodgmentPassReadsTheLoadedMissionWhateverThePagesLookedUp) {
  Write("miss07.mis", Mission07Definitions());
  Write("miss08.mis", "LODGE Scout 0 5 5 0 0 0 0 0\r\nEXTRA 0 1 77 0 0 0 NONE\r\n");
  LoadMission(7);
  MissionFileExists(8);  // a page script looks at another mission
  StartMissionObjects();
  EXPECT_EQ(gMissionLodgmentsPlaced, 1);
  EXPECT_EQ(gMissionObjectCount, static_cast<uint32_t>(gObjectCount));
  int32_t scout = Slot(9);
  // Slot gives -1 for an unknown id, so the test has to stop here before the value is used as an
  // index.
  ASSERT_GE(scout, FirstDynamicSlot());
  EXPECT_EQ(Slot(77), -1);
  EXPECT_EQ(gObjects[scout].resourceIndex, FindResourceByName("Scout"));
  EXPECT_EQ(gObjects[scout].vadaScript, 2);
}

TEST_F(MissionLoading, AMissingMissionDefinesAndPlacesNothing) {
  LoadMissionTriggersAndHeader(42);
  LoadMission(42);
  // The first dynamic slot is also the object count when nothing has been placed.
  int32_t before = FirstDynamicSlot();
  StartMissionObjects();
  EXPECT_EQ(gObjectCount, before);
  EXPECT_EQ(gMenuPageName[0], '\0');
}

TEST_F(MissionLoading, SkirmishReadsThePendingSaveFirstAndSetsTheOwnPlayer) {
  Write("miss07.mis", Mission07Definitions());
  gSkirmishGame = 1;
  LoadMission(7);
  // Switched off before the checks, so the tests that follow load as ordinary missions.
  gSkirmishGame = 0;
  EXPECT_EQ(Steps(), "clear-tables pending-save definitions player-passes build-lists");
  EXPECT_GE(gParsePlayer, 1);
}

// The hostile missions under tests/repro/mission with the pictures they name.
class MissionRepro : public MissionLoading {
 protected:
  void SetUp() override {
    // The base set-up comes first because it creates the scratch folder that the pictures are
    // written to.
    MissionLoading::SetUp();
    fs::create_directories(folder_ / "data" / "missions" / "art");
    std::string error;
    for (const char* name : {"Placeholder.tga", "Jeep.tga", "Truck.tga"})
      ASSERT_TRUE(WriteFileBytes((folder_ / "data" / "missions" / "art" / name).string(),
                                 MakeTarga16(2, 2, std::vector<uint16_t>(4, 0x1234), false), &error))
          << error;
    const std::vector<uint8_t> evil = ReproBytes("mission/evil.spt");
    std::ofstream(folder_ / "data" / "missions" / "art" / "evil.spt", std::ios::binary)
        .write(reinterpret_cast<const char*>(evil.data()), static_cast<std::streamsize>(evil.size()));
  }
  void WriteRepro(const char* name) {
    const std::vector<uint8_t> bytes = ReproBytes(name);
    ASSERT_FALSE(bytes.empty()) << name;
    // Stored as mission 7 whatever the input is called, so the tests can simply load mission 7.
    Write("miss07.mis", std::string(bytes.begin(), bytes.end()));
  }
  // The placed Jeep of the mission.
  const ObjectRecord& Jeep() {
    const int32_t jeep = FindResourceByName("Jeep");
    for (int32_t s = FirstDynamicSlot(); s < gObjectCount; ++s)
      if (IsLiveObject(s) && gObjects[s].resourceIndex == jeep) return gObjects[s];
    // ADD_FAILURE records the failure without ending the test, and the function must still return
    // a reference, so it gives slot 0.
    ADD_FAILURE() << "no Jeep placed";
    return gObjects[0];
  }
};

// SHIELD and COGS values at the 32-bit limit: the hit points stick at the
// limit instead of wrapping (the sanitizer build stops at a wrap).
TEST_F(MissionRepro, ShieldAndCogsValuesAtTheLimitStickThere) {
  for (const char* name : {"mission/shield-int-max.mis", "mission/cogs-int-max.mis"}) {
    WriteRepro(name);
    LoadMission(7);
    StartMissionObjects();
    EXPECT_EQ(Jeep().pointsPerStage, INT32_MAX) << name;
    EXPECT_EQ(Jeep().totalHitPoints, INT32_MAX) << name;
    // The second input defines its own Jeep, so the resources of the first are freed before the
    // next round.
    FreeAllResources();
  }
}

// A camouflaged animation whose frames claim 16384 x 16384 pixels each: the
// file check refuses it by name before anything is sized by those frames.
TEST_F(MissionRepro, ACamouflagedAnimationOfHugeFramesIsRefusedByName) {
  WriteRepro("mission/cammo-sprite-road.mis");
  // EXPECT_EXIT runs the load in a child process, so this one survives the exit. Both the exit
  // code 1 and the message on stderr have to match, and the message is matched as a pattern.
  EXPECT_EXIT(LoadMission(7), ::testing::ExitedWithCode(1), "evil.spt: frame 0: 16384 x 16384 pixels cannot come");
}

}  // namespace
