// The sample mission's units of each class, loaded through the whole
// loading road from the writer-made data set, as the unit-class predicates
// tell them apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "mission/mission_loading.h"
#include "mission/mission_header.h"
#include "mission/blocks/resource_tuning.h"
#include "formats/mission_lodgment_writer.h"
#include "sample/sample_data.h"
#include "test_paths.h"
#include "units/unit_classes.h"
#include "world/map/map_files.h"
#include "world/map/map_store.h"
#include "world/objects/object_grid.h"
#include "world/object_test_support.h"
#include "world/map/overlay_store.h"
#include "world/objects/resource_store.h"
#include "world/map/sector_store.h"
#include "world/map/tile_store.h"

namespace fs = std::filesystem;

namespace {

// Writes the sample data set to a scratch folder, loads its mission from there and checks how the
// unit-class predicates answer for one unit of each class. Loading goes through relative paths, so
// setup makes the scratch folder the working directory and teardown restores the previous one. The
// steps depend on each other: the mission load supplies the map project name, the map follows, and
// then objects are started and entered in the grid.
class SampleClasses : public ObjectWorld {
 protected:
  void SetUp() override {
    ObjectWorld::SetUp();
    gReuseFreeSlots = 0;
    folder_ = TestScratchPath("dovrak-sample-classes");
    // Removes whatever an interrupted earlier run left, so the data set is written into an empty
    // folder.
    fs::remove_all(folder_);
    std::string error;
    ASSERT_TRUE(WriteSampleData(folder_.string(), &error)) << error;
    previous_ = fs::current_path();
    fs::current_path(folder_);
    ClearMissionLoadSteps();
    gCurrentMission = 0;
    gMenuPageName[0] = '\0';
    LoadMissionTriggersAndHeader(0);
    LoadMission(0);
    // Stops here if the mission load gave no project name, since the map load below needs it.
    ASSERT_NE(gMapProjectName[0], '\0');
    LoadMapProject(gMapProjectName);
    StartMissionObjects();
    RebuildObjectGrid();
    ApplyResourceTuningFile();
  }
  void TearDown() override {
    FreeMapGrids();
    SetMapSize(0, 0);
    ResetSectorTable(0);
    ResetTileTables(0);
    FreeOverlays();
    FreeAllResources();
    // The working directory moves out of the scratch folder before the folder is deleted; some
    // platforms refuse to remove a current directory.
    fs::current_path(previous_);
    fs::remove_all(folder_);
    gCurrentMission = 0;
    ObjectWorld::TearDown();
  }
  // Searches by id because the slot depends on load order. Only live slots count, and -1 means the
  // id was not found.
  int32_t Slot(uint32_t id) {
    for (int32_t s = 0; s < gObjectCount; ++s)
      if (IsLiveObject(s) && gObjects[s].uniqueId == id) return s;
    return -1;
  }
  fs::path folder_, previous_;
};

TEST_F(SampleClasses, EveryClassIsThereAndToldApart) {
  // Infantry, LandSeaOrAir, ArmorClass2Or45OrStatic, BuildingOrBase,
  // SupplyUnit, CombatUnit; then the home behaviour (1 plane, 2 helicopter).
  const struct {
    const char* what;
    // One digit per predicate in the order of the calls below: "011001" is a land, sea or air unit
    // of armor class 2 or 45 that also counts as a combat unit.
    const char* answers;
    int32_t home;
  } expected[SAMPLE_CLASS_COUNT] = {
      {"infantry", "110001", 0},   {"wheeled vehicle", "011001", 0}, {"tracked vehicle", "010001", 0},
      {"hovercraft", "011001", 0}, {"boat", "010001", 0},            {"ship", "010001", 0},
      {"submarine", "010001", 0},  {"helicopter", "010001", 2},      {"plane", "010001", 1},
      {"building", "000100", 0},   {"supply unit", "000010", 0},
  };
  std::string signatures;
  for (int32_t k = 0; k < SAMPLE_CLASS_COUNT; ++k) {
    int32_t s = Slot(SAMPLE_CLASS_FIRST_ID + static_cast<uint32_t>(k));
    // Also catches the -1 of a missing unit before it is used as an index.
    ASSERT_GE(s, FirstDynamicSlot()) << expected[k].what;
    const int32_t got[] = {IsInfantry(s),    IsLandSeaOrAirUnit(s), IsArmorClass2Or45OrStatic(s),
                           IsBuildingOrBase(s), IsSupplyUnit(s),    IsCombatUnit(s)};
    std::string answers;
    // Any nonzero answer counts as yes, so predicates need not return exactly 1.
    for (int32_t v : got) answers += v ? '1' : '0';
    EXPECT_EQ(answers, expected[k].answers) << expected[k].what;
    EXPECT_EQ(gObjects[s].homeBehaviour, expected[k].home) << expected[k].what;
    EXPECT_EQ(gPlacements[s].side, SIDE_LOCAL) << expected[k].what;
    const ResourceRecord* r = ClassRecordOfObject(s);
    ASSERT_NE(r, nullptr);
    // Needed because several classes share the same answers: the wheeled vehicle and the
    // hovercraft are both "011001" and differ only as 1/2 and 1/45.
    signatures += std::to_string(r->type) + "/" + std::to_string(r->armor) + " ";
  }
  // Each class its own TYPE and ARMOR pair.
  EXPECT_EQ(signatures, "1/1 1/2 1/3 1/45 2/4 2/5 2/6 3/7 3/8 5/0 13/9 ");
  // Offset 10 is the supply unit, which fails the land, sea or air predicate yet still has a unit
  // or building type.
  EXPECT_EQ(IsUnitOrBuildingType(gObjects[Slot(SAMPLE_CLASS_FIRST_ID + 10)].resourceIndex), 1);
}

}  // namespace
