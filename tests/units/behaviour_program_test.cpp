/*
 * Steps a unit's ten-slot behaviour program one hand-over at a time and checks the handler and
 * cursor each one leaves. SetProgram fills the slots, clears the cursor and sets the default
 * behaviour; AdvanceBehaviourProgram, called directly or run as an installed handler, then loads
 * the next step. A 0 step ends the program by installing the default and putting the cursor back
 * to 0, while -1 goes on with step 0 in the same call. SetProgram leaves the current handler
 * alone, so a test that depends on it sets it itself.
 */
#include <gtest/gtest.h>

#include <vector>

#include "units/behaviour_program.h"
#include "units/unit_behaviours.h"
#include "world/behaviour_table.h"
#include "world_fixture.h"

namespace {

class BehaviourProgramTest : public WorldFixture {
 protected:
  int32_t unit = -1;
  void SetUp() override {
    WorldFixture::SetUp();
    RegisterUnitBehaviours();  // as the start-up does
    int32_t r = AddResource("Jet", "AIR");
    unit = AddObject({r, 100.0f, 100.0f});
  }
  void SetProgram(std::vector<int32_t> steps, int32_t defaultBehaviour = 0) {
    ObjectRecord& o = gObjects[unit];
    // Slots past the given steps become 0, the end step, so nothing of an earlier program
    // survives. Only a list of ten steps leaves no end step.
    for (int32_t i = 0; i < 10; ++i) o.behaviourProgram[i] = i < static_cast<int32_t>(steps.size()) ? steps[i] : 0;
    o.programCursor = 0;
    gPlacements[unit].defaultBehaviour = defaultBehaviour;
  }
  // The behaviour index of the handler after each hand-over.
  std::vector<int32_t> HandOvers(int32_t n) {
    std::vector<int32_t> out;
    for (int32_t i = 0; i < n; ++i) {
      AdvanceBehaviourProgram(unit);
      out.push_back(GetHandlerIndex(gObjects[unit].behaviourHandler));
    }
    return out;
  }
};

TEST_F(BehaviourProgramTest, ProgramsStepThroughTheirHandOvers) {
  struct Case {
    std::vector<int32_t> program;
    int32_t defaultBehaviour;
    std::vector<int32_t> handlers;
    std::vector<int32_t> cursors;
  };
  const Case cases[] = {
      // Take off once, then patrol for ever: -1 finds the consumed take-off.
      {{8, 3, -1}, 1, {8, 3, 3, 3, 3}, {1, 2, 1, 2, 1}},
      {{13, 40, 32, 0}, 35, {13, 40, 32, 35, 13}, {1, 2, 3, 0, 1}},
      // A skip changes only the cursor; the handler stays.
      {{-2, 3, -1}, 0, {0, 3, 3, 3}, {1, 2, 1, 2}},
      // A restart onto itself installs behaviour 0 (GetHandler of -1).
      {{-1}, 35, {0, 35}, {1, 0}},
      // Filled to the end: the cursor past step 9 acts as an end step.
      {{13, 13, 13, 13, 13, 13, 13, 13, 13, 13}, 48, {13, 13, 13, 13, 13, 13, 13, 13, 13, 13, 48, 13},
       {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 0, 1}},
  };
  for (const Case& c : cases) {
    SetProgram(c.program, c.defaultBehaviour);
    gObjects[unit].behaviourHandler = HANDLER_NONE;
    std::vector<int32_t> cursors;
    std::vector<int32_t> handlers;
    for (size_t i = 0; i < c.handlers.size(); ++i) {
      // Starting from 5 makes the 0 expected below prove that the hand-over itself cleared the
      // counter, on skips and end steps too.
      gObjects[unit].phaseCounter = 5;
      AdvanceBehaviourProgram(unit);
      EXPECT_EQ(gObjects[unit].phaseCounter, 0);
      handlers.push_back(GetHandlerIndex(gObjects[unit].behaviourHandler));
      cursors.push_back(gObjects[unit].programCursor);
    }
    EXPECT_EQ(handlers, c.handlers) << c.program[0];
    EXPECT_EQ(cursors, c.cursors) << c.program[0];
  }
}

TEST_F(BehaviourProgramTest, TheTakeOffStepIsConsumedWhenLoaded) {
  SetProgram({8, 3, -1}, 1);
  AdvanceBehaviourProgram(unit);
  EXPECT_EQ(gObjects[unit].behaviourProgram[0], PROGRAM_SKIP);
  EXPECT_EQ(gObjects[unit].behaviourProgram[1], 3);
}

TEST_F(BehaviourProgramTest, ARestartOntoAnEndStepInstallsBehaviourZero) {
  SetProgram({0, -1}, 35);
  // The cursor stands on the -1, so the restart reads step 0 and finds 0. Reached this way it
  // installs behaviour 0 rather than the default 35, and the cursor ends at 1.
  gObjects[unit].programCursor = 1;
  AdvanceBehaviourProgram(unit);
  EXPECT_EQ(gObjects[unit].behaviourHandler, HandlerIdOf(WAIT_FOR_ORDERS));
  EXPECT_EQ(gObjects[unit].programCursor, 1);
}

TEST_F(BehaviourProgramTest, ACorruptCursorReadsNoFurther) {
  SetProgram({13}, 35);
  // Set after SetProgram, which clears the cursor. A cursor of 200 lies outside the ten slots and
  // acts as an end step.
  gObjects[unit].programCursor = 200;
  AdvanceBehaviourProgram(unit);
  EXPECT_EQ(gObjects[unit].behaviourHandler, GetHandler(35));
  EXPECT_EQ(gObjects[unit].programCursor, 0);
}

TEST_F(BehaviourProgramTest, AManoeuvreOnlyDropsTheSavedHandler) {
  SetProgram({13, 32}, 0);
  gObjects[unit].behaviourHandler = HandlerIdOf(LOOPING);
  gObjects[unit].savedHandler = HandlerIdOf(13);
  AdvanceBehaviourProgram(unit);
  EXPECT_EQ(gObjects[unit].behaviourHandler, HandlerIdOf(LOOPING));
  EXPECT_EQ(gObjects[unit].savedHandler, HANDLER_NONE);
  EXPECT_EQ(gObjects[unit].programCursor, 0);
}

TEST_F(BehaviourProgramTest, InstalledAdvanceActsAsTheStepLoader) {
  SetProgram({13, 32}, 0);
  gObjects[unit].behaviourHandler = HANDLER_ADVANCE_PROGRAM;
  RunBehaviourHandler(gObjects[unit].behaviourHandler, unit);
  EXPECT_EQ(gObjects[unit].behaviourHandler, HandlerIdOf(13));
  SetProgram({13, 32}, 0);
  // The advance handler must also survive being turned into a saved index and back, and still load
  // step 13.
  gObjects[unit].behaviourHandler = HandlerFromSavedIndex(FindHandlerIndex(HANDLER_ADVANCE_PROGRAM));
  RunBehaviourHandler(gObjects[unit].behaviourHandler, unit);
  EXPECT_EQ(gObjects[unit].behaviourHandler, HandlerIdOf(13));
}

TEST_F(BehaviourProgramTest, SetOldBaseAimsAtHomeAndHandsOver) {
  ObjectRecord& o = gObjects[unit];
  o.homeX = 40;
  o.homeY = 50;
  o.phaseCounter = 9;
  SetProgram({40, 32}, 0);
  // Step 0, behaviour 40, counts as already running, so the next hand-over loads 32.
  o.programCursor = 1;
  RunBehaviourHandler(HandlerIdOf(SET_OLD_BASE), unit);
  EXPECT_EQ(o.targetX, 40);
  EXPECT_EQ(o.destinationY, 50);
  EXPECT_EQ(o.behaviourHandler, HANDLER_ADVANCE_PROGRAM);
  RunBehaviourHandler(o.behaviourHandler, unit);
  EXPECT_EQ(o.behaviourHandler, HandlerIdOf(32));
}

TEST_F(BehaviourProgramTest, WholeUnitDistanceTruncatesTwice) {
  gPlacements[unit].x = 10.9f;
  gPlacements[unit].y = 10.9f;
  // dx = 3 (3.9 cut), dy = 4: 5; with rounding it would be 6.
  EXPECT_EQ(WholeUnitDistance(unit, 7.0f, 6.0f), 5);
  // Both differences of 1.9 are cut to 1, and the root of 2, about 1.41, is cut to 1 as well.
  EXPECT_EQ(WholeUnitDistance(unit, 9.0f, 9.0f), 1);
  EXPECT_EQ(WholeUnitDistance(unit, 10.0f, 10.0f), 0);
}

}  // namespace
