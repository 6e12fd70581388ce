#include "mission/triggers/mission_outcome.h"
#include "mission/scripts/script_interface.h"
#include "mission/skirmish_setup.h"
#include "platform/display.h"
#include "platform/random.h"
#include "render/view_transform.h"
#include "shell/screens/popups.h"
#include "repro_inputs.h"
#include "shell/game_options.h"
#include "shell/shell_globals.h"
#include "mission/vada_test_world.h"
#include "world/orders/selection.h"
#include "world/world_tick.h"

namespace {

constexpr int32_t S = 7;  // the running script's slot

class VadaRun : public VadaFixture {
 public:
  void SetUp() override {
    VadaFixture::SetUp();
    self = Unit(100, 100, SIDE_OTHER);
    other = Unit(400, 400, SIDE_OTHER);
  }
  void Run(const std::vector<std::string>& lines) { GiveScript(self, S, lines); }
  int32_t* Code() { return gVadaSlots.code[S]; }
  bool Active() { return (gObjects[self].vadaFlags & VADA_FLAG_ACTIVE) != 0; }
  int32_t self = 0, other = 0;
};

TEST_F(VadaRun, OneCommandPerTick) {
  Run({"ARROWMARKER 5 6", "NAVMAPON", "TARGET_BOARD_ON", "END"});
  Tick(self);
  EXPECT_EQ(Pc(self), 3);
  EXPECT_EQ(gScriptInterface.markerKind, 1);
  EXPECT_EQ(gScriptInterface.navigationMap, 0);
  Tick(self);
  EXPECT_EQ(Pc(self), 4);
  EXPECT_EQ(gScriptInterface.navigationMap, 1);
  Tick(self);
  Tick(self);
  EXPECT_FALSE(Active());  // END
}

TEST_F(VadaRun, AStreamRunsInOneTick) {
  Run({"BEGINSTREAM", "ARROWMARKER 5 6", "NAVMAPON", "TARGET_BOARD_ON", "ENDSTREAM", "SET_UNITMENU 4", "END"});
  Tick(self);
  EXPECT_EQ(gScriptInterface.navigationMap, 1);
  EXPECT_EQ(gScriptInterface.targetBoard, 1);
  EXPECT_EQ(gScriptInterface.unitMenuClass, 0);
  EXPECT_EQ(Pc(self), 7);
  EXPECT_EQ(gVadaSlots.slotFlags[S] & VADA_SLOT_STREAM, 0);
}

TEST_F(VadaRun, AStreamWithoutEndRunsToTheEnd) {
  Run({"BEGINSTREAM", "NAVMAPON", "SET_UNITMENU 4", "END"});
  Tick(self);
  EXPECT_EQ(gScriptInterface.unitMenuClass, 4);
  EXPECT_FALSE(Active());
}

TEST_F(VadaRun, TheLastGateDecides) {
  gVadaSlots.registerA[S] = Id(other);
  gVadaSlots.registerASide[S] = SIDE_OTHER;
  // DESTROYED -1 is false (A lives); only the key decides.
  Run({"IF DESTROYED -1", "IF KEY_PRESSED 13 THEN GOTO JUMP", "NAVMAPON", "! JUMP", "SET_UNITMENU 2", "END"});
  PressKey(13);
  Tick(self);
  EXPECT_EQ(Pc(self), 17);
  Tick(self);
  EXPECT_EQ(gScriptInterface.unitMenuClass, 2);
  EXPECT_EQ(gScriptInterface.navigationMap, 0);

  // A false last gate skips exactly the one instruction after the run.
  Run({"IF KEY_PRESSED 13", "IF KEY_PRESSED 14 THEN NAVMAPON", "SET_UNITMENU 3", "END"});
  Tick(self);
  EXPECT_EQ(gScriptInterface.navigationMap, 0);
  Tick(self);
  EXPECT_EQ(gScriptInterface.unitMenuClass, 3);
}

TEST_F(VadaRun, IfOnceTurnsIntoNoopsWhateverTheResult) {
  Run({"IFONCE KEY_PRESSED 65 THEN NAVMAPON", "GOTO TOP", "! TOP"});
  // The label sits after the GOTO, so the script ends after one pass.
  Tick(self);
  for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(Code()[i], VADA_NOOP);
  EXPECT_EQ(gScriptInterface.navigationMap, 0);
  EXPECT_EQ(Pc(self), 8);
}

TEST_F(VadaRun, WaitForTimeInAStreamEndsTheStreamAndResumesLater) {
  Run({"BEGINSTREAM", "WAITFORTIME 20", "NAVMAPON", "ENDSTREAM", "END"});
  Tick(self);  // tick 0: starts waiting until 20
  EXPECT_EQ(Code()[1], VADA_WAITING);
  EXPECT_EQ(Code()[2], 20);
  EXPECT_EQ(gVadaSlots.slotFlags[S] & VADA_SLOT_STREAM, 0);
  while (gMissionTicks < 20) {
    Tick(self);
    EXPECT_EQ(gScriptInterface.navigationMap, 0);
  }
  Tick(self);  // tick 20: the deadline is reached, the wait is undone and passed
  EXPECT_EQ(Code()[1], VADA_WAITFORTIME);
  EXPECT_EQ(Code()[2], 20);
  EXPECT_EQ(Pc(self), 4);
  Tick(self);
  EXPECT_EQ(gScriptInterface.navigationMap, 1);
}

TEST_F(VadaRun, AWaitSkippedByAFalseGateKeepsItsDeadline) {
  Run({"! L", "IF CLOCK_LESS 3 THEN WAITFORTIME 50", "GOTO L"});
  Tick(self);
  EXPECT_EQ(Code()[7], VADA_WAITING);
  for (int i = 0; i < 6; ++i) Tick(self);
  EXPECT_EQ(Code()[7], VADA_WAITING);
  EXPECT_EQ(Code()[8], 50);
}

TEST_F(VadaRun, GosubKeepsOneReturnPosition) {
  // END ends the compile, so subroutines are jumped over.
  Run({"GOSUB OUTER", "NAVMAPON", "GOTO FIN", "! OUTER", "GOSUB INNER", "SET_UNITMENU 9", "RETURN",
       "! INNER", "RETURN", "! FIN"});
  for (int i = 0; i < 3; ++i) Tick(self);  // GOSUB, GOSUB, RETURN
  EXPECT_EQ(gVadaSlots.gosubReturn[S], 7);
  EXPECT_EQ(Pc(self), 7);
  Tick(self);
  Tick(self);  // the outer RETURN goes back to the same place
  EXPECT_EQ(Pc(self), 7);
  EXPECT_EQ(gScriptInterface.unitMenuClass, 9);
}

TEST_F(VadaRun, PopupOnceShowsOnceInALoop) {
  Run({"! L", "POPUP_ONCE 0 0 \"once\"", "POPUP 0 0 \"always\"", "GOTO L"});
  // The first pass takes 3 ticks; later ones 8, as the six NOOPs left by
  // POPUP_ONCE take a tick each. Four passes: one POPUP_ONCE, four POPUPs.
  for (int i = 0; i < 27; ++i) Tick(self);
  EXPECT_EQ(gPopupsShown, 5);
  EXPECT_EQ(Code()[0], VADA_NOOP);
  EXPECT_EQ(gPopupBoxX, gScreenWidth / 2 - 160);
  EXPECT_EQ(gPopupBoxY, 160);
}

// The trigger file's start popup is the shell's pending popup: a script's
// popup waits until the mission frame has shown it.
TEST_F(VadaRun, PopupsWaitForThePendingStartPopup) {
  std::vector<std::string> shown;
  static std::vector<std::string>* sShown;
  sShown = &shown;
  gPopupHook = [](const char* kind, const char* text) { sShown->push_back(std::string(kind) + ":" + text); };
  Run({"POPUP 10 20 \"t\"", "END"});
  SetPopupTextFromMessage("Hold fast");
  Tick(self);
  Tick(self);
  EXPECT_EQ(Pc(self), 0);
  EXPECT_TRUE(shown.empty());
  ShowPendingPopupMessage();
  EXPECT_EQ(gPopupMessagePending, 0);
  Tick(self);
  EXPECT_EQ(shown, (std::vector<std::string>{"popup:Hold fast", "popup:t"}));
  EXPECT_EQ(Pc(self), 6);
}

// The script opens the shell's own message panel; the panel closing (here by
// its dismissal trigger, as the mission frame calls it) ends the wait.
TEST_F(VadaRun, AScriptWaitsWhileItsOwnPanelIsOpen) {
  Run({"POPUP_TRIGGER 3 0 0 0 0", "ACTIVE_POPUP 0 0 \"Read this\"", "NAVMAPON", "END"});
  Tick(self);
  EXPECT_EQ(gPanelDismissTrigger, 3);
  Tick(self);
  EXPECT_EQ(gPanelOwnerSlot, S);
  EXPECT_EQ(gMessagePanelState, PANEL_REQUESTED);
  for (int i = 0; i < 5; ++i) Tick(self);
  EXPECT_EQ(gScriptInterface.navigationMap, 0);
  EXPECT_EQ(Code()[6], VADA_NOOP);  // ACTIVE_POPUP runs once
  // Object id 3 names nothing: the panel's trigger is met at its next frame.
  gPopupHook = nullptr;
  gPopupImagesLoaded = 1;  // no art in this folder; the panel draws nothing
  ShowMessagePanel(nullptr, 0);
  gPopupImagesLoaded = 0;
  EXPECT_EQ(gMessagePanelState, PANEL_NONE);
  Tick(self);
  EXPECT_EQ(gScriptInterface.navigationMap, 1);

  // POPUP_TRIGGER 0 becomes 1, with the click rectangle; a trigger of -2
  // does not hold the script.
  Run({"POPUP_TRIGGER 0 1 2 3 4"});
  Tick(self);
  EXPECT_EQ(gPanelDismissTrigger, PANEL_TRIGGER_LEFT_CLICK);
  EXPECT_EQ(gPanelTriggerCx, 1);
  EXPECT_EQ(gPanelTriggerH, 4);
  gScriptInterface = {};
  gMessagePanelState = PANEL_SHOWING;
  gPanelOwnerSlot = S;
  gPanelDismissTrigger = -2;
  Run({"NAVMAPON"});
  Tick(self);
  EXPECT_EQ(gScriptInterface.navigationMap, 1);
  gMessagePanelState = PANEL_NONE;
  gPanelDismissTrigger = PANEL_TRIGGER_NONE;
}

TEST_F(VadaRun, StayingCommandsInAStreamReturnWithinTheTick) {
  struct Case {
    std::vector<std::string> lines;
    int32_t pc;
  } cases[] = {
      {{"BEGINSTREAM", "POPUP 0 0 \"t\"", "END"}, 1},
      {{"BEGINSTREAM", "VADA_IN_USE", "END"}, 1},
      {{"BEGINSTREAM", "VADA_FREE", "END"}, 1},
  };
  for (const Case& c : cases) {
    gPopupMessagePending = 1;
    Run(c.lines);
    Tick(self);
    EXPECT_EQ(Pc(self), c.pc);
    EXPECT_EQ(gVadaSlots.slotFlags[S] & VADA_SLOT_STREAM, 0);
    EXPECT_TRUE(Active());
  }
  gPopupMessagePending = 0;
  // GOSUB keeps the stream going: a loop of them stops at the step cap.
  Run({"BEGINSTREAM", "! L", "LOOPCOUNT 1", "GOSUB L"});
  Tick(self);
  EXPECT_EQ(gVadaSlots.slotFlags[S] & VADA_SLOT_STREAM, 0);
  EXPECT_EQ(gVadaSlots.loopCounter[S], VADA_STEP_LIMIT / 2);
}

TEST_F(VadaRun, RegistersClearWhenTheirObjectIsGoneOrChangesSide) {
  Run({"NOOP", "NOOP", "NOOP", "END"});
  gVadaSlots.registerA[S] = Id(other);
  gVadaSlots.registerASide[S] = SIDE_OTHER;
  gVadaSlots.registerB[S] = Id(other);
  gVadaSlots.registerBSide[S] = SIDE_OTHER;
  Tick(self);
  EXPECT_EQ(gVadaSlots.registerA[S], Id(other));
  gPlacements[other].side = SIDE_LOCAL;
  Tick(self);
  EXPECT_EQ(gVadaSlots.registerA[S], 0);
  EXPECT_EQ(gVadaSlots.registerB[S], 0);
  gVadaSlots.registerB[S] = 0x777777;  // names nothing
  Tick(self);
  EXPECT_EQ(gVadaSlots.registerB[S], 0);
}

TEST_F(VadaRun, AScriptEndsWhenItsObjectGoesToSide3) {
  Run({"NOOP", "NOOP", "NOOP", "END"});
  Tick(self);
  gPlacements[self].side = SIDE_NEUTRAL;
  Tick(self);
  EXPECT_EQ(gObjects[self].vadaFlags, 0u);
  EXPECT_EQ(Pc(self), 1);
  EXPECT_NE(gVadaSlots.code[S], nullptr);  // the slot stays until scripts are freed
}

TEST_F(VadaRun, RepeatIfEasyByDifficulty) {
  struct Case {
    uint32_t skirmish;
    int32_t difficulty;
    int32_t pc;
    int32_t supply;
    int32_t threshold;
  } cases[] = {
      {0, 2, 0, 0, 40},
      {1, 0, 0, 0, 40},
      {1, 1, 0, 20, 40},
      {1, 2, 3, 90, 0},
  };
  for (const Case& c : cases) {
    Run({"NOOP", "REPEATIFEASY 1", "END"});
    gSkirmishGame = c.skirmish;
    gSkirmishDifficulty = c.difficulty;
    gLastEnemySupplyThreshold = 40;
    gSideSupply[1] = 0;
    Tick(self);
    Tick(self);
    EXPECT_EQ(Pc(self), c.pc) << c.difficulty;
    EXPECT_EQ(gSideSupply[1], c.supply) << c.difficulty;
    EXPECT_EQ(gLastEnemySupplyThreshold, c.threshold) << c.difficulty;
  }
}

TEST_F(VadaRun, RepeatThatLandsMidInstructionEndsTheScript) {
  Run({"SET_UNITMENU 81", "REPEAT 1"});
  Tick(self);
  Tick(self);
  Tick(self);
  EXPECT_FALSE(Active());
  // A REPEAT below word 0 ends it at the next step.
  Run({"REPEAT 9"});
  Tick(self);
  Tick(self);
  EXPECT_FALSE(Active());
}

TEST_F(VadaRun, UnknownOpcodesEndTheScript) {
  Run({"NOOP", "NOOP"});
  Code()[1] = 18;
  Tick(self);
  Tick(self);
  EXPECT_FALSE(Active());
}

TEST_F(VadaRun, LoopCountRandomSeedAndSkirmishSet) {
  Run({"BEGINSTREAM", "LOOPCOUNT 5", "LOOPCOUNT -2", "RANDOMSEED 1234", "SETSKIRMPTR 3",
       "ENDSTREAM", "LOOPCOUNT 0"});
  Tick(self);
  EXPECT_EQ(gVadaSlots.loopCounter[S], 3);
  EXPECT_EQ(gRandomState, 1234u);
  EXPECT_EQ(gSkirmishScriptSet, 3);
  Tick(self);
  EXPECT_EQ(gVadaSlots.loopCounter[S], 0);
  gSkirmishScriptSet = 0;
}

// Scripts whose operands sit at the 32-bit limits (from tests/repro/vada):
// the sums stick at the limit, and a jump out of range ends the script.
TEST_F(VadaRun, OperandsAtTheLimitsStayDefined) {
  auto lines = [](const char* name) {
    const std::vector<uint8_t> bytes = ReproBytes(name);
    std::vector<std::string> out(1);
    for (uint8_t b : bytes) {
      if (b == '\n')
        out.emplace_back();
      else
        out.back().push_back(static_cast<char>(b));
    }
    return out;
  };
  gMissionTicks = 100;
  Run(lines("vada/waitfortime-int-max.kws"));  // WAITFORTIME 1, WAITFORTIME 2147483647
  for (int i = 0; i < 5; ++i) Tick(self);
  EXPECT_EQ(Code()[3], VADA_WAITING);
  EXPECT_EQ(Code()[4], INT32_MAX);
  EXPECT_TRUE(Active());

  Run(lines("vada/waitfortime-fuzzer-min.kws"));  // a number past the range is read as 2147483647
  for (int i = 0; i < 3; ++i) Tick(self);
  EXPECT_EQ(Code()[Pc(self) + 1], INT32_MAX);
  EXPECT_TRUE(Active());

  Run(lines("vada/loopcount-int-max.kws"));  // LOOPCOUNT 2147483647, LOOPCOUNT 1
  for (int i = 0; i < 3; ++i) Tick(self);
  EXPECT_EQ(gVadaSlots.loopCounter[S], INT32_MAX);
  Run({"LOOPCOUNT 0", "LOOPCOUNT -2147483648", "LOOPCOUNT -1"});
  for (int i = 0; i < 3; ++i) Tick(self);
  EXPECT_EQ(gVadaSlots.loopCounter[S], INT32_MIN);

  Run(lines("vada/repeat-int-min.kws"));  // NAVMAPON, REPEAT -2147483648
  for (int i = 0; i < 3; ++i) Tick(self);
  EXPECT_FALSE(Active());
}

TEST_F(VadaRun, MissionStateCommands) {
  gVadaSlots.registerB[S] = Id(other);
  gVadaSlots.registerBSide[S] = SIDE_OTHER;
  gSupplyAmountOption = 2;
  gWinTriggerCount = 2;
  gWinTriggers[0] = TriggerRecord{TRIG_ATTACKED, {}, 2, 0, 0, 0, 1};
  gWinTriggers[1] = TriggerRecord{TRIG_ATTACKED, {}, 1, 0, 0, 0, 1};
  gLoseTriggerCount = 1;
  gLoseTriggers[0] = TriggerRecord{TRIG_ATTACKED, {}, 1, 0, 0, 0, 1};
  Run({"BEGINSTREAM", "CLEAR_WINSET 2", "DISABLE_LOSESET 1", "SET_MAIN_CLOCK 600",
       "DISABLE_TRIGCHECK", "SET_SUPPLY -2 9", "SET_SUPPLY " + std::to_string(Id(other)) + " 10",
       "DELETE_OBJECT -3", "EXIT_SCENERIO 2", "ENDSTREAM"});
  Tick(self);
  // Only the named groups change; a disabled trigger can never be met again.
  EXPECT_EQ(gWinTriggers[0].satisfied, 0);
  EXPECT_EQ(gWinTriggers[0].condition, TRIG_ATTACKED);
  EXPECT_EQ(gWinTriggers[1].satisfied, 1);
  EXPECT_EQ(gLoseTriggers[0].satisfied, 0);
  EXPECT_EQ(gLoseTriggers[0].condition, TRIG_NOOP);
  EXPECT_EQ(gStartClock, 600);
  EXPECT_EQ(gTriggerCheckEnabled, 0);
  EXPECT_EQ(gSideSupply[1], 30);  // -2 is no selector here: only the id counts
  EXPECT_EQ(gSideSupply[0], 0);
  // DELETE_OBJECT kills: the object ends on side 3 and the tick frees it.
  EXPECT_EQ(gPlacements[other].side, SIDE_NEUTRAL);
  EXPECT_EQ(gObjects[other].behaviourHandler, HANDLER_END);
  EXPECT_EQ(gMissionOutcome, 2);
}

TEST_F(VadaRun, TurnMissionOnStartsAScriptOnAnotherObject) {
  // The other object owns slot 0 with an old script.
  GiveScript(other, 0, {"NOOP"});
  SetVadaSlotOwner(0, other);
  gObjects[self].vadaFlags |= VADA_FLAG_SKIRMISH_SET;
  Run({"TURN_MISSION_ON_ONCE RUN_SECC2 " + std::to_string(Id(other)) + " 12", "NAVMAPON", "END"});
  gObjects[self].vadaFlags |= VADA_FLAG_SKIRMISH_SET;
  Tick(self);
  const ObjectRecord& o = gObjects[other];
  EXPECT_EQ(o.vadaTriggerKind, VADA_TRIGGER_RUN_SECC2);
  EXPECT_EQ(o.vadaScript, 12);
  EXPECT_EQ(o.vadaFlags, VADA_FLAG_ACTIVE | VADA_FLAG_SKIRMISH_SET);
  EXPECT_EQ(gVadaSlots.code[0], nullptr);  // its owner freed slot 0 like any other
  EXPECT_EQ(o.secondHandler, HandlerIdOf(RUN_C2)) << "RUN_SECC2: the script runs as the second handler";
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Code()[i], VADA_NOOP);
  EXPECT_EQ(Pc(self), 4);

