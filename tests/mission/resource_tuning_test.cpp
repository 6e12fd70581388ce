// The tuning file from the project's writer: every resource of a name from
// index 1 on, 16-bit weapon damage in the objects, building hit points, a
// short tail ignored, and the objects left alone when there is no file.
#include "mission/blocks/resource_tuning.h"

#include <cstring>

#include "repro_inputs.h"
#include "trigger_fixture.h"

namespace {

class ResourceTuning : public TriggerFixture {
 public:
  void WriteTun(const std::vector<TuningSpec>& records, const std::string& tail = "") {
    std::string bytes = EncodeTuningRecords(records) + tail;
    file_test::WriteHostFile(folder.path / "data/missions/resource.tun", bytes);
  }
};

TEST_F(ResourceTuning, AppliesToEveryResourceOfTheNameAndRecomputesObjects) {
  std::strcpy(gResources[0].name, "Tank");
  const int32_t copy = AddResource("Tank", "LAND");
  const int32_t depot = AddResource("Depot", "BUILDING");
  gResources[depot].damageStageCount = 3;
  int32_t t = Unit(10, 10);
  int32_t c = Unit(20, 20, SIDE_OTHER, copy);
  int32_t d = Unit(30, 30, SIDE_OTHER, depot);
  gObjects[d].damagePoints = 77;
  gObjects[d].damageStage = 1;
  TuningSpec tankSpec;
  tankSpec.name = "Tank";
  tankSpec.counterUnit = "A_counter_unit_name_that_is_longer_than_32";
  tankSpec.counterValue = 4;
  tankSpec.shield0 = 5;
  tankSpec.shield1 = 3;
  tankSpec.ordnanceDamage[0] = 70000;
  tankSpec.ordnanceDamage[4] = 12;
  TuningSpec depotSpec;
  depotSpec.name = "Depot";
  depotSpec.shield0 = 5;
  depotSpec.shield1 = 1;
  WriteTun({tankSpec, depotSpec}, "tail");  // 196 bytes: the last 4 are ignored
  ApplyResourceTuningFile();
  for (int32_t r : {tank, copy}) {
    EXPECT_EQ(gResources[r].ordnanceDamage[0], 70000);
    EXPECT_EQ(gResources[r].counterValue, 4);
    EXPECT_EQ(gResources[r].shield[1], 3);
    EXPECT_EQ(std::strlen(gResources[r].counterUnit), 31u);
  }
  EXPECT_EQ(gResources[0].counterValue, 0);  // the first resource never changes
  for (int32_t o : {t, c}) {
    EXPECT_EQ(gObjects[o].slotDamage[0], 4464);  // 70000 in 16 bits
    EXPECT_EQ(gObjects[o].slotDamage[4], 12);
    EXPECT_EQ(gObjects[o].pointsPerStage, 15);
    EXPECT_EQ(gObjects[o].shield, 3);
  }
  EXPECT_EQ(gObjects[d].pointsPerStage, 150);  // buildings: times 10
  EXPECT_EQ(gObjects[d].totalHitPoints, 450);
  EXPECT_EQ(gObjects[d].damagePoints, 77);
  EXPECT_EQ(gObjects[d].damageStage, 1);
  EXPECT_EQ(gObjects[0].pointsPerStage, 0);   // the lodgment of resource 0 is not touched
}

TEST_F(ResourceTuning, NoFileChangesNothingAndAShortFileOnlyRecomputes) {
  int32_t t = Unit(10, 10);
  gObjects[t].pointsPerStage = 999;
  ApplyResourceTuningFile();
  EXPECT_EQ(gObjects[t].pointsPerStage, 999);
  WriteTun({}, std::string(95, 'x'));
  gResources[tank].shield[0] = 1;
  ApplyResourceTuningFile();
  EXPECT_EQ(gObjects[t].pointsPerStage, 11);
  EXPECT_EQ(gObjects[t].totalHitPoints, 11);  // no stages: one stage's points
}

TEST_F(ResourceTuning, UnterminatedNamesAreCut) {
  uint8_t bytes[TUNING_RECORD_SIZE];
  std::memset(bytes, 'A', sizeof bytes);
  ResourceTuningRecord r = DecodeTuningRecord(bytes);
  EXPECT_EQ(std::strlen(r.name), 31u);
  EXPECT_EQ(std::strlen(r.counterUnit), 31u);
  EXPECT_EQ(r.counterValue, 0x41414141);
}

// Files whose shield values sit at the 32-bit limits: the hit points stick
// at the limit instead of wrapping (the sanitizer build stops at a wrap).
TEST_F(ResourceTuning, ShieldValuesNearTheLimitsStickAtTheLimit) {
  const int32_t us = AddResource("US_Tank", "LAND");
  const int32_t ila = AddResource("ILA_Tank", "LAND");
  const int32_t depot = AddResource("Depot", "BUILDING");
  gResources[depot].damageStageCount = 3;
  const int32_t u = Unit(10, 10, SIDE_OTHER, us);
  const int32_t i = Unit(20, 20, SIDE_OTHER, ila);
  const int32_t d = Unit(30, 30, SIDE_OTHER, depot);
  struct Case {
    const char* file;
    int32_t object;
    int32_t points, total;
  };
  const Case cases[] = {
      {"tuning/shield0-int-max.tun", u, INT32_MAX, INT32_MAX},
      {"tuning/building-points-times-10.tun", d, INT32_MAX, INT32_MAX},  // 989,855,754 x 10
  };
  for (const Case& c : cases) {
    const std::vector<uint8_t> bytes = ReproBytes(c.file);
    ASSERT_FALSE(bytes.empty()) << c.file;
    file_test::WriteHostFile(folder.path / "data/missions/resource.tun", std::string(bytes.begin(), bytes.end()));
    ApplyResourceTuningFile();
    EXPECT_EQ(gObjects[c.object].pointsPerStage, c.points) << c.file;
    EXPECT_EQ(gObjects[c.object].totalHitPoints, c.total) << c.file;
  }
  EXPECT_EQ(gObjects[i].pointsPerStage, 10);
}

}  // namespace
