// The sample data set's first mission loaded through the whole loading road
// (trigger file, header, definitions, map, map lodgments, mission lodgments,
// grids, tuning) and then run by the world tick and the trigger check the
// way the mission loop runs them.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "mission/headquarters.h"
#include "mission/mission_header.h"
#include "mission/mission_loading.h"
#include "mission/mission_lodgments.h"
#include "mission/triggers/mission_outcome.h"
#include "mission/blocks/resource_tuning.h"
#include "mission/triggers/trigger_check.h"
#include "mission/triggers/trigger_records.h"
#include "mission/scripts/vada_links.h"
#include "platform/text/messages.h"
#include "sample/sample_data.h"
#include "test_paths.h"
#include "world/map/map_files.h"
#include "world/map/map_store.h"
#include "world/objects/object_grid.h"
#include "world/objects/object_remove.h"
#include "world/object_test_support.h"
#include "world/map/overlay_store.h"
#include "world/paths/pass_grid.h"
#include "world/paths/path_search.h"
#include "world/objects/resource_record.h"
#include "world/objects/resource_store.h"
#include "world/map/sector_store.h"
#include "world/map/tile_store.h"
#include "world/world_tick.h"

namespace fs = std::filesystem;

namespace {

class SampleMissionRoad : public ObjectWorld {
 protected:
  void SetUp() override {
    ObjectWorld::SetUp();
    gReuseFreeSlots = 0;
    folder_ = TestScratchPath("dovrak-sample-mission-road");
    fs::remove_all(folder_);
    std::string error;
    ASSERT_TRUE(WriteSampleData(folder_.string(), &error)) << error;
    previous_ = fs::current_path();
    fs::current_path(folder_);
    ClearMissionLoadSteps();
    FreeMessageTable();  // the next lookup reads this folder's table
    gCurrentMission = 0;  // the sample mission: files 00
  }
  void TearDown() override {
    SetMapSize(0, 0);
    ResetSectorTable(0);
    ResetTileTables(0);
    FreeOverlays();
    FreeAllResources();
    FreeMessageTable();  // loaded from this folder's data by the trigger file's popup text
    fs::current_path(previous_);
    fs::remove_all(folder_);
    gCurrentMission = 0;
    ObjectWorld::TearDown();
  }
  // The main flow's and the mission loop's start of a mission.
  void LoadThroughTheRoad() {
    gMenuPageName[0] = '\0';
    LoadMissionTriggersAndHeader(0);
    LoadMission(0);
    ASSERT_NE(gMapProjectName[0], '\0');
    LoadMapProject(gMapProjectName);
    StartMissionObjects();
    RebuildObjectGrid();
    ApplyResourceTuningFile();
  }
  int32_t Slot(uint32_t id) {
    for (int32_t s = 0; s < gObjectCount; ++s)
      if (IsLiveObject(s) && gObjects[s].uniqueId == id) return s;
    return -1;
  }
  int32_t OfResource(const char* name) {
    int32_t r = FindResourceByName(name);
    for (int32_t s = FirstDynamicSlot(); s < gObjectCount; ++s)
      if (IsLiveObject(s) && gObjects[s].resourceIndex == r) return s;
    return -1;
  }
  // One mission-loop frame: a world tick, the timers, the per-frame check.
  int32_t Frame() {
    RunGameFrameTicks();
    TickTriggerTimers();
    return CheckMissionTriggers(0, 0);
  }

