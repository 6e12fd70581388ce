// A scratch data folder with a few pictures and sounds, and the mission
// tables emptied around each test.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "formats/image_writers.h"
#include "mission/blocks/build_lists.h"
#include "mission/mission_file.h"
#include "mission/mission_header.h"
#include "mission/mission_loading.h"
#include "mission/blocks/mission_packages.h"
#include "mission/parse_context.h"
#include "world/objects/resource_record.h"
#include "mission/skirmish_setup.h"
#include "mission/blocks/unit_speech_table.h"
#include "formats/mission_writer.h"
#include "net/net_services.h"
#include "platform/image_test_support.h"
#include "platform/graphics/cammo.h"
#include "formats/sound_writers.h"
#include "formats/sprite_writers.h"
#include "world/objects/resource_store.h"

// GoogleTest builds a new fixture object for each test, so each gets its own scratch folder, but
// the mission tables are globals that outlive it. They are therefore emptied in SetUp, against
// leftovers from earlier tests, and again in TearDown, which runs while the folder member still
// exists.
class MissionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTables();
    for (const char* dir : {"data/art", "data/missions", "data/models"})
      std::filesystem::create_directories(folder.Path(dir));
    std::string error;
    for (const char* name : {"a", "b", "c", "d"})
      ASSERT_TRUE(WriteFileBytes(folder.Path(std::string("data/art/") + name + ".tga"),
                                 MakeTarga16(2, 2, std::vector<uint16_t>(4, 0x1234), true), &error))
          << error;
    ASSERT_TRUE(WriteFileBytes(folder.Path("data/art/set.spt"), MakeSpriteAnimation(std::vector<SpriteFrameSpec>(2, MakeFlatFrame(2, 2, 0x2222, 0x2222)), SpriteStorage::Plain), &error));
    // 441 samples at 22050 a second make a tone of 20 ms.
    ASSERT_TRUE(WriteBytesFile(folder.Path("data/art/voice.vag"),
                               BuildZeruBytes(MakeSine(441, 22050, 440.0f, 0.3f), 1, 22050), &error))
        << error;
  }
  void TearDown() override { ResetTables(); }

  static void ResetTables() {
    FreeAllResources();
    FreePackageTables();
    ClearBuildLists();
    ClearUnitSpeechTable();
    gNetMode = 0;
    gSkirmishGame = 0;
    // Player 0 stands for the definitions pass: the graphic context's side is the player less one,
    // so 0 gives -1 and 1 gives 0.
    gParsePlayer = 0;
    gParseSide = 0;
    gCurrentMission = 1;
    gIlaSpeech = 0;
    gCurrentCammo = -1;
  }

  // Writes the mission and runs its definitions pass.
  void Load(const MissionFile& m) {
    // A failed ASSERT here leaves only this helper; the calling test carries on.
    std::string error;
    ASSERT_TRUE(WriteMissionFile(folder.Path("data/missions/miss01.mis"), m, &error)) << error;
    ParseMissionFile("data\\missions\\miss01.mis", MISSION_PARSE_DEFINITIONS);
  }
  // A first throwaway resource, then a unit "Unit" with these lines after its picture.
  static MissionFile UnitMission(const std::vector<std::string>& lines) {
    MissionFile m;
    // Base takes the first index, so Unit lands above 0, where Named accepts it without a further
    // look at the name.
    m.blocks.push_back({"UNIQUE_RESOURCE", "Base", "", {"2DFILE data\\art\\a.tga"}});
    MissionBlock unit{"UNIQUE_RESOURCE", "Unit", "", {"2DFILE data\\art\\b.tga"}};
    unit.lines.insert(unit.lines.end(), lines.begin(), lines.end());
    m.blocks.push_back(unit);
    return m;
  }
  const ResourceRecord& Named(const char* name) {
    int32_t i = FindResourceByName(name);
    // Index 0 passes only if the first record really bears the name. A mismatch is reported but
    // does not stop the test.
    EXPECT_TRUE(i > 0 || std::string(gResources[0].name) == name) << name;
    return gResources[i];
  }

  ScratchFolder folder;
};