  // An object that never compiled has vadaSlot 0 but owns nothing there.
  int32_t fresh = Unit(50, 50, SIDE_OTHER);
  GiveScript(other, 0, {"NOOP"});
  SetVadaSlotOwner(0, other);
  Run({"TURN_MISSION_ON RUN_C2 " + std::to_string(Id(fresh)) + " 3"});
  Tick(self);
  EXPECT_NE(gVadaSlots.code[0], nullptr);
  EXPECT_EQ(gObjects[fresh].vadaFlags, VADA_FLAG_ACTIVE);
  EXPECT_EQ(gObjects[fresh].behaviourHandler, HandlerIdOf(RUN_C2)) << "RUN_C2: the first handler";

  // RUN_GENC2 installs the runner as the first handler too; IN_AREA installs nothing.
  int32_t gen = Unit(60, 60, SIDE_OTHER);
  int32_t stored = Unit(70, 70, SIDE_OTHER);
  gObjects[stored].behaviourHandler = HANDLER_NONE;
  Run({"BEGINSTREAM", "TURN_MISSION_ON RUN_GENC2 " + std::to_string(Id(gen)) + " 4",
       "TURN_MISSION_ON IN_AREA " + std::to_string(Id(stored)) + " 4", "ENDSTREAM"});
  Tick(self);
  EXPECT_EQ(gObjects[gen].behaviourHandler, HandlerIdOf(RUN_C2));
  EXPECT_EQ(gObjects[stored].behaviourHandler, HANDLER_NONE);
}