  fs::path folder_, previous_;
};

TEST_F(SampleMissionRoad, LoadsInOrderWithSidesIdsScriptsAndTuning) {
  LoadThroughTheRoad();
  std::string steps;
  for (int32_t i = 0; i < MissionLoadStepCount(); ++i) steps += std::string(i ? " " : "") + MissionLoadStep(i);
  EXPECT_EQ(steps,
            "clear-tables trigger-file header-mis clear-tables trigger-file definitions map-lodgments lodgments");

  EXPECT_GE(FindResourceByName("US_Tank"), 1);
  EXPECT_EQ(gLodgmentCount, 3) << "the map's own lodgments come first";
  const struct {
    uint32_t id;
    const char* resource;
    uint8_t side;
  } placed[] = {{101, "US_Tank", 1},      {102, "US_Tank", 1},      {201, "ILA_Tank", 2}, {202, "ILA_Tank", 2},
                {301, "US_Transport", 1}, {302, "US_Infantry", 1}, {401, "US_Harbour", 1}};
  for (const auto& p : placed) {
    int32_t s = Slot(p.id);
    ASSERT_GE(s, gLodgmentCount) << p.id;
    EXPECT_EQ(gObjects[s].resourceIndex, FindResourceByName(p.resource)) << p.id;
    EXPECT_EQ(gPlacements[s].side, p.side) << p.id;
  }
  int32_t alpha = Slot(101);
  EXPECT_STREQ(gObjects[alpha].name, "Alpha");
  EXPECT_EQ(gObjects[alpha].vadaScript, 1);
  EXPECT_EQ(gObjects[alpha].vadaTriggerKind, 3);
  EXPECT_EQ(gObjects[alpha].vadaFlags & 1u, 1u) << "the script is active";
  EXPECT_EQ(gObjects[Slot(302)].carrier, Slot(301) + 1) << "boarded though named before its carrier";
  EXPECT_EQ(gObjects[Slot(401)].landingHeading, 1);
  EXPECT_EQ(gStartPositionCount, 2);

  int32_t us = OfResource(US_HEADQUARTERS), ila = OfResource(ILA_HEADQUARTERS);
  ASSERT_GE(us, 0);
  ASSERT_GE(ila, 0);
  EXPECT_EQ(gPlacements[us].side, SIDE_LOCAL);
  EXPECT_EQ(gPlacements[ila].side, SIDE_OTHER);
  EXPECT_NE(gObjects[us].uniqueId, 0u);

  // The tuning file's values reached the resource and its live objects.
  // Every slot: the ground-to-ground case fires slot 3, the machine gun slot 4.
  EXPECT_EQ(gResources[FindResourceByName("US_Tank")].ordnanceDamage[0], 50);
  EXPECT_EQ(gObjects[alpha].slotDamage[3], 50);
  EXPECT_EQ(gObjects[alpha].slotDamage[4], 8);
  EXPECT_EQ(gObjects[alpha].pointsPerStage, 100);
  EXPECT_EQ(gWinTriggerCount, 1);  // the target group only
  EXPECT_EQ(gMissionLodgmentsPlaced, 1);
  EXPECT_EQ(gReuseFreeSlots, 1u);
}

TEST_F(SampleMissionRoad, TheWorldTicksAndTheTargetGroupWinsTheMission) {
  LoadThroughTheRoad();
  ResetWorldTick();
  gWorldRunning = 1;
  int32_t objects = gObjectCount;
  for (int32_t f = 0; f < 40; ++f) ASSERT_EQ(Frame(), 0) << f;
  EXPECT_EQ(gTickCount, 40);
  EXPECT_EQ(gObjectCount, objects);
  EXPECT_GE(Slot(101), 0) << "the mission's objects live on";

  for (uint32_t id : {201u, 202u}) {
    int32_t target = Slot(id);
    ASSERT_GE(target, 0);
    CheckMissionTriggers(target, TRIGGER_EVENT_DESTROYED);
    KillObject(target);
  }
  int32_t result = 0;
  int32_t frames = 0;
  while (result == 0 && frames < MISSION_END_COUNTDOWN + 20) {
    result = Frame();
    ++frames;
  }
  EXPECT_EQ(result, 1) << "won after the countdown";
  EXPECT_GE(frames, MISSION_END_COUNTDOWN / 2);
  EXPECT_EQ(Slot(201), -1) << "the tick freed the destroyed targets";
}

// One line per live object per tick: tick, slot, id, resource, side, position,
// heading, and a digest of both of its records, so any change in what the
// tick computes shows. DOVRAK_TEST_DUMP=FILE keeps the dump for comparing two
// builds of the program.
std::string DumpTick(int32_t tick) {
  std::string out;
  for (int32_t s = 0; s < gObjectCount; ++s) {
    if (!IsLiveObject(s)) continue;
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* p, size_t n) {
      const auto* b = static_cast<const unsigned char*>(p);
      for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    };
    mix(&gObjects[s], sizeof gObjects[s]);
    mix(&gPlacements[s], sizeof gPlacements[s]);
    char line[160];
    std::snprintf(line, sizeof line, "%d %d %u %d %u %d %d %d %d %016llx\n", tick, s, gObjects[s].uniqueId,
                  gObjects[s].resourceIndex, gPlacements[s].side, static_cast<int32_t>(gPlacements[s].x),
                  static_cast<int32_t>(gPlacements[s].y), gPlacements[s].altitude, gPlacements[s].heading,
                  static_cast<unsigned long long>(h));
    out += line;
  }
  return out;
}

