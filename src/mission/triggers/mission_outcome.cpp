// The outcome step and the script side of the trigger groups.
#include "mission_outcome.h"

#include <cstring>

#include "trigger_records.h"
#include "mission/scripts/vada_links.h"

int32_t gMissionEndCountdown = MISSION_END_COUNTDOWN;
int32_t gWinGroupDone = -1;
int32_t gLoseGroupDone = -1;
int32_t gScriptOutcome = 0;
int32_t gPsyopsCounts[PSYOPS_SIDES];
int32_t gPsyopsSide = -1;
int32_t gTriggerPollCounter = 0;
int32_t gMissionOutcome = 0;

namespace {

// The highest group whose triggers are all satisfied, -1 when none.
int32_t CompleteGroup(const TriggerRecord* records, int32_t count, const int32_t* groupCounts) {
  int32_t satisfied[TRIGGER_GROUPS] = {};
  for (int32_t i = 0; i < count && i < TRIGGER_TABLE_SIZE; ++i) {
    int32_t g = records[i].group;
    if (g >= 0 && g < TRIGGER_GROUPS && records[i].satisfied) ++satisfied[g];
  }
  int32_t done = -1;
  for (int32_t g = 0; g < TRIGGER_GROUPS; ++g)
    if (groupCounts[g] > 0 && satisfied[g] == groupCounts[g]) done = g;
  return done;
}

}  // namespace

void ResetMissionOutcome() {
  gMissionEndCountdown = MISSION_END_COUNTDOWN;
  gWinGroupDone = gLoseGroupDone = -1;
  gScriptOutcome = 0;
  std::memset(gPsyopsCounts, 0, sizeof gPsyopsCounts);
  gPsyopsSide = -1;
  gTriggerPollCounter = 0;
}

int32_t DecideMissionOutcome() {
  gScriptOutcome = 0;
  gWinGroupDone = CompleteGroup(gWinTriggers, gWinTriggerCount, gWinGroupCounts);
  gLoseGroupDone = CompleteGroup(gLoseTriggers, gLoseTriggerCount, gLoseGroupCounts);
  // A win is tested first, so a win and a loss in the same check is a win.
  int32_t result = gWinGroupDone >= 0 ? 1 : (gLoseGroupDone >= 0 ? 2 : 0);
  if (result == 0) return 0;
  if (gEndByVada) {
    gScriptOutcome = result;
    return 0;
  }
  // The countdown keeps its progress while a group flips back and forth.
  --gMissionEndCountdown;
  return gMissionEndCountdown < 1 ? result : 0;
}

bool TakeScriptOutcome(bool win, int32_t group) {
  if (gScriptOutcome != (win ? 1 : 2)) return false;
  if ((win ? gWinGroupDone : gLoseGroupDone) != group) return false;
  gScriptOutcome = 0;
  return true;
}

void ResetTriggerGroup(bool win, int32_t group, bool disable) {
  TriggerRecord* records = win ? gWinTriggers : gLoseTriggers;
  const int32_t count = win ? gWinTriggerCount : gLoseTriggerCount;
  for (int32_t i = 0; i < count && i < TRIGGER_TABLE_SIZE; ++i) {
    if (records[i].group != group) continue;
    records[i].satisfied = 0;
    if (disable) records[i].condition = TRIG_NOOP;
  }
}

// The script commands reach the trigger tables through these.
bool VadaTakeTriggerOutcome(bool win, int32_t group) { return TakeScriptOutcome(win, group); }
void VadaResetTriggerGroup(bool win, int32_t group, bool disable) { ResetTriggerGroup(win, group, disable); }
void VadaSetTriggerCheck(int32_t enabled) { gTriggerCheckEnabled = enabled; }
int32_t VadaCurrentPhase() { return gCurrentPhase; }
