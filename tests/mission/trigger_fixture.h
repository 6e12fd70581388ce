// A world with cleared trigger tables and a data folder in the working
// folder, where the project's writers put trigger and tuning files.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "mission/triggers/mission_outcome.h"
#include "mission/triggers/phase_plan.h"
#include "mission/triggers/trigger_check.h"
#include "mission/triggers/trigger_file.h"
#include "mission/triggers/trigger_links.h"
#include "mission/triggers/trigger_records.h"
#include "net/net_services.h"
#include "platform/file_test_support.h"
#include "shell/screens/popups.h"
#include "formats/trigger_writer.h"
#include "world/fog.h"
#include "world/map/map_store.h"
#include "world/objects/object_slots.h"
#include "world/world_tick.h"
#include "world_fixture.h"

class TriggerFixture : public WorldFixture {
 public:
  void SetUp() override {
    WorldFixture::SetUp();
    ClearMissionTriggerTables();
    gStartClock = 0;
    gNetMode = 0;
    gPopupMode = 0;
    gPaused = 0;
    gFogMode = 0;
    gMapWidth = 10;
    gMapHeight = 10;
    old = std::filesystem::current_path();
    std::filesystem::current_path(folder.path);
    AddLodgment(5, 16.0f, 16.0f, 1);
    PlaceLodgments();
    tank = AddResource("Tank", "LAND");
  }
  void TearDown() override {
    std::filesystem::current_path(old);
    // What a trigger file sets is program-wide; later tests start without it.
    ClearMissionTriggerTables();
    gMapWidth = gMapHeight = 0;
    gFogMode = 0;
    gWeather[0] = gWeather[1] = gWeather[2] = 0;
    gPopupMode = 0;
    gPopupPageName[0] = 0;
  }
  // Writes the lines as data\missions\miss07.trg and reads them.
  void Load(const std::vector<std::string>& lines) {
    std::string error;
    ASSERT_TRUE(WriteTriggerFile((folder.path / "data/missions/miss07.trg").string(), lines, &error)) << error;
    LoadMissionTriggerFile("data\\missions\\miss07.trg");
  }
  int32_t Unit(float x, float y, uint8_t side = SIDE_OTHER, int32_t resource = -1) {
    ObjectSpec spec;
    spec.resource = resource < 0 ? tank : resource;
    spec.x = x;
    spec.y = y;
    spec.side = side;
    return AddObject(spec);
  }
  static int32_t Id(int32_t object) { return static_cast<int32_t>(gObjects[object].uniqueId); }
  // n per-frame checks; the result of the last.
  static int32_t Frames(int32_t n) {
    int32_t r = 0;
    for (int32_t i = 0; i < n; ++i) r = CheckMissionTriggers(0, 0);
    return r;
  }

  file_test::TempFolder folder;
  std::filesystem::path old;
  int32_t tank = 0;
};
