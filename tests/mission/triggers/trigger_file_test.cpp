// The trigger file from writer-made files: settings, the two condition-word
// tables, groups, flags, objectives with their texts, timers and the guards.
#include <cstring>

#include "mission/triggers/mission_outcome.h"
#include "shell/shell_globals.h"
#include "view/mini_map.h"
#include "shell/screens/popups.h"
#include "mission/trigger_fixture.h"
#include "mission/mission_header.h"
#include "render/view_transform.h"
#include "shell/screens/popups.h"
#include "world/fog.h"
#include "world/map/map_store.h"

namespace {

class TriggerFile : public TriggerFixture {};

TEST_F(TriggerFile, ConditionWordsDifferBetweenTriggerAndObjectiveLines) {
  struct Row {
    const char* word;
    int32_t trigger, objective;
  };
  const Row rows[] = {
      {"ATTACKED", 1, 1},          {"ATTACKED_ALS", 1, 8},       {"ATTACKED_ALSINORDER", 1, 13},
      {"DESTROYED_ALS", 2, 9},     {"DESTROYED_ALSINORDER", 2, 14}, {"DESTROYED_IN_LOCATION", 4, 4},
      {"JAMMED", 52, 52},          {"KEYTARGET", 5, 5},          {"TIMER", 29, 29},
      {"INTERDICT", 23, 23},       {"BASEINAREA", 41, 41},       {"CAPTURE", 42, 42},
      {"ECAPTURE", 45, 45},        {"ALSFORCES", 12, 12},        {"MORALTARGET", 0, 26},
      {"MPW", 0, 27},              {"TARGET_UNIT", 0, 28},       {"FLAGSOWNED", 51, 51},
      {"PSYOPS_COUNT", 25, 25},    {"MY_LOCATION", 3, 0},        {"BOGUS", 0, 0},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(TriggerConditionOfWord(r.word), r.trigger) << r.word;
    EXPECT_EQ(ObjectiveConditionOfWord(r.word), r.objective) << r.word;
  }
}

TEST_F(TriggerFile, SettingsAndMissionTexts) {
  gZoomTarget = 0.25f;  // as the last mission's view left it
  gZoomValue = 3;
  Load({"; comment", "GAME_STARTPOS 100 200 7", "NEXTMISSION 4", "INITIAL_PHASE 0", "LAST_PHASE 3",
        "SKIRMISHAI AIR", "WEATHER 1 2 3", "FOWISON", "END_BY_VADA", "NOT_PLAY_PAST_END", "START_CLOCK 900",
        "MAXRESPOINTS 50", "BIGMAP pic.tga", "WIN_SCRIPTS win.kws", "OBJECTIVES objpage",
        "START_POPUP \"Hold\\nfast\"", "PHASE_NAME 2 \"Second\"", "PHASE_TXT 20 \"ignored\"",
        "TRANSPORT_LOCATION 1 2 3 4", "TRANSPORT_LOCATION 5 6 7 8"});
  EXPECT_EQ(gGameStartX, 100);
  EXPECT_EQ(gGameStartY, 200);
  EXPECT_FLOAT_EQ(gZoomTarget, 1.0f);  // the start position comes at full zoom
  EXPECT_EQ(gZoomValue, ZOOM_SLIDER_END);
  EXPECT_EQ(gNextMission, 4);
  EXPECT_EQ(gCurrentPhase, 1);  // INITIAL_PHASE 0 reads as phase 1
  EXPECT_EQ(gLastPhase, 3);
  EXPECT_EQ(gSkirmishAiMode, 2);
  EXPECT_EQ(gWeather[2], 3);
  EXPECT_EQ(gFogMode, 1);
  EXPECT_EQ(gEndByVada, 1);
  EXPECT_EQ(gPlayPastEnd, 0);
  EXPECT_EQ(gStartClock, 900);
  EXPECT_EQ(gMaxResourcePoints, 50);
  EXPECT_STREQ(gMissionPictureName, "pic.tga");
  EXPECT_STREQ(gWinScriptsName, "win.kws");
  EXPECT_STREQ(gObjectivesPageName, "objpage");
  EXPECT_STREQ(gPopupPageName, "coas\\coarev2.kwt");
  EXPECT_EQ(gPopupMode, 1);
  // The start popup is the shell's pending popup, shown after the first frames.
  EXPECT_STREQ(gPopupMessage, "Hold\nfast");
  EXPECT_EQ(gPopupMessagePending, 1);
  EXPECT_STREQ(gPhaseNames[2], "Second");
  EXPECT_EQ(gTransportLocationCount, 2);
  EXPECT_EQ(gTransportLocations[3][1], 8);
  EXPECT_EQ(gTriggerCheckEnabled, 1);
}

TEST_F(TriggerFile, StartPositionPlacesTheMissionCamera) {
  gCameraX = gCameraY = 0;  // as the main flow leaves it before the trigger file
  Load({"GAME_STARTPOS 640 410 0"});
  EXPECT_EQ(gCameraX, 640);
  EXPECT_EQ(gCameraY, 410);
  // Without the keyword the camera stays where the main flow put it, so the
  // start-view builder rule can choose it.
  gCameraX = gCameraY = 0;
  Load({"NEXTMISSION 2"});
  EXPECT_EQ(gCameraX, 0);
  EXPECT_EQ(gCameraY, 0);
}

TEST_F(TriggerFile, WinAndLoseTriggersWithGroupsAndFlags) {
  Load({"WIN_TRIGGER DESTROYED 11 12 0 0 1 0 0 0", "WIN_TRIGGER TIMER 30 0 0 0 0 0 0 0 2",
        "LOSE_TRIGGER ATTACKED_ALS 5 0 0 0 3 0 0 0 1", "WIN_FLAG CHECK_CHILD 0 0 0 0 0 0 0 0 0"});
  ASSERT_EQ(gWinTriggerCount, 2);
  EXPECT_EQ(gWinTriggers[0].condition, TRIG_DESTROYED);
  EXPECT_EQ(gWinTriggers[0].args[1], 12);
  EXPECT_EQ(gWinTriggers[0].args[4], 1);
  EXPECT_EQ(gWinTriggers[0].group, 0);  // eight numbers: group 0
  EXPECT_EQ(gWinTriggers[1].group, 2);
  EXPECT_EQ(gWinGroupCounts[0], 1);
  EXPECT_EQ(gWinGroupCounts[2], 1);
  EXPECT_EQ(gLoseTriggers[0].condition, TRIG_ATTACKED);
  EXPECT_EQ(gLoseGroupCounts[1], 1);
  ASSERT_EQ(gTriggerTimerCount, 1);
  EXPECT_EQ(gTriggerTimers[0].table, TRIGGER_TABLE_WIN);
  EXPECT_EQ(gTriggerTimers[0].index, 1);
  // WIN_FLAG after a LOSE_TRIGGER marks the win record of the lose record's number.
  EXPECT_EQ(gWinCheckChild[0], 1);
  EXPECT_EQ(gLoseCheckChild[0], 0);
  EXPECT_EQ(gTriggerFixupPending, 1);
}

TEST_F(TriggerFile, HostileTriggerLinesAreCutOrIgnored) {
  std::vector<std::string> lines = {"LOSE_FLAG CHECK_CHILD"};  // before any trigger: nothing to mark
  for (int32_t i = 0; i < 12; ++i) lines.push_back("WIN_TRIGGER ATTACKED " + std::to_string(i + 1));
  lines.push_back("WIN_FLAG CHECK_CHILD");  // after the ignored twelfth
  Load(lines);
  EXPECT_EQ(gWinTriggerCount, 10);
  EXPECT_EQ(gWinGroupCounts[0], 10);
  EXPECT_EQ(gWinTriggers[9].args[0], 10);
  for (int32_t i = 0; i < TRIGGER_TABLE_SIZE; ++i) {
    EXPECT_EQ(gWinCheckChild[i], 0);
    EXPECT_EQ(gLoseCheckChild[i], 0);
  }
}

TEST_F(TriggerFile, ObjectivesTextsAlternatesAndPoints) {
  Load({"SCORING_MESSAGE WIN \"First win\"", "SCORING_MESSAGE SOUND \"a.vag\"", "SCORING_MESSAGE BOGUS \"x\"",
        "SCORING_FLAG FORCE_ON", "SCORING_TRIGGER ATTACKED_ALS 1 0 0 0 0 0 0 0 40",
        "SCORING_MESSAGE LOSE \"alt lose\"", "SCORING_ALTERNATE DESTROYED 2 0 0 0 0 0 0 0 25",
        "DOCTRINE_MESSAGE YESSTR \"yes\"", "DOCTRINE_TRIGGER TIMER 5 0 0 0 0 0 0 0 2",
        "SCORING_MESSAGE WIN \"left over\""});
  ASSERT_EQ(gPhaseObjectiveCount, 3);
  EXPECT_EQ(gPhaseObjectives[0].condition, TRIG_ATTACKED_ALS);
  EXPECT_EQ(gPhaseObjectives[0].pointsOrPhase, 40);
  EXPECT_STREQ(gObjectiveTexts[OBJ_TEXT_WIN][0], "First win");
  EXPECT_STREQ(gObjectiveTexts[OBJ_TEXT_SOUND][0], "a.vag");
  EXPECT_EQ(gObjectiveFlags[0], OBJECTIVE_FORCE_ON);
  // The alternate keeps its own lose text and takes the base's empty ones.
  EXPECT_EQ(gPhaseObjectives[1].alternateOf, 1);
  EXPECT_STREQ(gObjectiveTexts[OBJ_TEXT_LOSE][1], "alt lose");
  EXPECT_STREQ(gObjectiveTexts[OBJ_TEXT_WIN][1], "First win");
  EXPECT_EQ(gDoctrineFlags[2], 1);
  EXPECT_STREQ(gObjectiveTexts[OBJ_TEXT_YES][2], "yes");
  // A message after the last trigger line waits for the next objective.
  EXPECT_STREQ(gObjectiveTexts[OBJ_TEXT_WIN][3], "left over");
  EXPECT_EQ(gTriggerTimers[0].table, TRIGGER_TABLE_OBJECTIVES);
  // Points: neither alternates nor doctrine tasks count.
  EXPECT_EQ(gObjectivePointsTotal, 40);
}

TEST_F(TriggerFile, ObjectiveCountStopsAtNineAndAnAlternateNeedsABase) {
  std::vector<std::string> lines = {"SCORING_ALTERNATE ATTACKED 1 0 0 0 0 0 0 0 5"};
  for (int32_t i = 0; i < 12; ++i) lines.push_back("SCORING_TRIGGER ATTACKED " + std::to_string(100 + i));
  Load(lines);
  EXPECT_EQ(gPhaseObjectives[0].alternateOf, 0);  // no base before it
  EXPECT_EQ(gPhaseObjectiveCount, 9);
  EXPECT_EQ(gPhaseObjectives[9].args[0], 111);    // later lines reuse entry 9
}

// The lines go through the one text wrapper: a "~" escape of the message
// table takes one column, as in every other box.
TEST_F(TriggerFile, ObjectiveTextBlockIsWrappedPerLine) {
  std::string escaped;
  for (int32_t i = 0; i < 11; ++i) escaped += std::string(i ? " " : "") + "~0065~0065~0065~0065";
  Load({"OBJECTIVETEXT", "; skipped", "Short line\\nNext",
        "A long line of objective text that runs well past the sixty columns of the pause screen",
        escaped, "OBJECTIVETEXTEND", "NEXTMISSION 3"});
  ASSERT_EQ(gObjectiveLineCount, 3);
  EXPECT_EQ(gObjectiveLines[2], escaped) << "54 columns fit in 60";
  EXPECT_STREQ(gObjectiveLines[0], "Short line \n    Next");  // "\\n" is a blank and a line break
  const char* wrapped = gObjectiveLines[1];
  const char* brk = std::strchr(wrapped, '\n');
  ASSERT_NE(brk, nullptr);
  EXPECT_LE(brk - wrapped, 60);
  EXPECT_EQ(std::strncmp(brk + 1, "    ", 4), 0);
  EXPECT_EQ(gNextMission, 3);
}

// The main flow gives MAXRESPOINTS its start value before the file is read;
// a file without the keyword keeps it.
TEST_F(TriggerFile, MaxResourcePointsKeepTheMainFlowsStartValue) {
  gMaxResourcePoints = 25000;
  Load({"START_CLOCK 50"});
  EXPECT_EQ(gMaxResourcePoints, 25000);
  Load({"MAXRESPOINTS 800"});
  EXPECT_EQ(gMaxResourcePoints, 800);
  gMaxResourcePoints = 25000;
}

TEST_F(TriggerFile, EveryReadStartsFromClearedTables) {
  Load({"WIN_TRIGGER ATTACKED 1", "END_BY_VADA", "START_CLOCK 50"});
  gTriggerCheckEnabled = 0;
  Load({"LOSE_TRIGGER ATTACKED 2"});
  EXPECT_EQ(gWinTriggerCount, 0);
  EXPECT_EQ(gLoseTriggerCount, 1);
  EXPECT_EQ(gEndByVada, 0);
  EXPECT_EQ(gStartClock, 0);
  EXPECT_EQ(gTriggerCheckEnabled, 1);
  // A mission without a trigger file inherits nothing either.
  gEndByVada = 1;
  LoadMissionTriggerFile("data\\missions\\miss99.trg");
  EXPECT_EQ(gLoseTriggerCount, 0);
  EXPECT_EQ(gEndByVada, 0);
  EXPECT_EQ(gLastPhase, 1);
}

using TriggerFileDeath = TriggerFile;

TEST_F(TriggerFileDeath, TheTwentySixthTimerIsFatal) {
  std::vector<std::string> lines;
  for (int32_t i = 0; i < 26; ++i) lines.push_back("SCORING_TRIGGER TIMER 10");
  EXPECT_EXIT(Load(lines), ::testing::ExitedWithCode(1), "To Many Timers");
}

TEST_F(TriggerFileDeath, TooManyInterdictTimersIsFatal) {
  std::vector<std::string> lines;
  for (int32_t i = 0; i < 26; ++i) lines.push_back("DOCTRINE_TRIGGER INTERDICT 10");
  EXPECT_EXIT(Load(lines), ::testing::ExitedWithCode(1), "To Many Interdict Timers");
}

TEST_F(TriggerFileDeath, GroupsOutsideZeroToFourAreFatal) {
  EXPECT_EXIT(Load({"WIN_TRIGGER ATTACKED 1 0 0 0 0 0 0 0 5"}), ::testing::ExitedWithCode(1), "To Many Win Triggers");
  EXPECT_EXIT(Load({"LOSE_TRIGGER ATTACKED 1 0 0 0 0 0 0 0 -1"}), ::testing::ExitedWithCode(1),
              "To Many Lose Triggers");
}

}  // namespace