TEST_F(SampleMissionRoad, TickByTickStateIsTheSameOnEveryRun) {
  std::string runs[2];
  for (std::string& dump : runs) {
    LoadThroughTheRoad();
    ResetWorldTick();
    gWorldRunning = 1;
    dump = DumpTick(0);
    for (int32_t f = 1; f <= 200; ++f) {
      Frame();
      dump += DumpTick(f);
    }
    TearDown();
    SetUp();
  }
  EXPECT_EQ(runs[0], runs[1]);
  if (const char* keep = std::getenv("DOVRAK_TEST_DUMP")) std::ofstream(keep, std::ios::binary) << runs[0];
}

// The pass grid and waypoints built over the loaded mission (its harbour
// and headquarters stand in the object grid), pinned as digests recorded on
// the grid's first build: a faster build must give the same cells.
TEST_F(SampleMissionRoad, PassGridOverTheMissionIsPinned) {
  LoadThroughTheRoad();
  InitMapGrids();
  RebuildObjectGrid();
  CreatePassGrid();
  ASSERT_GT(gPassGridWidth, 0);
  uint64_t cells = 1469598103934665603ull, waypoints = 1469598103934665603ull;
  int32_t closed = 0, nearObjects = 0;
  for (int32_t i = 0; i < gPassGridWidth * gPassGridHeight; ++i) {
    cells = (cells ^ gPassGrid[i]) * 1099511628211ull;
    closed += gPassGrid[i] == 0;
    int32_t x = (i % gPassGridWidth) * PASS_CELL_UNITS + 16, y = (i / gPassGridWidth) * PASS_CELL_UNITS + 16;
    nearObjects += !IsObjectGridEmptyNear(x, y, x, y);
  }
  for (int32_t i = 0; i < gPathWaypointCount; ++i) {
    const WaypointRecord& w = gPathWaypoints[i];
    for (int32_t v : {w.cellX, w.cellY, w.waypointClass, w.linkCount})
      waypoints = (waypoints ^ static_cast<uint32_t>(v)) * 1099511628211ull;
  }
  EXPECT_GT(nearObjects, 0) << "some cells are read through the objects";
  char line[160];
  std::snprintf(line, sizeof line, "%dx%d closed=%d near=%d waypoints=%d cells=%016llx links=%016llx", gPassGridWidth,
                gPassGridHeight, closed, nearObjects, gPathWaypointCount, static_cast<unsigned long long>(cells),
                static_cast<unsigned long long>(waypoints));
  // near: the sample objects, the enemy patrol and guard south of the river
  // included; the two bridges into the north-east open four cells.
  EXPECT_STREQ(line, "40x30 closed=70 near=1000 waypoints=2 cells=6fa55ad0c47781bd links=12060ae6b5db2263");
  FreePassGrid();
}

}  // namespace
