#include <gtest/gtest.h>

#include <cstdio>

#include "os/os_events.h"
#include "platform/input.h"
#include "platform/program_exit.h"

namespace {

int gAsked = 0;

// Holds F4 through the first nine dispatches, then lets it go.
bool ReleaseF4Late(OsEvent* e) {
  if (++gAsked != 10) return false;
  std::fprintf(stderr, "F4 released at dispatch %d\n", gAsked);
  *e = OsEvent{OS_EVENT_KEY_UP, VK_F4, 0, 0, 0, 0};
  return true;
}

TEST(QuitProgramDeath, WaitsWhileF4IsHeld) {
  OsResetEventsForTest();
  ClearInputState();
  OsSetFocusForTest(1);
  gAppActive = 1;
  OsPostEvent(OsEvent{OS_EVENT_KEY_DOWN, VK_F4, 0, 0, 0, 0});
  DispatchMessages();
  ASSERT_EQ(IsKeyDown(VK_F4), KEY_DOWN_BIT);
  OsSetEventSourceForTest(ReleaseF4Late);
  EXPECT_EXIT(QuitProgram(), ::testing::ExitedWithCode(0), "F4 released at dispatch 10");
  OsResetEventsForTest();
}

void FirstStep() { std::fprintf(stderr, "step network\n"); }
void SecondStep() { std::fprintf(stderr, "step game-data\n"); }

// Owners register their steps at start-up; they run once each, in the order
// registered, before the platform shuts down.
TEST(QuitProgramDeath, RunsTheRegisteredStepsInOrderOnce) {
  ClearQuitSteps();
  RegisterQuitStep(FirstStep);
  RegisterQuitStep(SecondStep);
  RegisterQuitStep(FirstStep);
  EXPECT_EXIT(QuitProgram(), ::testing::ExitedWithCode(0), "^step network\nstep game-data\n$");
  ClearQuitSteps();
}

TEST(QuitProgramDeath, AFatalErrorInAStepEndsWithOneWithoutLooping) {
  ClearQuitSteps();
  RegisterQuitStep([] { FatalError("step failed"); });
  EXPECT_EXIT(QuitProgram(), ::testing::ExitedWithCode(1), "step failed");
  ClearQuitSteps();
}

}  // namespace
