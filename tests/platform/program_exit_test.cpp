/*
 * Checks the random number generator, the exit codes of the two ways to end the program and the
 * answers message boxes give when nobody can reply.
 */
#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/program_exit.h"
#include "platform/random.h"

namespace {

TEST(Random, FollowsTheLinearCongruence) {
  SeedRandom(0);
  EXPECT_EQ(Random(), 38);      // (2531011 >> 16) & 32767
  EXPECT_EQ(Random(), 7719);
  SeedRandom(12345);
  int32_t a = Random();
  SeedRandom(12345);
  EXPECT_EQ(Random(), a);
  for (int i = 0; i < 1000; ++i) {
    int32_t r = Random();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, 32767);
  }
}

TEST(ProgramExitDeath, FatalErrorExitsWithOneAndShowsTheText) {
  // The call runs in a child process because it ends the program; the dot after "data" matches the
  // backslash.
  EXPECT_EXIT(FatalError("Could not read %s.", "data\\x.bin"), ::testing::ExitedWithCode(1),
              "Could not read data.x\\.bin\\.");
}

TEST(ProgramExitDeath, QuitProgramExitsWithZero) {
  EXPECT_EXIT(QuitProgram(), ::testing::ExitedWithCode(0), "");
}

TEST(ProgramExit, MessageBoxesTakeTheirDefaultsHeadless) {
  EXPECT_EQ(ShowMessageBox("note %d", 3), 1);
  // A question nobody answers counts as no.
  EXPECT_EQ(AskYesNoMessageBox("Exit Program?"), 0);
}

}  // namespace
