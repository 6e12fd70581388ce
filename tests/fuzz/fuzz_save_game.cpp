// A save game file: checked whole and, when sound, applied to a small world
// (one lodgment, a tank type with one graphic link, a truck type), then the
// world's objects listed as the state dump does.
#include <cstdio>

#include "fuzz_support.h"
#include "fuzz_world.h"
#include "mission/mission_loading.h"
#include "shell/save_games.h"
#include "units/state_dump.h"
#include "../../src/world/orders/queued_commands.h"
#include "../../src/world/objects/resource_record.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunRejecting([&] {
    SetUpFuzzWorld();
    int32_t tank = AddFuzzResource("Tank", "LAND");
    gResources[tank].linkCount = 1;
    AddFuzzResource("Supply Truck", "LAND");
    gCurrentMission = 0;
    char error[256];
    if (!ApplySaveGame(data, size, "fuzz.sav", error, sizeof error)) return;
    if (FILE* out = std::fopen("/dev/null", "w")) {
      WriteStateLines(out);
      std::fclose(out);
    }
  });
  ClearQueuedCommands();
  TearDownFuzzWorld();
  EndFuzzRun();
  return 0;
}
