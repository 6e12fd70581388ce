// The sample data set's first mission: its trigger file reads into a win by
// the target group, a loss by the headquarters, an objective and a timer.
#include "mission/triggers/mission_outcome.h"
#include "mission/trigger_fixture.h"

namespace {

class SampleTriggers : public TriggerFixture {};

TEST_F(SampleTriggers, FirstMissionTriggerFile) {
  std::string error;
  ASSERT_TRUE(WriteSampleTriggers(folder.str(), &error)) << error;
  LoadMissionTriggerFile("data\\missions\\miss00.trg");
  // Won only by playing: both enemy tanks destroyed; no timer wins it.
  ASSERT_EQ(gWinTriggerCount, 1);
  EXPECT_EQ(gWinTriggers[0].condition, TRIG_DESTROYED);
  EXPECT_EQ(gWinTriggers[0].args[0], 201);
  EXPECT_EQ(gWinTriggers[0].args[1], 202);
  ASSERT_EQ(gLoseTriggerCount, 1);
  EXPECT_EQ(gLoseTriggers[0].condition, TRIG_ALSFORCES);
  EXPECT_EQ(gPhaseObjectiveCount, 2);
  EXPECT_EQ(gObjectivePointsTotal, 100);
  EXPECT_EQ(gTriggerTimerCount, 1);
  EXPECT_EQ(gStartClock, 6000);
  EXPECT_EQ(gLastPhase, 2);
  EXPECT_EQ(gObjectiveLineCount, 1);
  EXPECT_EQ(gNextMission, 2);
}

TEST_F(SampleTriggers, TheWinGroupCompletesWhenBothTargetsAreDestroyed) {
  std::string error;
  ASSERT_TRUE(WriteSampleTriggers(folder.str(), &error)) << error;
  LoadMissionTriggerFile("data\\missions\\miss00.trg");
  const int32_t hq = AddResource("US_Headquarters", "BUILDING");
  Unit(100, 100, SIDE_LOCAL, hq);
  int32_t a = Unit(800, 200), b = Unit(840, 220);
  gObjects[a].uniqueId = gPlacements[a].uniqueId = 201;
  gObjects[b].uniqueId = gPlacements[b].uniqueId = 202;
  CheckMissionTriggers(a, TRIGGER_EVENT_DESTROYED);
  EXPECT_EQ(gPhaseObjectives[0].satisfied, 1);  // the scoring objective names 201 only
  EXPECT_EQ(Frames(8), 0);
  EXPECT_EQ(gWinGroupDone, -1);
  EXPECT_EQ(gLoseGroupDone, -1);  // the headquarters stands
  CheckMissionTriggers(b, TRIGGER_EVENT_DESTROYED);
  EXPECT_EQ(Frames(MISSION_END_COUNTDOWN), 1);
}

}  // namespace
