// The mission trigger file (.trg): settings, win and lose triggers, the
// phase objectives and the objective text.
#include "fuzz_support.h"
#include "../../src/mission/triggers/trigger_file.h"
#include "../../src/mission/triggers/trigger_records.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteFuzzFile("data/missions/miss07.trg", data, size);
  RunRejecting([] {
    ClearMissionTriggerTables();
    LoadMissionTriggerFile("data\\missions\\miss07.trg");
  });
  ClearMissionTriggerTables();
  EndFuzzRun();
  return 0;
}
