// The phase plan: the objective state machine over phases, the repetition
// filter, the popups and their answers, the phase-complete texts and the
// warning, through a popup service that records what it was asked and answers
// from a script.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mission/triggers/mission_outcome.h"
#include "mission/triggers/phase_plan.h"
#include "mission/triggers/phase_popups.h"
#include "mission/triggers/trigger_check.h"
#include "mission/triggers/trigger_records.h"
#include "net/net_services.h"
#include "mission/trigger_fixture.h"
#include "world/objects/objects.h"
#include "world/world_tick.h"

namespace {

// Objectives are set up in the program-wide tables, met, and checked for their new state, the
// popups they raise and the phase that follows. Tests either call CheckPhaseObjective alone or use
// Meet, which runs the check and then the warning or popup it asks for. PhasePlan swaps the popup
// service for a fake that records each popup in gShown and takes replies from gAnswers, so replies
// must be queued before the objective is met. The PhasePlanWarning tests reach the same code
// through CheckMissionTriggers.
struct ShownPopup {
  std::string text;
  int32_t mode;
  std::string page;
  std::string sound;
  int32_t zoom;
};

// FakeShow and FakeWanted are free functions without access to fixture members, so what they share
// with the tests is global and SetUp must reset it.
std::vector<ShownPopup> gShown;
std::vector<int32_t> gAnswers;  // taken in order; an empty script answers like Escape
int32_t gMessagesWanted = 1;

int32_t FakeShow(const PhasePopup& p) {
  gShown.push_back({p.text, p.mode, p.page, p.sound, p.zoom});
  // With no reply queued, a plain yes/no question gives 1, which does not count as yes, a mode
  // above it gives -1, and a mode below it returns itself.
  if (gAnswers.empty()) return p.mode == PHASE_POPUP_YES_NO ? 1 : p.mode >= PHASE_POPUP_YES_NO ? -1 : p.mode;
  int32_t a = gAnswers.front();
  gAnswers.erase(gAnswers.begin());
  return a;
}
int32_t FakeWanted() { return gMessagesWanted; }
const PhasePopupService kFake = {FakeShow, FakeWanted};

class PhasePlan : public TriggerFixture {
 public:
  void SetUp() override {
    TriggerFixture::SetUp();
    gShown.clear();
    gAnswers.clear();
    gMessagesWanted = 1;
    gPhasePopupService = &kFake;
    gMissionTicks = 0;
    gMissionOutcome = MISSION_RUNNING;
    gLastPhase = 3;
    gCurrentPhase = 1;
  }
  void TearDown() override {
    // The service pointer is program-wide, so the real service goes back before other tests run.
    gPhasePopupService = &kShellPhasePopups;
    gMissionTicks = 0;
    gMissionOutcome = MISSION_RUNNING;
    gNetMode = 0;
    TriggerFixture::TearDown();
  }
  // A doctrine objective; a message when win is given.
  void Objective(int32_t i, int32_t condition, int32_t phase, const char* win = "", int32_t w8 = 0) {
    // The whole record is cleared, so a test can set up the same index again, as the yes/no test
    // does in its loop.
    gPhaseObjectives[i] = TriggerRecord{};
    gPhaseObjectives[i].condition = condition;
    gPhaseObjectives[i].pointsOrPhase = phase;
    gPhaseObjectives[i].args[7] = w8;
    gDoctrineFlags[i] = 1;
    // All texts are blanked here, so any SetText for this objective has to come after the call to
    // Objective.
    for (int32_t k = 0; k < OBJECTIVE_TEXT_KINDS; ++k) gObjectiveTexts[k][i][0] = 0;
    // The win text decides the kind: empty makes the objective a task that counts towards its
    // phase, anything else makes it a message.
    SetText(OBJ_TEXT_WIN, i, win);
    // The count only grows, to cover the highest index used: setting up objective 2 alone makes it
    // 3.
    if (gPhaseObjectiveCount <= i) gPhaseObjectiveCount = i + 1;
  }
  static void SetText(int32_t kind, int32_t i, const char* text) {
    std::snprintf(gObjectiveTexts[kind][i], OBJECTIVE_TEXT_SIZE, "%s", text);
  }
  // Meets objective i and runs the trigger check's handling of it.
  int32_t Meet(int32_t i) {
    gPhaseObjectives[i].satisfied = 1;
    // Only a result of 1 asks for a popup. A task that leaves others open in its phase returns 0
    // and ends here.
    if (CheckPhaseObjective(i) != 1) return 0;
    // A pending violation replaces the objective's own popup with the warning, so it is tested
    // first, and cleared so that it is not raised twice.
    if (gPhaseViolationPending) {
      gPhaseViolationPending = 0;
      return WarnPhasePlanViolation();
    }
    return ShowPhaseObjectivePopup(i);
  }
};

// One row of the state machine: objective 0 in phase p while phase c runs.
struct CheckCase {
  const char* what;
  int32_t p, c;
  const char* win;
  // Starting values of objective 0: args[7], its satisfied state and its doctrine flag.
  int32_t w8, satisfied, flags;
  bool otherTaskOpen;  // objective 1: an open task of phase 1
  // Expected return value and pending signals of the check, then the satisfied state and flag it
  // leaves in objective 0.
  int32_t result, violation, complete, newSatisfied, newFlags;
};

// A satisfied value of 1 is met and 2 is counted for the phase; a flag of 0 is a scoring
// objective, 1 open and 2 done. A current task met while another is open goes from 1, 1 to 2, 2
// and returns 0. As the last open one it becomes 2, 1, returns 1 and signals a complete phase, its
// flag being left for the popup step.
const CheckCase kCases[] = {
    {"an open objective", 1, 1, "", 0, 0, 1, false, 0, 0, 0, 0, 1},
    {"a scoring objective", 1, 1, "", 0, 1, 0, false, 0, 0, 0, 1, 0},
    {"an objective already done", 1, 1, "Hi", 0, 1, 2, false, 0, 0, 0, 1, 2},
    {"a task of a past phase", 1, 2, "", 0, 1, 1, false, 0, 0, 0, 1, 1},
    {"a message of a past phase", 1, 2, "Hi", 0, 1, 1, false, 0, 0, 0, 1, 1},
    {"a task of a future phase is open again", 2, 1, "", 0, 1, 1, false, 0, 0, 0, 0, 1},
    {"a message of a future phase warns (w8 0)", 2, 1, "Hi", 0, 1, 1, false, 1, 1, 0, 0, 1},
    {"a message of a future phase warns (w8 5)", 2, 1, "Hi", 5, 1, 1, false, 1, 1, 0, 0, 1},
    {"a message of a future phase warns (w8 -1)", 2, 1, "Hi", -1, 1, 1, false, 1, 1, 0, 0, 1},
    {"a task of the phase with another open", 1, 1, "", 0, 1, 1, true, 0, 0, 0, 2, 2},
    {"the phase's last open task", 1, 1, "", 0, 1, 1, false, 1, 0, 1, 2, 1},
    {"a task already counted", 1, 1, "", 0, 2, 1, false, 0, 0, 0, 2, 1},
    {"a message of the phase, w8 0", 1, 1, "Hi", 0, 1, 1, false, 1, 0, 0, 0, 1},
    {"a message of the phase, w8 5, is silent", 1, 1, "Hi", 5, 1, 1, false, 0, 0, 0, 0, 1},
    {"a message of the phase, w8 -1", 1, 1, "Hi", -1, 1, 1, false, 0, 0, 0, 0, 1},
    {"a message without a phase", 0, 2, "Hi", 0, 1, 1, false, 1, 0, 0, 0, 1},
    {"a message closed by the phase message", 1, 1, "Hi", 0, 1, 3, false, 0, 0, 0, 0, 3},
    {"a task without a phase", 0, 1, "", 0, 1, 1, false, 1, 0, 0, 1, 1},
};

TEST_F(PhasePlan, CheckFollowsTheStepsForEveryKindOfObjective) {
  for (const CheckCase& k : kCases) {
    ClearMissionTriggerTables();
    gLastPhase = 3;
    gCurrentPhase = k.c;
    gMissionTicks = 500;
    Objective(0, TRIG_TIMER, k.p, k.win, k.w8);
    // These override the met state and flag that Objective has just set, so they must follow it.
    gPhaseObjectives[0].satisfied = k.satisfied;
    gDoctrineFlags[0] = k.flags;
    Objective(1, TRIG_DESTROYED, 1);
    // 2 marks the other task as counted, so phase 1 has a second open task only in the row that
    // asks for one.
    gPhaseObjectives[1].satisfied = k.otherTaskOpen ? 0 : 2;
    gPhaseViolationPending = gPhaseCompletePending = 7;  // cleared by every check
    EXPECT_EQ(CheckPhaseObjective(0), k.result) << k.what;
    EXPECT_EQ(gPhaseViolationPending, k.violation) << k.what;
    EXPECT_EQ(gPhaseCompletePending, k.complete) << k.what;
    EXPECT_EQ(gPhaseObjectives[0].satisfied, k.newSatisfied) << k.what;
    EXPECT_EQ(gDoctrineFlags[0], k.newFlags) << k.what;
    // The check only signals. Advancing the phase and showing popups are left to the step after
    // it.
    EXPECT_EQ(gCurrentPhase, k.c) << k.what;
    EXPECT_TRUE(gShown.empty()) << k.what;
  }
}

TEST_F(PhasePlan, ATaskMetBeforeItsPhaseCountsWhenItsPhaseCame) {
  Objective(0, TRIG_TIMER, 1);
  Objective(1, TRIG_DESTROYED, 2);
  Objective(2, TRIG_LOCATION, 2);
  EXPECT_EQ(Meet(1), 0);  // phase 2's task during phase 1: open again, no popup
  EXPECT_EQ(gPhaseObjectives[1].satisfied, 0);
  // Both tasks of phase 2 are open, since the one met too early was put back to 0.
  EXPECT_EQ(CountOpenPhaseObjectives(2), 2);
  Meet(0);  // phase 1 complete
  EXPECT_EQ(gCurrentPhase, 2);
  Meet(1);  // the first of two: no popup
  EXPECT_EQ(gPhaseObjectives[1].satisfied, 2);
  EXPECT_EQ(gDoctrineFlags[1], 2);
  EXPECT_EQ(gShown.size(), 1u);
  Meet(2);  // the second completes phase 2
  EXPECT_EQ(gCurrentPhase, 3);
  // The task that completes the phase ends with flag 3, where the earlier task of the same phase
  // ended with 2.
  EXPECT_EQ(gDoctrineFlags[2], 3);
  ASSERT_EQ(gShown.size(), 2u);
  EXPECT_EQ(gShown[1].text, "Phase 2 is complete\nPhase 3 now in progress");
  EXPECT_EQ(gShown[1].mode, PHASE_POPUP_OK);
  EXPECT_EQ(gShown[1].zoom, 1);
}

TEST_F(PhasePlan, ThePhaseAdvancesWithThePhaseMessagesOff) {
  // Only the popup depends on this setting; the phase must not wait for a message that is never
  // shown.
  gMessagesWanted = 0;
  Objective(0, TRIG_TIMER, 1);
  Meet(0);
  EXPECT_EQ(gCurrentPhase, 2);
  EXPECT_TRUE(gShown.empty());
}

TEST_F(PhasePlan, PhaseCompleteTextsNameThePhasesWhenBothHaveNames) {
  std::snprintf(gPhaseNames[1], PHASE_NAME_SIZE, "Recon");
  std::snprintf(gPhaseNames[2], PHASE_NAME_SIZE, "Strike");
  char text[256];
  FormatPhaseCompleteText(1, text, sizeof text);
  EXPECT_STREQ(text, "Phase 1:\n\"Recon\"\nis complete\nPhase 2:\n\"Strike\"\nis now in progress");
  FormatPhaseCompleteText(2, text, sizeof text);  // phase 3 has no name
  EXPECT_STREQ(text, "Phase 2 is complete\nPhase 3 now in progress");
  gLastPhase = 2;
  FormatPhaseCompleteText(2, text, sizeof text);
  EXPECT_STREQ(text, "Phase 2:\n\"Strike\"\nis complete\nAll phases are now\ncomplete");
  gPhaseNames[2][0] = 0;
  FormatPhaseCompleteText(2, text, sizeof text);
  EXPECT_STREQ(text, "Phase 2 is complete\nAll phases are now\ncomplete");
  // gLastPhase is still 2, yet 25 gets the text about a next phase: being above the last phase
  // does not give the closing text.
  FormatPhaseCompleteText(25, text, sizeof text);  // past the name table
  EXPECT_STREQ(text, "Phase 25 is complete\nPhase 26 now in progress");
}

TEST_F(PhasePlan, CompletingTheLastPhaseLeavesItCurrent) {
  gLastPhase = 2;
  gCurrentPhase = 2;
  Objective(0, TRIG_TIMER, 2);
  Meet(0);
  EXPECT_EQ(gCurrentPhase, 2);
  ASSERT_EQ(gShown.size(), 1u);
  EXPECT_EQ(gShown[0].text, "Phase 2 is complete\nAll phases are now\ncomplete");
}

TEST_F(PhasePlan, TheRepetitionFilterHoldsTenTicksAndLeavesTheMissionClock) {
  Objective(0, TRIG_TIMER, 0, "First");
  Objective(1, TRIG_TIMER, 0, "Second");
  Objective(2, TRIG_LOCATION, 0, "Other");
  Objective(3, TRIG_TIMER, 0, "Third");
  // The window opens at tick 100. Tick 109 is 9 later and still inside it; tick 110 is 10 later
  // and outside.
  gMissionTicks = 100;
  Meet(0);
  gMissionTicks = 109;
  Meet(1);  // same condition inside the window: no popup, answered No (done)
  Meet(2);  // another condition: shown
  ASSERT_EQ(gShown.size(), 2u);
  EXPECT_EQ(gShown[0].text, "First");
  EXPECT_EQ(gShown[1].text, "Other");
  EXPECT_EQ(gDoctrineFlags[1], 2);
  EXPECT_EQ(gMissionTicks, 109);  // the scripts' clock is not touched
  gMissionTicks = 110;
  Meet(3);  // a new window
  ASSERT_EQ(gShown.size(), 3u);
  EXPECT_EQ(gShown[2].text, "Third");
  EXPECT_EQ(gMissionTicks, 110);
  // The new window forgets the timer and location conditions noted before and holds only the timer
  // condition just shown.
  EXPECT_EQ(gRecentObjectiveConditionCount, 1);
}

TEST_F(PhasePlan, AWarningWithWordMinusOneBypassesTheFilter) {
  // Both objectives share a condition and are met on the same tick, so without the -1 the second
  // would be held back by the filter.
  Objective(0, TRIG_TIMER, 2, "Too soon", -1);
  Objective(1, TRIG_TIMER, 2, "Too soon again", -1);
  gMissionTicks = 50;
  gAnswers = {-1, -1};
  EXPECT_EQ(Meet(0), 1);
  EXPECT_EQ(Meet(1), 1);
  ASSERT_EQ(gShown.size(), 2u);
  EXPECT_EQ(gShown[1].mode, PHASE_POPUP_YES_NO_PLAN_PAGE);
  EXPECT_EQ(gShown[1].page, "idd\\id17p001.dkt");
  EXPECT_EQ(gShown[1].sound, "data\\idc\\idd\\sounds\\ids17.vag");
  // The warning has its own fixed text; the objective's "Too soon again" is not shown.
  EXPECT_EQ(gShown[1].text, "Warning:\nThis action will\nviolate your phase plan.\nWould you like to\nreconsider this action?");
}

TEST_F(PhasePlan, AYesNoQuestionShowsTheTextOfItsAnswerNext) {
  for (int32_t yes = 0; yes < 2; ++yes) {
    gShown.clear();
    Objective(0, TRIG_TIMER, 0, "Cross the river?");
    SetText(OBJ_TEXT_LOSE, 0, "YESNO");
    SetText(OBJ_TEXT_YES, 0, "Then go.");
    SetText(OBJ_TEXT_NO, 0, "Then wait.");
    SetText(OBJ_TEXT_SOUND, 0, "data\\sounds\\q.vag");
    // The two rounds run at ticks 1000 and 2000. They share a condition, so the second would be
    // filtered if it came within ten ticks of the first.
    gMissionTicks = 1000 * (yes + 1);
    // The first reply answers the question, where yes is the popup's own mode; the 0 closes the
    // text that follows.
    gAnswers = {yes ? PHASE_POPUP_YES_NO : PHASE_POPUP_NO, 0};
    Meet(0);
    ASSERT_EQ(gShown.size(), 2u);
    EXPECT_EQ(gShown[0].mode, PHASE_POPUP_YES_NO);
    EXPECT_EQ(gShown[0].sound, "data\\sounds\\q.vag");
    EXPECT_EQ(gShown[1].text, yes ? "Then go." : "Then wait.");
    EXPECT_EQ(gShown[1].mode, PHASE_POPUP_OK);
    EXPECT_EQ(gDoctrineFlags[0], 2);  // done either way
  }
}

TEST_F(PhasePlan, EnterOnAQuestionIsNotYesAndAPageMakesModeFive) {
  Objective(0, TRIG_TIMER, 0, "Ask");
  // YESNO may stand anywhere in the lose text to turn the message into a question.
  SetText(OBJ_TEXT_LOSE, 0, "it is a YESNO one");
  SetText(OBJ_TEXT_YES, 0, "yes");
  SetText(OBJ_TEXT_NO, 0, "no");
  SetText(OBJ_TEXT_PAGE, 0, "idd\\brief.dkt");
  gMissionTicks = 100;
  gAnswers = {1, 0};  // Enter in a question answers 1
  Meet(0);
  ASSERT_EQ(gShown.size(), 2u);
  EXPECT_EQ(gShown[0].mode, PHASE_POPUP_YES_NO_PAGE);
  EXPECT_EQ(gShown[0].page, "idd\\brief.dkt");
  EXPECT_EQ(gShown[1].text, "no");
}

TEST_F(PhasePlan, APsyopsPopupIsComposedAndCanBeMetAgain) {
  int32_t unit = Unit(100, 100);
  std::snprintf(gObjects[unit].name, sizeof gObjects[unit].name, "Bunker");
  Objective(0, TRIG_PSYOPS, 0, "Morale broken:");
  // args[0] picks the entry of gPsyopsCounts and args[4] the unit whose name is used. The popup
  // joins the win text, name, lose text, count and yes text, which gives "Bunker" and 3 here.
  gPhaseObjectives[0].args[0] = 2;
  gPhaseObjectives[0].args[4] = unit;
  gPsyopsCounts[2] = 3;
  SetText(OBJ_TEXT_LOSE, 0, "gave up;");
  SetText(OBJ_TEXT_YES, 0, "so far.");
  SetText(OBJ_TEXT_NO, 0, "never shown");
  gMissionTicks = 100;
  Meet(0);
  ASSERT_EQ(gShown.size(), 1u);  // no second popup
  EXPECT_EQ(gShown[0].text, "Morale broken: Bunker gave up; 3 so far.");
  // State 0 and flag 1 are those of an open objective, so the next such event can raise the popup
  // again.
  EXPECT_EQ(gPhaseObjectives[0].satisfied, 0);
  EXPECT_EQ(gDoctrineFlags[0], 1);
  gPsyopsCounts[2] = 0;
}

TEST_F(PhasePlan, ThePsyopsTextStaysInsideItsBufferWhateverTheTexts) {
  int32_t unit = Unit(100, 100);
  std::memset(gObjects[unit].name, 'N', sizeof gObjects[unit].name);  // no terminator
  Objective(0, TRIG_PSYOPS, 0, "");
  for (int32_t kind : {OBJ_TEXT_WIN, OBJ_TEXT_LOSE, OBJ_TEXT_YES}) {
    std::memset(gObjectiveTexts[kind][0], 'x', OBJECTIVE_TEXT_SIZE - 1);
    gObjectiveTexts[kind][0][OBJECTIVE_TEXT_SIZE - 1] = 0;
  }
  gPhaseObjectives[0].args[0] = 99;    // no such side
  gPhaseObjectives[0].args[4] = unit;
  char out[1024];
  FormatPsyopsText(0, out, sizeof out);
  // The texts together are longer than the buffer, so the result is cut to 1023 characters and the
  // terminator.
  EXPECT_EQ(std::strlen(out), sizeof out - 1);
  gPhaseObjectives[0].args[4] = 1 << 20;  // no such slot
  std::snprintf(gObjectiveTexts[OBJ_TEXT_WIN][0], OBJECTIVE_TEXT_SIZE, "a");
  std::snprintf(gObjectiveTexts[OBJ_TEXT_LOSE][0], OBJECTIVE_TEXT_SIZE, "b");
  std::snprintf(gObjectiveTexts[OBJ_TEXT_YES][0], OBJECTIVE_TEXT_SIZE, "c");
  FormatPsyopsText(0, out, sizeof out);
  // The unknown slot gives an empty name, hence the two spaces after "a", and the unknown side 99
  // gives a count of 0.
  EXPECT_STREQ(out, "a  b 0 c");
  gMissionTicks = 100;
  gPhaseObjectives[0].args[4] = unit;
  Meet(0);  // the popup takes the bounded text
  ASSERT_EQ(gShown.size(), 1u);
  // The unterminated name adds 32 characters to the 8 of the text without a name, 40 in all, so
  // reading stops at the end of the name field.
  EXPECT_EQ(gShown[0].text.size(), std::strlen("a  b 0 c") + 32u);
  std::memset(gObjects[unit].name, 0, sizeof gObjects[unit].name);
}

// The trigger check's side: a polled message objective met while its phase
// lies ahead raises the warning.
class PhasePlanWarning : public PhasePlan {
 public:
  void SetUp() override {
    PhasePlan::SetUp();
    // SetUp leaves phase 1 running, so an objective of phase 2 is ahead of its turn.
    Objective(0, TRIG_TIMER, 2, "Out of turn");
    // With a timer argument of 0 the objective is met within the first poll interval without the
    // tests moving a clock.
    gPhaseObjectives[0].args[0] = 0;
  }
};

TEST_F(PhasePlanWarning, AnsweringNoGoesOnAndNeverWins) {
  gAnswers = {PHASE_POPUP_NO};
  EXPECT_EQ(Frames(TRIGGER_POLL_INTERVAL), 0);
  ASSERT_EQ(gShown.size(), 1u);
  EXPECT_EQ(gShown[0].mode, PHASE_POPUP_YES_NO_PLAN_PAGE);
  EXPECT_EQ(gMissionOutcome, MISSION_RUNNING);
}

TEST_F(PhasePlanWarning, YesOrThePlanButtonLosesTheMission) {
  // A reply equal to the popup's own mode is the yes, as with the plain question.
  gAnswers = {PHASE_POPUP_YES_NO_PLAN_PAGE};
  int32_t r = 0;
  // The loop stops at the first non-zero result. Frames would return only the last frame's result
  // and could hide the loss.
  for (int32_t f = 0; f < TRIGGER_POLL_INTERVAL && r == 0; ++f) r = CheckMissionTriggers(0, 0);
  EXPECT_EQ(r, MISSION_LOST);
  EXPECT_EQ(gMissionOutcome, MISSION_LOST);
}

TEST_F(PhasePlanWarning, ANetworkGameShowsNothingAndGoesOn) {
  gNetMode = 1;
  Objective(1, TRIG_TIMER, 0, "A message");
  // The only task of phase 1, so meeting it completes the phase and the test can see the plan
  // advance without popups.
  Objective(2, TRIG_TIMER, 1);
  EXPECT_EQ(Frames(TRIGGER_POLL_INTERVAL), 0);
  EXPECT_TRUE(gShown.empty());
  EXPECT_EQ(gMissionOutcome, MISSION_RUNNING);
  EXPECT_EQ(gDoctrineFlags[1], 2);  // the message is done, unseen
  EXPECT_EQ(gCurrentPhase, 2);      // and the phase still advances
}

}  // namespace
