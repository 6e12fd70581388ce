// The COMD chunk of a save game (the queued commands): read, then each record
// tried by a builder whose id is the first record's, as the world tick would.
#include "fuzz_support.h"
#include "fuzz_world.h"
#include "../../src/world/objects/resource_record.h"
#include "../../src/world/objects/objects.h"
#include "../../src/world/orders/order_codes.h"
#include "../../src/world/orders/queued_commands.h"
#include "../../src/world/orders/queued_commands_chunk.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunRejecting([&] {
    SetUpFuzzWorld();
    int32_t builder = AddFuzzResource("Builder", "LAND");
    gResources[builder].primaryCommand = ROLE_BUILD;
    gResources[builder].buildingList = 3;
    int32_t unit = AddFuzzUnit(builder, 500.0f, 500.0f, SIDE_LOCAL);
    uint32_t used = 0;
    char error[200];
    if (!ReadQueuedCommandsChunk(data, static_cast<uint32_t>(size), &used, error, sizeof error)) return;
    if (gQueuedCommandCount > 0) gObjects[unit].uniqueId = gPlacements[unit].uniqueId = gQueuedCommands[0].unitId;
    for (int32_t tries = 0; tries < 8 && gQueuedCommandCount > 0; ++tries) TryQueuedCommand(unit);
  });
  TearDownFuzzWorld();
  EndFuzzRun();
  return 0;
}