TEST_F(VadaRun, TurnMissionOnItselfEndsTheCallAndKeepsTheNewScript) {
  Run({"BEGINSTREAM", "TURN_MISSION_ON_ONCE RUN_C2 -2 44", "NAVMAPON", "ENDSTREAM"});
  SetVadaSlotOwner(S, self);
  Tick(self);
  EXPECT_EQ(gObjects[self].vadaFlags, VADA_FLAG_ACTIVE);  // compiles script 44 next tick
  EXPECT_EQ(gObjects[self].vadaScript, 44);
  EXPECT_EQ(gVadaSlots.code[S], nullptr);
  EXPECT_EQ(gScriptInterface.navigationMap, 0);

  // Kinds 0..2 only store the kind, so the script stops.
  Run({"TURN_MISSION_ON ON_ATTACK -2 5", "NAVMAPON"});
  Tick(self);
  EXPECT_EQ(gObjects[self].vadaFlags, 0u);
  EXPECT_EQ(gObjects[self].vadaTriggerKind, VADA_TRIGGER_ON_ATTACK);
}

TEST_F(VadaRun, InterfaceCommands) {
  gVadaSlots.registerA[S] = Id(other);
  gVadaSlots.registerASide[S] = SIDE_OTHER;
  gScriptInterface.filterPanelOpen = 1;
  gScriptInterface.filterPanelPosition = 228;
  Run({"BEGINSTREAM", "SETPOSITION 640 480 150", "SELECTMARKER 7 8 Tank", "CURRENT_COG 3",
       "PTIMER 30", "PDOCTRINE", "CAMERAPOS -1 -1", "ENDSTREAM", "DESELECT_UNIT " + std::to_string(Id(other)),
       "CAMERAPOS 11 12", "ARROWMARKER 0 0", "SELECT_OBJECT " + std::to_string(Id(other))});
  Tick(self);
  EXPECT_EQ(gCameraX, 400);
  EXPECT_FLOAT_EQ(gCameraZoom, 1.5f);
  EXPECT_EQ(gScriptInterface.markerKind, tank + 1);
  EXPECT_EQ(gScriptInterface.filterPanelSlideStep, -32);
  EXPECT_EQ(gScriptInterface.currentCog, 3);
  EXPECT_EQ(gPopupCountdown, 30);
  EXPECT_EQ(gPopupZoom, 1);
  EXPECT_EQ(gCameraMode, 1);
  EXPECT_EQ(gCameraTargetObject, other);
  EXPECT_EQ(gSelectedObject, other);
  EXPECT_EQ(gObjects[other].selectionMark, 1);
  Tick(self);
  EXPECT_EQ(gObjects[other].selectionMark, 0);
  EXPECT_EQ(gSelectedObject, -1);
  Tick(self);
  EXPECT_EQ(gCameraMode, 0);
  EXPECT_EQ(gCameraX, 11);
  Tick(self);
  EXPECT_EQ(gScriptInterface.markerKind, 0);
  Tick(self);
  EXPECT_EQ(gMultiSelection, other);
  Run({"DESELECT_ALL"});
  Tick(self);
  EXPECT_EQ(gMultiSelection, 0);  // -1, then cleared with the marks
  EXPECT_EQ(gSelectedObject, -1);
}

