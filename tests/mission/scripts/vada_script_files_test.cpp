/*
 * Script text is written to disk, compiled, and the resulting words, slot fields and object fields
 * are compared with expected values. The fixture makes a temporary folder the current one, because
 * script paths are relative, and gives the unit hq script 5 in mission 7. Those numbers choose the
 * file, LEVEL07/VADA0005.kws, unless a skirmish flag on the object selects another folder.
 * Compiling normally fills a slot and updates the object, while a forced slot reloads the code
 * alone.
 */
#include <filesystem>

#include "mission/keyword_file.h"
#include "mission/mission_loading.h"
#include "mission/scripts/script_interface.h"
#include "platform/file_test_support.h"
#include "formats/vada_script_writer.h"
#include "mission/vada_test_world.h"

namespace {

namespace fs = std::filesystem;

// Scripts written by the project's writer into a data tree that the file
// layer finds from the working folder.
class VadaScriptFiles : public VadaFixture {
 public:
  void SetUp() override {
    VadaFixture::SetUp();
    root = folder.path;
    old = fs::current_path();
    fs::current_path(root);
    gCurrentMission = 7;
    hq = Unit(100, 100, SIDE_OTHER);
    gObjects[hq].vadaScript = 5;
    gObjects[hq].vadaFlags = VADA_FLAG_ACTIVE;
  }
  void TearDown() override {
    // The current folder belongs to the whole process, so later tests would otherwise resolve
    // their relative paths inside this test's folder.
    fs::current_path(old);
    gCurrentMission = 0;
    VadaFixture::TearDown();
  }
  void Write(const std::string& relative, const std::vector<std::string>& lines) {
    std::string error;
    ASSERT_TRUE(WriteVadaScript((root / relative).string(), lines, &error)) << error;
  }
  file_test::TempFolder folder;
  fs::path root, old;
  int32_t hq = 0;
};

TEST_F(VadaScriptFiles, CompileTakesASlotAndSetsTheObjectsScriptFields) {
  Write("DATA/SBMS/LEVEL07/VADA0005.kws", {"; headquarters", "NAVMAPON", "WAITFORTIME 3"});
  // Stale values in the program counter and the register, so that the zeros expected below prove
  // that compiling resets them.
  gObjects[hq].vadaPc = 9;
  gVadaSlots.registerA[0] = 77;
  CompileVadaScript(hq);
  const ObjectRecord& o = gObjects[hq];
  EXPECT_EQ(o.vadaSlot, 0);
  EXPECT_EQ(o.vadaPc, 0);
  EXPECT_EQ(o.vadaScript, 0);
  EXPECT_EQ(o.vadaFlags, VADA_FLAG_ACTIVE | VADA_FLAG_COMPILED);
  EXPECT_STREQ(gVadaSlots.sourcePath[0], "DATA\\SBMS\\LEVEL07\\VADA0005.kws");
  // NAVMAPON is the single word 13, WAITFORTIME 3 takes the three words 2, 3, 3, and the closing 1
  // ends the script. The comment line adds no word.
  EXPECT_EQ(Words(0), (std::vector<int32_t>{13, 2, 3, 3, 1}));
  EXPECT_EQ(gVadaSlots.registerA[0], 0);
  EXPECT_EQ(VadaSlotOwner(0), hq);
  // The script then runs from word 0.
  Tick(hq);
  EXPECT_EQ(gScriptInterface.navigationMap, 1);
}

TEST_F(VadaScriptFiles, AMissingFileLeavesTheCompiledFlagClear) {
  CompileVadaScript(hq);
  EXPECT_EQ(gObjects[hq].vadaFlags, VADA_FLAG_ACTIVE);
  EXPECT_EQ(gVadaSlots.code[0], nullptr);
  EXPECT_EQ(gObjects[hq].vadaScript, 5);  // kept, so the next tick tries again
  Write("DATA/SBMS/LEVEL07/VADA0005.kws", {"NOOP"});
  CompileVadaScript(hq);
  EXPECT_EQ(gObjects[hq].vadaFlags, VADA_FLAG_ACTIVE | VADA_FLAG_COMPILED);
}

TEST_F(VadaScriptFiles, SkirmishFolders) {
  Write("DATA/SBMS/SKIRMISH/MAIN/VADA0005.kws", {"NAVMAPON"});
  // The flag outweighs the mission number: gCurrentMission is still 7, but the file is found under
  // SKIRMISH/MAIN.
  gObjects[hq].vadaFlags |= VADA_FLAG_SKIRMISH_MAIN;
  CompileVadaScript(hq);
  EXPECT_EQ(Words(0), (std::vector<int32_t>{13, 1}));
}

// After a save game is read: the code goes back into its slot from the stored
// path, and neither the slot's restored state nor any object is touched.
TEST_F(VadaScriptFiles, AForcedRecompileKeepsTheSlotState) {
  Write("DATA/SBMS/LEVEL07/VADA0005.kws", {"NAVMAPON", "POPUP 0 0 \"again\""});
  CopyBounded(gVadaSlots.sourcePath[40], "DATA\\SBMS\\LEVEL07\\VADA0005.kws", VADA_PATH_SIZE);
  gVadaSlots.registerA[40] = 123;
  gVadaSlots.registerB[40] = 456;
  gVadaSlots.slotFlags[40] = VADA_SLOT_SITE_FOUND;
  gVadaSlots.queueOrders[40] = 1;
  gVadaSlots.loopCounter[40] = 5;
  int32_t marker = OBJECT_SLOTS - 1;
  ObjectRecord before = gObjects[marker];
  // The value is the slot plus one: 41 reloads slot 40, which leaves 0 to mean that no slot is
  // forced.
  gVadaForcedSlot = 41;
  CompileVadaScript(marker);
  EXPECT_EQ(gVadaForcedSlot, 0);
  // One word for NAVMAPON, six for POPUP and one for the end. Word 1 is POPUP's code, and word 2
  // names its text.
  EXPECT_EQ(Words(40).size(), 8u);
  EXPECT_STREQ(GetVadaString(Words(40)[2]), "again");
  EXPECT_EQ(gVadaSlots.registerA[40], 123);
  EXPECT_EQ(gVadaSlots.registerB[40], 456);
  EXPECT_EQ(gVadaSlots.slotFlags[40], VADA_SLOT_SITE_FOUND);
  EXPECT_EQ(gVadaSlots.queueOrders[40], 1);
  EXPECT_EQ(gVadaSlots.loopCounter[40], 5);
  EXPECT_EQ(std::memcmp(&before, &gObjects[marker], sizeof before), 0);
}

TEST_F(VadaScriptFiles, TheSampleScriptsCompile) {
  std::string error;
  ASSERT_TRUE(WriteSampleVadaScripts(root.string(), &error)) << error;
  for (int32_t n = 1; n <= 3; ++n) {
    std::string p = "DATA\\SBMS\\LEVEL00\\VADA000" + std::to_string(n) + ".kws";
    FreeVadaScript(n);
    ASSERT_TRUE(CompileVadaFile(n, p.c_str())) << p;
    std::vector<int32_t> w = Words(n);
    EXPECT_GT(w.size(), 4u);
    int32_t pc = 0;
    while (w[pc] != VADA_END) {
      // A length of 0 would keep pc in place and the loop would never end, so the test stops here
      // instead.
      ASSERT_GT(VadaInstructionWords(w[pc]), 0);
      if (w[pc] == VADA_GOTO || w[pc] == VADA_GOSUB) {
        EXPECT_GE(w[pc + 1], 0) << "undefined label in " << p;
      }
      pc += VadaInstructionWords(w[pc]);
    }
    // The walk must stop exactly on the last word; a wrong instruction length would step past the
    // end marker or meet it early.
    EXPECT_EQ(pc + 1, static_cast<int32_t>(w.size()));
  }
}

}  // namespace
