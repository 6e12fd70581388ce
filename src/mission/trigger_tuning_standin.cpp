// STAND-IN, deleted when the trigger-file and tuning modules are merged.
#include "mission/trigger_tuning_standin.h"

#include "platform/trace.h"

int32_t gNextMission = -1;
int32_t gSkirmishAiMode = 0;
TriggerTuningStandInCalls gTriggerTuningStandInCalls;

void LoadMissionTriggerFile(const char* path) {
  ++gTriggerTuningStandInCalls.triggerFileReads;
  TraceEvent("trigger-file %s", path);
}
void ClearMissionTriggerTables() { ++gTriggerTuningStandInCalls.tableClears; }
void ApplyResourceTuningFile() { ++gTriggerTuningStandInCalls.tuningRuns; }
