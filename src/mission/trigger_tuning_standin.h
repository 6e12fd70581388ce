// STAND-IN, to be deleted when the trigger-file and tuning modules are merged:
// the calls the mission loaders make into them, under the names those modules
// give them, and the two trigger-file values the loaders reset. The stand-ins
// only count their calls.
#pragma once
#include <cstdint>

void LoadMissionTriggerFile(const char* path);
void ClearMissionTriggerTables();
void ApplyResourceTuningFile();

extern int32_t gNextMission;
extern int32_t gSkirmishAiMode;

struct TriggerTuningStandInCalls {
  int32_t triggerFileReads, tableClears, tuningRuns;
};
extern TriggerTuningStandInCalls gTriggerTuningStandInCalls;
