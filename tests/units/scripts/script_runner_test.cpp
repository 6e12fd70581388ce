#include <filesystem>

#include "mission/mission_loading.h"
#include "mission/vada_test_world.h"
#include "platform/file_test_support.h"
#include "units/scripts/script_runner.h"
#include "units/unit_behaviours.h"
#include "formats/vada_script_writer.h"

namespace {

namespace fs = std::filesystem;

// Script-running objects driven by the real world tick, with their script
// files in a data tree the file layer finds from the working folder.
class ScriptRunner : public VadaFixture {
 public:
  void SetUp() override {
    VadaFixture::SetUp();
    RegisterUnitBehaviours();
    root = folder.path;
    old = fs::current_path();
    fs::current_path(root);
    gCurrentMission = 3;
    gWorldRunning = 1;
  }
  void TearDown() override {
    fs::current_path(old);
    gWorldRunning = 0;
    gCurrentMission = 0;
    VadaFixture::TearDown();
  }
  void Write(int32_t number, const std::vector<std::string>& lines) {
    char name[64];
    std::snprintf(name, sizeof name, "DATA/SBMS/LEVEL03/VADA%04d.kws", number);
    std::string error;
    ASSERT_TRUE(WriteVadaScript((root / name).string(), lines, &error)) << error;
  }
  // An object whose mission entry names script `number`, run from `first`
  // and/or `second` handler slot.
  int32_t Scripted(int32_t number, BehaviourHandlerId first, BehaviourHandlerId second) {
    int32_t o = Unit(200, 200);
    gObjects[o].vadaScript = number;
    gObjects[o].vadaFlags = VADA_FLAG_ACTIVE;
    gObjects[o].behaviourHandler = first;
    gObjects[o].secondHandler = second;
    return o;
  }
  static void Ticks(int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
      RunSimulationTick();
      ++gTickCount;
      ++gMissionTicks;
    }
  }
  file_test::TempFolder folder;
  fs::path root, old;
  const BehaviourHandlerId c2 = HandlerIdOf(RUN_C2);
};

// A missing file keeps the runner and is tried again each tick; once the file
// is there the script compiles on one tick, runs a step a tick after that,
// and the tick after its END takes the runner out of both slots.
TEST_F(ScriptRunner, CompilesWhenTheFileAppearsRunsAndLeavesBothSlotsAtTheEnd) {
  int32_t both = Scripted(9, c2, c2);
  Ticks(3);
  EXPECT_EQ(gObjects[both].vadaFlags, VADA_FLAG_ACTIVE) << "no file: not compiled";
  EXPECT_EQ(gObjects[both].behaviourHandler, c2);
  EXPECT_EQ(gObjects[both].secondHandler, c2);
  Write(9, {"NAVMAPON", "END"});
  gScriptInterface.navigationMap = 0;
  // The first slot compiles, the second slot runs the first step at once.
  Ticks(1);
  EXPECT_TRUE(gObjects[both].vadaFlags & VADA_FLAG_COMPILED);
  EXPECT_EQ(gScriptInterface.navigationMap, 1);
  Ticks(1);  // END
  EXPECT_EQ(gObjects[both].vadaFlags, 0u);
  Ticks(1);
  EXPECT_EQ(gObjects[both].behaviourHandler, HANDLER_NONE);
  EXPECT_EQ(gObjects[both].secondHandler, HANDLER_NONE);
  Ticks(2);  // an empty handler slot is harmless to the tick
  EXPECT_TRUE(IsLiveObject(both));
}

// Run as the second handler, the script leaves the first handler alone, and a
// stored script that was switched off (flags 0) loses the runner on its next tick.
TEST_F(ScriptRunner, SecondSlotRunnerLeavesTheFirstHandler) {
  Write(4, {"WAITFORTIME 2", "END"});
  const BehaviourHandlerId wait = HandlerIdOf(WAIT_FOR_ORDERS);
  int32_t second = Scripted(4, wait, c2);
  int32_t off = Scripted(4, c2, HANDLER_NONE);
  gObjects[off].vadaFlags = 0;
  Ticks(1);
  EXPECT_EQ(gObjects[off].behaviourHandler, HANDLER_NONE);
  EXPECT_EQ(gObjects[second].secondHandler, c2);
  Ticks(8);
  EXPECT_EQ(gObjects[second].vadaFlags, 0u);
  EXPECT_EQ(gObjects[second].secondHandler, HANDLER_NONE);
  EXPECT_EQ(gObjects[second].behaviourHandler, wait);
}

}  // namespace
