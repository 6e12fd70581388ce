// The trigger tables and the mission settings of the trigger file.
#include "trigger_records.h"

#include <cstring>

#include "mission/mission_header.h"
#include "mission/shell_services.h"
#include "mission_outcome.h"
#include "phase_plan.h"
#include "trigger_links.h"

// Keeps the win, lose and objective records, the timers, the texts and the mission settings in
// fixed-size globals, so nothing in them is allocated here. The initial values describe a mission
// without triggers, and ClearMissionTriggerTables brings the tables and counts back to that state
// between missions. TimerRecord links the timers to the records: a timer holds a table number and
// an index, which it turns into a pointer into one of the three tables.
TriggerRecord gWinTriggers[TRIGGER_TABLE_SIZE];
TriggerRecord gLoseTriggers[TRIGGER_TABLE_SIZE];
TriggerRecord gPhaseObjectives[TRIGGER_TABLE_SIZE];
int32_t gWinTriggerCount = 0;
int32_t gLoseTriggerCount = 0;
int32_t gPhaseObjectiveCount = 0;
TriggerTimerRef gTriggerTimers[TRIGGER_TIMER_LIMIT];
int32_t gTriggerTimerCount = 0;
int32_t gWinGroupCounts[TRIGGER_GROUPS];
int32_t gLoseGroupCounts[TRIGGER_GROUPS];
int32_t gWinCheckChild[TRIGGER_TABLE_SIZE];
int32_t gLoseCheckChild[TRIGGER_TABLE_SIZE];
int32_t gObjectiveFlags[TRIGGER_TABLE_SIZE];
int32_t gDoctrineFlags[TRIGGER_TABLE_SIZE];
char gObjectiveTexts[OBJECTIVE_TEXT_KINDS][TRIGGER_TABLE_SIZE][OBJECTIVE_TEXT_SIZE];
char gPhaseNames[PHASE_LIMIT][PHASE_NAME_SIZE];
char gPhaseTexts[PHASE_LIMIT][PHASE_TEXT_SIZE];
char gObjectiveLines[OBJECTIVE_LINE_LIMIT][OBJECTIVE_LINE_SIZE];
int32_t gObjectiveLineCount = 0;
int32_t gTransportLocations[4][TRANSPORT_LOCATION_LIMIT];
int32_t gTransportLocationCount = 0;

int32_t gNextMission = -1;
char gCampaignEndPage[CAMPAIGN_END_PAGE_SIZE] = "";
int32_t gCurrentPhase = 1;
int32_t gLastPhase = 1;
int32_t gLodgePhase = 0;
int32_t gMaxResourcePoints = 25000;
int32_t gStartClock = 0;
int32_t gSkirmishAiMode = 0;
int32_t gEndByVada = 0;
int32_t gPlayPastEnd = 1;
int32_t gTriggerCheckEnabled = 1;
int32_t gTriggerFixupPending = 0;
int32_t gObjectivePointsTotal = 0;
int32_t gGameStartX = 0;
int32_t gGameStartY = 0;
char gPhasePageName[TRIGGER_NAME_SIZE];
char gObjectivesPageName[TRIGGER_NAME_SIZE];
char gWinScriptsName[TRIGGER_NAME_SIZE];
char gLoseScriptsName[TRIGGER_NAME_SIZE];

void ClearMissionTriggerTables() {
  std::memset(gWinTriggers, 0, sizeof gWinTriggers);
  std::memset(gLoseTriggers, 0, sizeof gLoseTriggers);
  std::memset(gPhaseObjectives, 0, sizeof gPhaseObjectives);
  gWinTriggerCount = gLoseTriggerCount = gPhaseObjectiveCount = 0;
  // A zeroed reference is not an empty one: table 0 with index 0 names the first win record, so
  // only gTriggerTimerCount tells which entries are in use.
  std::memset(gTriggerTimers, 0, sizeof gTriggerTimers);
  gTriggerTimerCount = 0;
  std::memset(gWinGroupCounts, 0, sizeof gWinGroupCounts);
  std::memset(gLoseGroupCounts, 0, sizeof gLoseGroupCounts);
  std::memset(gWinCheckChild, 0, sizeof gWinCheckChild);
  std::memset(gLoseCheckChild, 0, sizeof gLoseCheckChild);
  std::memset(gObjectiveFlags, 0, sizeof gObjectiveFlags);
  std::memset(gDoctrineFlags, 0, sizeof gDoctrineFlags);
  std::memset(gObjectiveTexts, 0, sizeof gObjectiveTexts);
  std::memset(gPhaseNames, 0, sizeof gPhaseNames);
  std::memset(gPhaseTexts, 0, sizeof gPhaseTexts);
  std::memset(gObjectiveLines, 0, sizeof gObjectiveLines);
  gObjectiveLineCount = 0;
  FreePopupBuffers();
  std::memset(gTransportLocations, 0, sizeof gTransportLocations);
  gTransportLocationCount = 0;
  // The value for no next mission is -1, so this setting can't be cleared to 0 with the others.
  gNextMission = -1;
  gCurrentPhase = gLastPhase = 1;
  ClearPhasePlanFilter();
  gLodgePhase = gSkirmishAiMode = 0;
  // Without this a mission with no trigger file would inherit the previous
  // mission's script ending, disabled checking, clock and end rule.
  gEndByVada = 0;
  // These two rest at 1, not 0: zeroing them along with the other settings would turn trigger
  // checking off.
  gPlayPastEnd = 1;
  gTriggerCheckEnabled = 1;
  gStartClock = 0;
  gTriggerFixupPending = 0;
  gObjectivePointsTotal = 0;
  gGameStartX = gGameStartY = 0;
  // Only the first byte is cleared, which makes each name an empty string; older bytes may remain
  // behind it.
  gPhasePageName[0] = gObjectivesPageName[0] = gWinScriptsName[0] = gLoseScriptsName[0] = 0;
  gMissionPictureName[0] = 0;
  ResetMissionOutcome();
}

// The index is checked against the table size, not the number of records in use: with three win
// triggers, index 9 still gives a record and index 10 gives nullptr. Callers must test for
// nullptr.
TriggerRecord* TimerRecord(const TriggerTimerRef& ref) {
  if (ref.index < 0 || ref.index >= TRIGGER_TABLE_SIZE) return nullptr;
  switch (ref.table) {
    case TRIGGER_TABLE_WIN: return &gWinTriggers[ref.index];
    case TRIGGER_TABLE_LOSE: return &gLoseTriggers[ref.index];
    case TRIGGER_TABLE_OBJECTIVES: return &gPhaseObjectives[ref.index];
    default: return nullptr;
  }
}