TEST_F(VadaRun, QuestionBoxesAndPopupInputs) {
  Run({"QABOX 2", "QAMSG1 \"Attack\"", "QAMSG2 \"Wait\"", "INACTIVE_POPUP 5 6 \"t\"", "END"});
  Tick(self);
  EXPECT_EQ(Pc(self), 4);
  Tick(self);
  EXPECT_EQ(gScriptInterface.panelInactive[0], 1);
  EXPECT_EQ(gPopupBoxX, 5);
  EXPECT_EQ(gPopupMode, 0);
  EXPECT_STREQ(gPopupSoundName, "data\\");
  // A damaged string operand reads as an empty text.
  Run({"QABOX 1"});
  Code()[2] = 5000;
  Code()[3] = -7;
  Tick(self);
  EXPECT_EQ(Pc(self), 4);
}

TEST_F(VadaRun, UnitCommandsRunInsideAStream) {
  Run({"BEGINSTREAM", "PUSH_ID 77", "SEARCHTOBUILD -2 500 X 0 0", "SHORESIDE 9", "MULTICOMMANDS 1", "ENDSTREAM"});
  Tick(self);
  // SEARCHTOBUILD of an unknown item compiled to nothing; the others ran in
  // the one tick.
  EXPECT_EQ(gShoreLandingHeading, 9);
  EXPECT_EQ(gVadaSlots.queueOrders[gObjects[self].vadaSlot], 1);
  EXPECT_EQ(gVadaSlots.idStack[gObjects[self].vadaSlot][0], 77);
  EXPECT_EQ(gVadaSlots.idStackTop[gObjects[self].vadaSlot], 1);
}

using VadaRunDeath = VadaRun;

TEST_F(VadaRunDeath, GotoWithoutALabel) {
  Run({"GOTO NOWHERE"});
  EXPECT_EXIT(Tick(self), ::testing::ExitedWithCode(1), "Goto without a Label");
}

}  // namespace
