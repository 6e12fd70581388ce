// The sample campaign's doctrine mission loaded through the loading road: its
// phases and objectives, the enemy's build list and package, its objects, and
// its scripts, which compile with every order, search, build and package
// command they name.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>

#include "mission/blocks/build_lists.h"
#include "mission/mission_header.h"
#include "mission/mission_loading.h"
#include "mission/mission_lodgments.h"
#include "mission/blocks/mission_packages.h"
#include "mission/triggers/trigger_records.h"
#include "mission/scripts/vada_code.h"
#include "mission/scripts/vada_compiler.h"
#include "mission/scripts/vada_slots.h"
#include "platform/text/messages.h"
#include "sample/sample_data.h"
#include "sample/sample_doctrine_mission.h"
#include "test_paths.h"
#include "world/map/map_files.h"
#include "world/map/map_store.h"
#include "world/object_test_support.h"
#include "world/map/overlay_store.h"
#include "world/objects/resource_store.h"
#include "world/map/sector_store.h"
#include "world/map/tile_store.h"

namespace fs = std::filesystem;

namespace {

class SampleDoctrine : public ObjectWorld {
 protected:
  void SetUp() override {
    ObjectWorld::SetUp();
    folder_ = TestScratchPath("dovrak-sample-doctrine");
    fs::remove_all(folder_);
    std::string error;
    ASSERT_TRUE(WriteSampleData(folder_.string(), &error)) << error;
    previous_ = fs::current_path();
    fs::current_path(folder_);
    ClearMissionLoadSteps();
    FreeMessageTable();
    gCurrentMission = 1;
    gMenuPageName[0] = '\0';
    LoadMissionTriggersAndHeader(1);
    LoadMission(1);
    LoadMapProject(gMapProjectName);
    StartMissionObjects();
  }
  void TearDown() override {
    SetMapSize(0, 0);
    ResetSectorTable(0);
    ResetTileTables(0);
    FreeOverlays();
    FreeAllResources();
    FreePackageTables();
    FreeMessageTable();
    ClearMissionTriggerTables();
    fs::current_path(previous_);
    fs::remove_all(folder_);
    gCurrentMission = 0;
    ObjectWorld::TearDown();
  }
  int32_t Slot(uint32_t id) {
    for (int32_t s = 0; s < gObjectCount; ++s)
      if (IsLiveObject(s) && gObjects[s].uniqueId == id) return s;
    return -1;
  }
  fs::path folder_, previous_;
};

TEST_F(SampleDoctrine, ThreePhasesWithTasksAMessageAQuestionAndAWarning) {
  EXPECT_STREQ(gMenuPageName, "gamesel\\brief02.swt");
  EXPECT_EQ(gCurrentPhase, 1);
  EXPECT_EQ(gLastPhase, 3);
  EXPECT_STREQ(gPhaseNames[2], "Hold the road");
  EXPECT_STREQ(gPhaseTexts[3], "Cross to the enemy base and destroy its factory.");
  ASSERT_EQ(gPhaseObjectiveCount, 6);
  // Tasks (no win text) of phases 1, 1, 2 and 3; messages of no phase and of phase 3.
  const int32_t phases[] = {1, 1, 2, 0, 3, 3};
  const bool messages[] = {false, false, false, true, true, false};
  for (int32_t i = 0; i < 6; ++i) {
    EXPECT_EQ(gDoctrineFlags[i], 1) << i;
    EXPECT_EQ(gPhaseObjectives[i].pointsOrPhase, phases[i]) << i;
    EXPECT_EQ(gObjectiveTexts[OBJ_TEXT_WIN][i][0] != 0, messages[i]) << i;
  }
  EXPECT_EQ(gPhaseObjectives[0].condition, TRIG_UNITS_IN_AREA);
  EXPECT_EQ(gPhaseObjectives[0].args[4], static_cast<int32_t>(DOCTRINE_SCOUT_ID));
  EXPECT_NE(std::strstr(gObjectiveTexts[OBJ_TEXT_LOSE][3], "YESNO"), nullptr) << "the question asks Yes or No";
  EXPECT_STREQ(gObjectiveTexts[OBJ_TEXT_YES][3], "The salvo is fired.\nThe enemy knows we are here.");
  EXPECT_EQ(gPhaseObjectives[4].args[7], 0) << "shown in its phase, a warning before it";
  EXPECT_EQ(gWinTriggers[0].args[0], static_cast<int32_t>(DOCTRINE_FACTORY_ID));
}

TEST_F(SampleDoctrine, TheEnemyBaseCanBuildAndItsScriptsCompile) {
  EXPECT_GE(FindPackageByName("ILA_Strike"), 3);
  int32_t factory = Slot(DOCTRINE_FACTORY_ID);
  ASSERT_GE(factory, 0);
  EXPECT_EQ(gPlacements[factory].side, 2);
  EXPECT_EQ(gObjects[factory].vadaScript, 1);
  EXPECT_EQ(gObjects[Slot(DOCTRINE_SENTRY_ID)].vadaScript, 2);
  EXPECT_EQ(gObjects[Slot(DOCTRINE_HQ_ID)].vadaScript, 3);
  for (uint32_t id : {DOCTRINE_SCOUT_ID, DOCTRINE_TANK_A_ID, DOCTRINE_TANK_B_ID, DOCTRINE_ENEMY_HQ_ID, DOCTRINE_GARRISON_ID,
                      DOCTRINE_GARRISON_ID + 1})
    EXPECT_GE(Slot(id), 0) << id;

  std::set<int32_t> opcodes;
  for (int32_t n = 1; n <= 3; ++n) {
    std::string p = "data\\SBMS\\LEVEL01\\VADA000" + std::to_string(n) + ".kws";
    FreeVadaScript(n);
    ASSERT_TRUE(CompileVadaFile(n, p.c_str())) << p;
    const int32_t* w = gVadaSlots.code[n];
    const int32_t length = gVadaSlots.length[n];
    int32_t pc = 0;
    while (pc < length && w[pc] != VADA_END) {
      ASSERT_GT(VadaInstructionWords(w[pc]), 0) << p << " at " << pc;
      if (w[pc] == VADA_GOTO) {
        EXPECT_GE(w[pc + 1], 0) << "undefined label in " << p;
      }
      opcodes.insert(w[pc]);
      pc += VadaInstructionWords(w[pc]);
    }
    EXPECT_EQ(pc + 1, length) << p;
  }
  // Orders (the commanders attack the command post, so no plain SAD move or
  // rally move that would park a tank is left), searches and the id stack,
  // building (the site search needs the build list's entry, or it compiles
  // to nothing), the package's attack and the escort, and the patrol.
  for (int32_t op : {VADA_ATKUNIT, VADA_PRTCTUNIT, VADA_FINDARESOURCEID, VADA_PUSH_ID,
                     VADA_SEARCHTOBUILD, VADA_BUILD, VADA_ADD_UNIT_TO_PATROL})
    EXPECT_EQ(opcodes.count(op), 1u) << "opcode " << op;
  EXPECT_EQ(opcodes.count(VADA_SAD_UNIT), 0u);
  EXPECT_EQ(opcodes.count(VADA_MOVE_UNIT), 0u);
  EXPECT_GE(gBuildEntryCount, 3);
}

}  // namespace
