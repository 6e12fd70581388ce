/*
 * Drives the frame timers with a fake clock and checks the text report built from them. A test
 * runs or sets slots, then calls BuildProfileReport with a copy time, which folds slot values into
 * running averages, writes the lines and clears slots 0 to 31. The table, the blit rate and the
 * clock are globals, so the fixture sets them up before each test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/profile_timers.h"

namespace {

uint32_t gFakeNow = 0;
uint32_t FakeClock() { return gFakeNow; }

class ProfileTimersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetProfileClock(FakeClock);
    std::memset(gProfileTimers, 0, sizeof gProfileTimers);
    gBlitRate = 0;
    gFakeNow = 1000;
  }
  void TearDown() override { SetProfileClock(nullptr); }
  static void Run(int32_t slot, uint32_t ms) {
    StartTimer(slot, "Tile/Map Display");
    gFakeNow += ms;
    StopTimer(slot);
  }
  ProfileReport report_ = {};
};

TEST_F(ProfileTimersTest, TwoRunsInOneFrameAddUp) {
  Run(6, 3);
  gFakeNow += 50;  // time between the runs is not counted
  Run(6, 4);
  EXPECT_EQ(GetTimerValue(6), 7u);
}

TEST_F(ProfileTimersTest, TheClockMayWrapDuringARun) {
  // The clock goes from 0xFFFFFFF0 round to 0x10, so only an unsigned 32-bit subtraction gives the
  // 0x20 that passed.
  gFakeNow = 0xFFFFFFF0u;
  Run(2, 0x20);
  EXPECT_EQ(GetTimerValue(2), 0x20u);
}

// The figure shown is total / count + 1: eight frames give 80 / 8 + 1 = 11. The ninth starts over
// with count 1 and total 10 + 1 = 11, which shows as 12.
TEST_F(ProfileTimersTest, EightFramesOfTenShowElevenAndTheNinthRestarts) {
  for (int frame = 0; frame < 8; ++frame) {
    Run(8, 10);
    BuildProfileReport(1, &report_);
  }
  ASSERT_EQ(report_.lineCount, 2);
  EXPECT_EQ(std::string(report_.text[0]), "        Tile/Map Display 11");
  Run(8, 10);
  BuildProfileReport(1, &report_);
  EXPECT_EQ(gProfileTimers[8].count, 1u);
  EXPECT_EQ(gProfileTimers[8].total, 11u);  // value + 1
  EXPECT_EQ(std::string(report_.text[0]), "        Tile/Map Display 12");
}

TEST_F(ProfileTimersTest, AnUnusedSlotTakesNoLineAndEverySlotIsReset) {
  Run(3, 5);
  SetTimerName(4, "Map Blocked....");  // named, never run
  BuildProfileReport(20, &report_);
  // The two lines are slot 3 and the blit rate, which comes last; lines stand 8 apart.
  ASSERT_EQ(report_.lineCount, 2);
  EXPECT_EQ(report_.y[0], 8);
  EXPECT_EQ(report_.y[1], 16);
  for (int32_t slot = 0; slot < 32; ++slot) EXPECT_EQ(GetTimerValue(slot), 0u) << slot;
  // A slot that ran earlier keeps its line from its average.
  BuildProfileReport(20, &report_);
  EXPECT_EQ(report_.lineCount, 2);
}

TEST_F(ProfileTimersTest, TheCountersComeFirstWhenNonzero) {
  InitProfileTimers();
  Run(0, 1);
  BuildProfileReport(20, &report_);
  // These are the Resolution counter, slot 0 and the blit rate; Clockers is zero and takes no line
  // until slot 33 is set.
  ASSERT_EQ(report_.lineCount, 3);
  EXPECT_EQ(std::string(report_.text[0]), "    Resolution Per Frame 16");
  EXPECT_EQ(report_.y[0], 8);
  SetTimerValue(33, 1234567);
  BuildProfileReport(20, &report_);
  ASSERT_EQ(report_.lineCount, 4);  // the average of slot 0 is still shown
  EXPECT_EQ(std::string(report_.text[0]), "                Clockers 1,234,567");
  EXPECT_EQ(report_.y[1], 16);
  EXPECT_EQ(std::string(report_.text[1]), "    Resolution Per Frame 16");
  EXPECT_EQ(GetTimerValue(33), 1234567u);  // counters are not reset by the report
}

TEST_F(ProfileTimersTest, FiguresGetThousandsSeparators) {
  const struct {
    uint32_t value;
    const char* figure;
  } cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {1234, "1,234"}, {999999, "999,999"},
               {1000000, "1,000,000"}, {12003004, "12,003,004"}};
  SetTimerName(20, "PopupTimer");
  for (const auto& c : cases) {
    SetTimerValue(20, c.value);
    char line[PROFILE_LINE_SIZE];
    FormatTimerLine(20, line);
    EXPECT_EQ(std::string(line), std::string("              PopupTimer ") + c.figure);
  }
}

TEST_F(ProfileTimersTest, TheBlitRateIsAveragedWithThePreviousFigure) {
  const struct {
    uint32_t copyTime;
    int32_t rate;
  } steps[] = {{20, 50}, {10, 75}, {0, 537}, {1000, 269}};
  // The new rate is 1000 / copyTime, averaged with the last one unless that is 0: 50, then (100 +
  // 50) / 2 = 75. A copy time of 0 counts as 1, giving (1000 + 75) / 2 = 537.
  for (const auto& s : steps) {
    BuildProfileReport(s.copyTime, &report_);
    EXPECT_EQ(gBlitRate, s.rate) << s.copyTime;
  }
  EXPECT_EQ(std::string(report_.text[report_.lineCount - 1]), "Blit Tick Counts = 269 Blits Per Second");
}

TEST_F(ProfileTimersTest, ResetClearsTotalsAndCounts) {
  Run(5, 9);
  BuildProfileReport(1, &report_);
  ResetProfileTimers();
  BuildProfileReport(1, &report_);
  EXPECT_EQ(report_.lineCount, 1);  // only the blit rate
}

TEST_F(ProfileTimersTest, SlotsOutsideTheTableAreIgnored) {
  // Slot 33 is still a valid counter, so 34 is the first index past the table.
  StartTimer(34, "x");
  EXPECT_EQ(StopTimer(-1), 0u);
  SetTimerValue(40, 3);
  EXPECT_EQ(GetTimerValue(40), 0u);
  EXPECT_EQ(AccumulateTimer(34), 0u);
}

}  // namespace
