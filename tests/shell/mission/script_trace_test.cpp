// The -T script trace: the lines of traced script runners, the F9 toggle and
// the column drawn only in the debug mode.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mission/scripts/vada_slots.h"
#include "platform/command_line.h"
#include "shell/mission/script_trace.h"
#include "shell/shell_fixture.h"
#include "world/behaviour_table.h"
#include "world/objects/objects.h"
#include "world/orders/selection.h"

namespace {

constexpr int32_t SLOT = 7;
int32_t gCode[3] = {11, 22, 33};

class ScriptTrace : public shell_test::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    savedCount_ = gObjectCount;
    gVadaSlots.code[SLOT] = gCode;
    gVadaSlots.length[SLOT] = 3;
    std::strcpy(gVadaSlots.sourcePath[SLOT], "DATA\\SBMS\\LEVEL00\\VADA0007.kws");
    gSelectedObject = -1;
    gMultiSelection = 0;
  }
  void TearDown() override {
    for (int32_t i = 0; i < kObjects; ++i) gObjects[i] = ObjectRecord{};
    gObjectCount = savedCount_;
    gVadaSlots.code[SLOT] = nullptr;
    gVadaSlots.length[SLOT] = 0;
    gVadaSlots.sourcePath[SLOT][0] = '\0';
    gOptShowTimers = 0;
    gSelectedObject = -1;
    ShellTest::TearDown();
  }
  // n objects running the script in SLOT at pc, traced or not.
  void Runners(int32_t n, uint32_t flags, int32_t pc) {
    for (int32_t i = 0; i < n; ++i) {
      ObjectRecord& o = gObjects[i];
      o = ObjectRecord{};
      o.resourceIndex = 1;
      o.behaviourHandler = HandlerIdOf(RUN_C2);
      o.vadaSlot = SLOT;
      o.vadaPc = pc;
      o.vadaFlags = VADA_FLAG_ACTIVE | VADA_FLAG_COMPILED | flags;
    }
    gObjectCount = n;
  }
  static constexpr int32_t kObjects = 40;
  int32_t savedCount_ = 0;
};

TEST_F(ScriptTrace, ATracedRunnerShowsItsScriptCounterAndWord) {
  const struct {
    uint32_t flags;
    int32_t pc;
    bool runner;
    const char* line;  // nullptr: no line
  } cases[] = {
      {VADA_FLAG_TRACE, 1, true, "VADA0007.kws 1 22"},
      {VADA_FLAG_TRACE, 0, true, "VADA0007.kws 0 11"},
      {VADA_FLAG_TRACE, 3, true, "VADA0007.kws 3 0"},   // past the code's end
      {VADA_FLAG_TRACE, -2, true, "VADA0007.kws -2 0"},
      {0, 1, true, nullptr},                             // not traced
      {VADA_FLAG_TRACE, 1, false, nullptr},              // another handler
  };
  for (const auto& c : cases) {
    Runners(1, c.flags, c.pc);
    if (!c.runner) gObjects[0].behaviourHandler = HANDLER_WAIT_FOR_ORDERS;
    char line[SCRIPT_TRACE_LINE_SIZE] = "unchanged";
    const bool shown = FormatScriptTraceLine(0, line, sizeof line);
    EXPECT_EQ(shown, c.line != nullptr) << c.pc;
    if (c.line) { EXPECT_STREQ(line, c.line); }
  }
  // A slot without code (not compiled yet) shows nothing.
  Runners(1, VADA_FLAG_TRACE, 1);
  gVadaSlots.code[SLOT] = nullptr;
  char line[SCRIPT_TRACE_LINE_SIZE];
  EXPECT_FALSE(FormatScriptTraceLine(0, line, sizeof line));
  EXPECT_FALSE(FormatScriptTraceLine(-1, line, sizeof line));
}

// F9 turns the bit of the selected unit over, or of the selected group.
TEST_F(ScriptTrace, TheKeyTogglesTheSelectedUnits) {
  Runners(3, 0, 0);
  gSelectedObject = 1;
  EXPECT_EQ(ToggleScriptTraceOnSelection(), 1);
  EXPECT_EQ(gObjects[1].vadaFlags & VADA_FLAG_TRACE, VADA_FLAG_TRACE);
  EXPECT_EQ(gObjects[0].vadaFlags & VADA_FLAG_TRACE, 0u);
  EXPECT_EQ(gObjects[1].vadaFlags & (VADA_FLAG_ACTIVE | VADA_FLAG_COMPILED), VADA_FLAG_ACTIVE | VADA_FLAG_COMPILED);
  gSelectedObject = -1;
  gMultiSelection = 1;
  gObjects[0].selectionMark = gObjects[1].selectionMark = 1;
  EXPECT_EQ(ToggleScriptTraceOnSelection(), 2);
  EXPECT_EQ(gObjects[0].vadaFlags & VADA_FLAG_TRACE, VADA_FLAG_TRACE);
  EXPECT_EQ(gObjects[1].vadaFlags & VADA_FLAG_TRACE, 0u);
  EXPECT_EQ(gObjects[2].vadaFlags & VADA_FLAG_TRACE, 0u);
  gMultiSelection = 0;
}

// Only under -T; one line each 14 pixels from y 100, as many as fit on the
// 600-pixel target: 100 + 14 x 34 is the last line that does.
TEST_F(ScriptTrace, TheColumnIsDrawnOnlyInTheDebugMode) {
  Runners(2, VADA_FLAG_TRACE, 1);
  gObjects[1].vadaFlags &= ~VADA_FLAG_TRACE;
  gOptShowTimers = 0;
  EXPECT_EQ(DrawScriptTraceColumn(), 0);
  gOptShowTimers = 1;
  EXPECT_EQ(DrawScriptTraceColumn(), 1);
  Runners(kObjects, VADA_FLAG_TRACE, 1);
  EXPECT_EQ(DrawScriptTraceColumn(), 35);
}

}  // namespace
