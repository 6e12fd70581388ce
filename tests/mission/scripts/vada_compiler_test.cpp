#include <filesystem>

#include "mission/blocks/build_lists.h"
#include "mission/mission_loading.h"
#include "mission/blocks/mission_packages.h"
#include "mission/skirmish_setup.h"
#include "mission/scripts/vada_compile_internal.h"
#include "platform/file_test_support.h"
#include "formats/vada_script_writer.h"
#include "mission/vada_test_world.h"

namespace {

using W = std::vector<int32_t>;
constexpr int32_t TYPED = static_cast<int32_t>(0x80000000u);

class VadaCompile : public VadaFixture {};

TEST_F(VadaCompile, GoldenWords) {
  struct Case {
    std::vector<std::string> lines;
    W words;
  } cases[] = {
      // A gate and the POPUP after its THEN: 7 + 6 words.
      {{"IF DESTROYED -1 THEN POPUP 0 0 \"Hello\""}, {12, 2, -1, 0, 0, 0, 0, 4, 0, 0, 0, 0, 0, 1}},
      // A gate alone on its line governs the next statement.
      {{"IF KEY_PRESSED 32 THEN", "GOTO L", "! L"}, {12, 13, 32, 0, 0, 0, 0, 6, 9, 1}},
      // A forward GOTO resolves to the label's word position.
      {{"GOTO FWD", "NOOP", "! FWD", "NOOP"}, {6, 3, 15, 15, 1}},
      {{"WAITFORTIME 20"}, {2, 20, 20, 1}},
      {{"TURN_MISSION_ON_ONCE RUN_C2 -2 5"}, {16, 3, -2, 5, 1}},
      {{"TURN_MISSION_ON RUN_GENC2 77 3"}, {5, 5, 77, 3, 1}},
      // An unknown kind word leaves operand 1 at 0.
      {{"TURN_MISSION_ON BOGUS 7 9"}, {5, 0, 7, 9, 1}},
      {{"IF ENEMY_SUPPLY_LESS 30 THEN NOOP"}, {12, 41, 150, 0, 0, 0, 0, 15, 1}},
      {{"IF COUNT_EQUAL -2 4 PHASE"}, {12, 27, -2, 4, 1, 0, 0, 1}},
      {{"IF COUNT_LESS -2 4 POWER"}, {12, 26, -2, 4, 2, 0, 0, 1}},
      {{"IFONCE VALUE THEN NOOP"}, {19, 1, 0, 0, 0, 0, 0, 15, 1}},
      {{"IF BOGUS 5 6"}, {12, 1, 0, 0, 0, 0, 0, 1}},
      {{"IF IN_AREA 6 2 100 200 50 THEN NOOP"}, {12, 3, 6, 2, 100, 200, 50, 15, 1}},
      {{"IF UNIT_IN_AREA 5 1 2 3 4 THEN NOOP"}, {12, 36, 5, 1, 2, 3, 4, 15, 1}},
      // With a type word UNIT_IN_AREA is FORCESINAREA: x, y, half, typed side, count.
      {{"IF UNIT_IN_AREA 2 3 100 200 50 Tank THEN NOOP"},
       {12, 46, 100, 200, 50, TYPED | 2 | (1 << 2), 3, 15, 1}},
      {{"IF FORCESINAREA 10 20 30 1 4 Nothing"}, {12, 46, 10, 20, 30, TYPED | 1, 4, 1}},
      {{"IF KILLED_RESOURCE Tank"}, {12, 55, 1, 0, 0, 0, 0, 1}},
      {{"IF SELECTED 44 9"}, {12, 28, 44, 9, 0, 0, 0, 1}},
      {{"IF PATHOK -2 -1 0"}, {12, 45, -2, -1, 0, 0, 0, 1}},
      // Numbers are read atoi-style from the words; THEN becomes 0.
      {{"IF NOT_DESTROYED 12abc THEN"}, {12, 51, 12, 0, 0, 0, 0, 1}},
      {{"DESELECT_ALL 5"}, {28, 1}},
      {{"STOP_UNIT 7 9"}, {43, 7, 1}},
      {{"ADD_UNIT_TO_PATROL 1 2 3 4"}, {65, 1, 1}},
      {{"CLEAR_VECHICLE_MISSION 3 4"}, {41, 3, 1}},
      {{"RCNUNIT 5 6 7"}, {62, 5, 6, 0, 1}},
      {{"MOVE_UNIT 1 2 3"}, {44, 1, 2, 3, 0, 1}},
      {{"MOVE_UNIT"}, {44, 0, 0, 0, 0, 1}},
      {{"DISABLE_TRIGCHECK", "ENABLE_TRIGCHECK"}, {30, 31, 1}},
      {{"QABOX 2", "QAMSG1 \"Yes\"", "QAMSG2 \"No\""}, {61, 2, 0, 1, 1}},
      {{"FINDARESOURCEID ALL 2 -2 0 0 1 0"}, {48, 2, -2, 0, 0, 0, 1, 1}},
      {{"BUILD -1 -2 -2 Barracks"}, {46, -1, -2, -2, 0, 1}},
      {{"SELECTMARKER 10 20 Tank"}, {71, 10, 20, 1, 1}},
      {{"POPUP_TRIGGER 3 1 2 3 4"}, {72, 3, 1, 2, 3, 4, 1}},
      {{"ACTIVE_POPUP 5 6 \"a\"", "INACTIVE_POPUP 0 0 \"b\"", "POPUP_ONCE 0 0 \"c\""},
       {66, 0, 5, 6, 0, 0, 67, 1, 0, 0, 0, 0, 17, 2, 0, 0, 0, 0, 1}},
      // Unknown items and resources compile to nothing.
      {{"SEARCHTOBUILD -2 500 Barracks 0 0", "SELECTMARKER 1 2 Nothing"}, {1}},
      // Comments, empty lines and words that match no keyword.
      {{"; note", "/ note", "", "   ", "NOOP ;x", "FROB 1 2", "  ;indented"}, {15, 1}},
      // END is a substring test and comes last: APPEND ends the compile.
      {{"NOOP", "APPEND 5", "NOOP"}, {15, 1}},
      // ENDSTREAM must match exactly; a longer word is caught by END.
      {{"ENDSTREAM", "ENDSTREAMS", "NOOP"}, {80, 1}},
      // "!LIFT" contains IF, so it is a gate line with no condition.
      {{"!LIFT", "NOOP"}, {12, 1, 0, 0, 0, 0, 0, 15, 1}},
      // REPEATIFEASY is not a gate; REPEAT is tested after it.
      {{"REPEATIFEASY 4", "REPEAT 2"}, {81, 4, 58, 2, 1}},
      // An undefined label and a label that differs only in case give -1.
      {{"! Start", "GOTO start", "GOSUB Start"}, {6, -1, 7, 0, 1}},
      // The later definition wins.
      {{"! A", "NOOP", "! A", "GOTO A"}, {15, 6, 1, 1}},
      // A line ending in "\r" reads as the line without it.
      {{"WAITFORTIME 5\r"}, {2, 5, 5, 1}},
  };
  for (const Case& c : cases) {
    FreeAllVadaScripts();
    EXPECT_EQ(Compile(c.lines), c.words) << Join(c.lines);
  }
}

// SEARCHTOBUILD carries the resource of the mission's first build entry of
// that name, the name also read with "_" as blank.
TEST_F(VadaCompile, SearchToBuildTakesTheResourceOfTheMissionsBuildEntry) {
  ClearBuildLists();
  const std::pair<const char*, int32_t> entries[] = {{"Depot", 7}, {"Field Gun", 9}, {"Depot", 8}};
  for (const auto& [name, type] : entries) {
    BuildEntryRecord& e = gBuildEntries[gBuildEntryCount++];
    std::snprintf(e.typeName, sizeof e.typeName, "%s", name);
    e.resolvedType = type;
  }
  EXPECT_EQ(Compile({"SEARCHTOBUILD -2 500 Depot 10 20"}), (W{74, -2, 500, 7, 10, 20, 1}));
  FreeAllVadaScripts();
  EXPECT_EQ(Compile({"SEARCHTOBUILD 3 100 Field_Gun 0 0"}), (W{74, 3, 100, 9, 0, 0, 1}));
  FreeAllVadaScripts();
  EXPECT_EQ(Compile({"SEARCHTOBUILD 3 100 Barracks 0 0"}), (W{1})) << "no entry: nothing compiled";
  ClearBuildLists();
}

// A package name selects the package with bit 15 set, in a script's type
// words as in the mission file ("_" read as blank).
TEST_F(VadaCompile, PackageNamesSelectThePackageWithBit15) {
  FreePackageTables();
  std::snprintf(gPackages[PACKAGE_RESERVED].name, sizeof gPackages[0].name, "%s", "Armour Group");
  gPackageCount = PACKAGE_RESERVED + 1;
  EXPECT_EQ(VadaTypeSelector("Armour Group"), PACKAGE_RESERVED | 0x8000);
  EXPECT_EQ(VadaTypeSelector("Armour_Group"), PACKAGE_RESERVED | 0x8000);
  EXPECT_EQ(VadaTypeSelector("Tank"), tank);
  EXPECT_EQ(VadaTypeSelector("Nothing"), 0);
  EXPECT_EQ(Compile({"IF FORCESINAREA 10 20 30 1 4 Armour_Group"}),
            (W{12, 46, 10, 20, 30, TYPED | 1 | ((PACKAGE_RESERVED | 0x8000) << 2), 4, 1}));
  FreePackageTables();
}

TEST_F(VadaCompile, ConditionNamesDecideInOrder) {
  struct Case {
    const char* word;
    int32_t code;
  } cases[] = {
      {"NOT_TARGETED", 31}, {"NOT_TARGET", 16},        {"TARGETED", 30},      {"NOT_RECONNED", 33},
      {"RECONNED", 32},     {"NOT_SELECTED", 29},      {"SELECTED", 28},      {"NOT_FLAG_OWNER", 18},
      {"FLAG_OWNER", 17},   {"UNIT_NOTIN_AREA", 37},   {"NOTIN_AREA", 19},    {"IN_AREA", 3},
      {"NOT_DESTROYED", 51}, {"DESTROYED", 2},          {"ENEMY_SUPPLY_LESS", 41},
      {"FRIENDLY_SUPPLIES_LESS", 42}, {"NOTKILLED_RESOURCE", 56}, {"KILLED_RESOURCE", 55},
      {"NOT_PATROLREADY", 48}, {"PATROLREADY", 47}, {"NOTMFP", 23},         {"MFP", 22},
      {"NOT_SKIRMISH_DIFFICULTY", 58}, {"LOOPCOUNT_EQUAL", 59}, {"VALUE", 1}, {"xVALUEx", 1},
      {"NOTHING", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(VadaConditionCode(c.word), c.code) << c.word;
}

// One statement per command keyword, in a single script: walking it with the
// length table must meet every opcode in order and end on END. This is the
// check that the compiler, its label pass and the interpreter agree.
TEST_F(VadaCompile, LengthTableWalksEveryOpcode) {
  const std::pair<const char*, int32_t> statements[] = {
      {"EXIT_SCENERIO 1", 9}, {"BEGINSTREAM", 79}, {"ENDSTREAM", 80}, {"PUSH_ID 1", 77},
      {"POP_ID 0", 78}, {"SETPOSITION 1 2 100", 10}, {"BUILD 1 2 3 X", 46}, {"SETSKIRMPTR 3", 73},
      {"LOOPCOUNT 1", 76}, {"REPEATIFEASY 2", 81}, {"REPEAT 2", 58}, {"RANDOM_SAD 1", 47},
      {"PTRLUNIT 1", 54}, {"PRTCTUNIT 1 2", 53}, {"LOADUNIT 1 2", 69}, {"DRPUNIT 1 2 3", 55},
      {"QTSPLYUNIT 1", 57}, {"SPLYUNIT 1 2 3", 56}, {"ATKUNIT 1 2", 50}, {"RCNUNIT 1 2", 62},
      {"PCKUNIT 1 2", 51}, {"SAD_UNIT 1 2 3", 45}, {"MOVE_UNIT 1 2 3 4", 44},
      {"MOVEDEPLOYMENT 1 2 3 4", 70}, {"MOVEDEPLOYSTART 1 2 3 4", 75},
      {"MAKE_PATROL_PATH 1 2 3 4", 64}, {"ADD_UNIT_TO_PATROL 1", 65}, {"STOP_UNIT 1", 43},
      {"RETURN_TO_BASE 1", 42}, {"CLEAR_VECHICLE_MISSION 1", 41}, {"SET_SUPPLY 1 2", 40},
      {"ARROWMARKER 1 2", 11}, {"SELECTMARKER 1 2 Tank", 71}, {"FINDARESOURCEID ALL 1 2 3 4 5 6", 48},
      {"CLEARARESOURCEID 0", 49}, {"MULTICOMMANDS 1", 52}, {"RANDOMSEED 5", 63},
      {"CAMERAPOS 1 2", 60}, {"CLEARTARGETS 0", 59}, {"WAITFORTIME 3", 2}, {"CLEAR_WINSET 1", 22},
      {"SET_MAIN_CLOCK 9", 26}, {"CLEAR_LOSESET 1", 23}, {"DISABLE_TRIGCHECK", 30},
      {"ENABLE_TRIGCHECK", 31}, {"DISABLE_WINSET 1", 24}, {"DISABLE_LOSESET 1", 25},
      {"TURN_MISSION_ON RUN_C2 1 2", 5}, {"TURN_MISSION_ON_ONCE RUN_C2 1 2", 16}, {"RETURN", 8},
      {"GOTO L", 6}, {"GOSUB L", 7}, {"QABOX 1", 61}, {"POPUP_TRIGGER 1 2 3 4 5", 72},
      {"POPUP 1 2 \"t\"", 4}, {"POPUP_ONCE 1 2 \"t\"", 17}, {"ACTIVE_POPUP 1 2 \"t\"", 66},
      {"INACTIVE_POPUP 1 2 \"t\"", 67}, {"NAVMAPON", 13}, {"NAVMAPOFF", 14}, {"NOOP", 15},
      {"SHORESIDE 1", 68}, {"PRINT_FOUND_ID 1", 21}, {"DELETE_OBJECT 1", 20},
      {"DESELECT_UNIT 1", 32}, {"TARGET_BOARD_OFF", 36}, {"TARGET_BOARD_ON", 37},
      {"VADA_IN_USE", 38}, {"VADA_FREE", 39}, {"PDOCTRINE", 34}, {"CURRENT_COG 1", 35},
      {"PTIMER 1", 33}, {"DESELECT_ALL 1", 28}, {"SET_UNITMENU 1", 29}, {"SELECT_OBJECT 1", 27},
      {"IF VALUE", 12}, {"IFONCE VALUE", 19},
  };
  std::vector<std::string> lines = {"! L"};
  std::vector<int32_t> expected;
  for (const auto& [line, op] : statements) {
    lines.push_back(line);
    expected.push_back(op);
  }
  W words = Compile(lines);
  std::vector<int32_t> seen;
  int32_t pc = 0;
  while (pc < static_cast<int32_t>(words.size()) && words[pc] != VADA_END) {
    int32_t n = VadaInstructionWords(words[pc]);
    ASSERT_GT(n, 0) << "at word " << pc;
    seen.push_back(words[pc]);
    pc += n;
  }
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(pc, static_cast<int32_t>(words.size()) - 1);
  // Every opcode the compiler makes is in the table; 3 is the run-time form.
  for (int32_t op : expected) EXPECT_GT(VadaInstructionWords(op), 0);
  EXPECT_EQ(VadaInstructionWords(VADA_WAITING), 3);
  EXPECT_EQ(VadaInstructionWords(18), 0);
  EXPECT_EQ(VadaInstructionWords(0), 0);
  EXPECT_EQ(VadaInstructionWords(82), 0);
  EXPECT_EQ(VadaInstructionWords(-1), 0);
}

TEST_F(VadaCompile, StringsBelongToTheirSlot) {
  Compile({"POPUP 0 0 \"one\"", "QAMSG \"two\""}, 3);
  Compile({"POPUP 0 0 \"three\""}, 4);
  EXPECT_STREQ(GetVadaString(0), "one");
  EXPECT_STREQ(GetVadaString(1), "two");
  EXPECT_STREQ(GetVadaString(2), "three");
  FreeVadaScript(3);
  EXPECT_EQ(GetVadaString(0), nullptr);
  EXPECT_EQ(GetVadaString(1), nullptr);
  EXPECT_STREQ(GetVadaString(2), "three");
  EXPECT_EQ(gVadaSlots.code[3], nullptr);
  EXPECT_EQ(AllocVadaString(), 0);
  EXPECT_EQ(GetVadaString(-1), nullptr);
  EXPECT_EQ(GetVadaString(VADA_STRING_COUNT), nullptr);
}

TEST_F(VadaCompile, QuotedTextsKeepEscapesAndLimits) {
  W w = Compile({"POPUP 0 0 \"a\\nb \\\\ c\"", "QAMSG \"" + std::string(400, 'q') + "\"",
                 "POPUP 0 0 no quote at all"});
  EXPECT_STREQ(GetVadaString(w[1]), "a\nb \\ c");
  EXPECT_EQ(std::string(GetVadaString(1)), std::string(254, 'q'));
  EXPECT_STREQ(GetVadaString(w[7]), "");
}

TEST_F(VadaCompile, QaMessagesAtTheStartWriteNothingOutsideTheCode) {
  W w = Compile({"QAMSG1 \"first\"", "QAMSG2 \"second\"", "NOOP"});
  EXPECT_EQ(w, (W{15, 1}));
  // QAMSG2 after one word writes into that word, as a QABOX before it would.
  w = Compile({"NOOP", "QAMSG2 \"x\""});
  EXPECT_EQ(w.size(), 2u);
}

TEST_F(VadaCompile, StatementsStopAtTheWordLimit) {
  std::vector<std::string> lines(5000, "NOOP");
  W w = Compile(lines);
  EXPECT_EQ(w.size(), static_cast<size_t>(VADA_STATEMENT_LIMIT + 1));
  EXPECT_EQ(w.back(), VADA_END);
  // Gate lines near the limit still fit the buffer.
  std::vector<std::string> gates(700, "IF VALUE THEN FINDARESOURCEID ALL 1 2 3 4 5 6");
  w = Compile(gates);
  EXPECT_LE(w.size(), static_cast<size_t>(VADA_CODE_WORDS));
  EXPECT_EQ(w.back(), VADA_END);
}

TEST_F(VadaCompile, HostileLinesStayInTheirBuffers) {
  std::string huge(2000, 'X');
  W w = Compile({huge, "IF " + huge, "POPUP 0 0 \"" + huge + "\" " + huge + " " + huge,
                 "GOTO " + huge, "! " + huge, "IF UNIT_IN_AREA 1 2 3 4 5 " + huge,
                 "QAMSG1 \"" + huge, "TURN_MISSION_ON " + huge + " 1 2", "IF", "THEN",
                 "\"", "!", "GOTO", "BUILD", "FINDARESOURCEID"});
  EXPECT_EQ(w.back(), VADA_END);
  int32_t pc = 0;
  while (w[pc] != VADA_END) pc += VadaInstructionWords(w[pc]);
  EXPECT_EQ(pc, static_cast<int32_t>(w.size()) - 1);
}

TEST_F(VadaCompile, PopupPagesAndSoundsMustExistUnderTheDataFolder) {
  namespace fs = std::filesystem;
  file_test::TempFolder folder;
  fs::path dir = folder.path;
  fs::create_directories(dir / "data" / "idc");
  std::string error;
  ASSERT_TRUE(WriteVadaScript((dir / "data" / "idc" / "brief.swt").string(), {"x"}, &error));
  ASSERT_TRUE(WriteVadaScript((dir / "data" / "cue.vag").string(), {"x"}, &error));
  fs::path old = fs::current_path();
  fs::current_path(dir);
  W w = Compile({"POPUP 0 0 \"t\" brief.swt cue.vag", "POPUP 0 0 \"t\" missing.swt NOSOUND",
                 "POPUP 0 0 \"t\" ..\\data\\idc\\brief.swt \\cue.vag"});
  fs::current_path(old);
  EXPECT_EQ(w[4], 2);  // index + 1 of the stored page name
  EXPECT_EQ(w[5], 3);
  EXPECT_STREQ(GetVadaString(w[4] - 1), "brief.swt");
  EXPECT_STREQ(GetVadaString(w[5] - 1), "cue.vag");
  EXPECT_EQ(w[10], 0);
  EXPECT_EQ(w[11], 0);
  EXPECT_EQ(w[16], 0);  // names that leave the data folder are refused
  EXPECT_EQ(w[17], 0);
}

TEST_F(VadaCompile, ScriptPathsFollowTheObjectsFlags) {
  char path[VADA_PATH_SIZE];
  gCurrentMission = 7;
  VadaScriptPath(0, 12, path, sizeof path);
  EXPECT_STREQ(path, "DATA\\SBMS\\LEVEL07\\VADA0012.kws");
  VadaScriptPath(VADA_FLAG_SKIRMISH_MAIN, 3, path, sizeof path);
  EXPECT_STREQ(path, "DATA\\SBMS\\SKIRMISH\\MAIN\\VADA0003.kws");
  gSkirmishScriptSet = 3;
  VadaScriptPath(VADA_FLAG_SKIRMISH_SET | VADA_FLAG_SKIRMISH_MAIN, 1, path, sizeof path);
  EXPECT_STREQ(path, "DATA\\SBMS\\SKIRMISH\\seaoffa\\VADA0001.kws");
  // Any set number can reach the global through SETSKIRMPTR; outside the
  // table it reads as the first set.
  gSkirmishScriptSet = 99;
  VadaScriptPath(VADA_FLAG_SKIRMISH_SET, 1, path, sizeof path);
  EXPECT_STREQ(path, "DATA\\SBMS\\SKIRMISH\\Standard\\VADA0001.kws");
  gSkirmishScriptSet = -5;
  VadaScriptPath(VADA_FLAG_SKIRMISH_SET, 1, path, sizeof path);
  EXPECT_STREQ(path, "DATA\\SBMS\\SKIRMISH\\Standard\\VADA0001.kws");
  gSkirmishScriptSet = 0;
  gCurrentMission = 0;
}

TEST_F(VadaCompile, SlotsAllocateFirstFreeOrTheForcedOne) {
  EXPECT_EQ(AllocVadaSlot(), 0);
  Compile({"NOOP"}, 0);
  EXPECT_EQ(AllocVadaSlot(), 1);
  gVadaForcedSlot = 41;
  EXPECT_EQ(AllocVadaSlot(), 40);
  EXPECT_EQ(gVadaForcedSlot, 0);
  gVadaForcedSlot = 300;  // a slot number from a damaged save
  EXPECT_EQ(AllocVadaSlot(), VADA_SLOT_COUNT);
  for (int32_t s = 0; s < VADA_SLOT_COUNT; ++s) Compile({"NOOP"}, s);
  EXPECT_EQ(AllocVadaSlot(), VADA_SLOT_COUNT);
}

using VadaCompileDeath = VadaCompile;

TEST_F(VadaCompileDeath, TooManyLabels) {
  std::vector<std::string> lines;
  for (int i = 0; i < 96; ++i) lines.push_back("! L" + std::to_string(i));
  EXPECT_EQ(Compile(lines).size(), 1u);
  lines.push_back("! L0");  // even a known name, once 96 exist
  EXPECT_EXIT(Compile(lines), ::testing::ExitedWithCode(1), "To Many Labels");
  lines.pop_back();
  lines.push_back("GOTO NEW");
  EXPECT_EXIT(Compile(lines), ::testing::ExitedWithCode(1), "To Many Labels");
}

TEST_F(VadaCompileDeath, FullStringPool) {
  for (int32_t i = 0; i < VADA_STRING_COUNT; ++i) ASSERT_EQ(StoreVadaString(9, "x"), i);
  EXPECT_EQ(AllocVadaString(), VADA_STRING_COUNT);
  EXPECT_EQ(StoreVadaString(9, "y"), -1);
  EXPECT_EXIT(Compile({"POPUP 0 0 \"t\""}), ::testing::ExitedWithCode(1), "Too Many Popups");
  EXPECT_EXIT(Compile({"BUILD 1 2 3 X"}), ::testing::ExitedWithCode(1), "Too many script texts");
  EXPECT_EXIT(Compile({"QAMSG \"t\""}), ::testing::ExitedWithCode(1), "Too many script texts");
  EXPECT_EXIT(Compile({"FINDARESOURCEID ALL 1"}), ::testing::ExitedWithCode(1), "Too many script texts");
}

}  // namespace
