// Command scripts (.kws): compiled into a slot, then run by a unit for a
// bounded number of world ticks (each tick itself stops after
// VADA_STEP_LIMIT instructions), with a few other units about.
#include <string>

#include "fuzz_support.h"
#include "fuzz_world.h"
#include "../script_state.h"
#include "../../src/mission/triggers/mission_outcome.h"
#include "../../src/mission/scripts/script_interface.h"
#include "mission/skirmish_setup.h"
#include "../../src/mission/triggers/trigger_records.h"
#include "../../src/mission/scripts/vada_compiler.h"
#include "../../src/mission/scripts/vada_interpreter.h"
#include "../../src/mission/scripts/vada_links.h"
#include "../../src/mission/scripts/vada_slots.h"
#include "net/net_services.h"
#include "os/os_events.h"
#include "platform/input.h"
#include "../../src/shell/screens/popups.h"
#include "shell/shell_globals.h"
#include "../../src/world/objects/objects.h"
#include "../../src/world/orders/selection.h"
#include "world/world_tick.h"

namespace {

constexpr int32_t kTicks = 48;

// ResetScriptState and ResetScriptWorldValues follow the world's own set-up, so one input's script
// leaves no values for the next.
void SetUpScriptWorld() {
  SetUpFuzzWorld();
  ResetScriptState();
  ResetScriptWorldValues();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  InitFuzzProcess();
  return 0;
}

// The clean-up stands after RunRejecting, not in the lambda, so it does not depend on the script
// getting as far as its last tick.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text = FuzzText(data, size);
  RunRejecting([&] {
    SetUpScriptWorld();
    int32_t tank = AddFuzzResource("Tank", "LAND");
    int32_t jet = AddFuzzResource("Jet", "AIR");
    // Slot 0 holds the lodgment, so this unit gets slot 1 and the two after it slots 2 and 3.
    int32_t self = AddFuzzUnit(tank, 400.0f, 400.0f, SIDE_OTHER);
    AddFuzzUnit(tank, 600.0f, 420.0f, SIDE_LOCAL);
    AddFuzzUnit(jet, 900.0f, 300.0f, SIDE_OTHER);
    CompileVadaText(0, text.c_str());
    // This must name the slot given to CompileVadaText above; vadaPc 0 starts the script from its
    // beginning.
    gObjects[self].vadaSlot = 0;
    gObjects[self].vadaPc = 0;
    gObjects[self].vadaFlags = VADA_FLAG_ACTIVE | VADA_FLAG_COMPILED;
    for (int32_t tick = 0; tick < kTicks; ++tick) {
      gVadaSelf = self;
      // The flag is tested again on each tick: once it is clear the script no longer runs, but
      // gMissionTicks still goes up by the full 48.
      if (gObjects[self].vadaFlags & VADA_FLAG_ACTIVE) RunVadaScript(self);
      ++gMissionTicks;
    }
  });
  gPopupHook = nullptr;
  FreeAllVadaScripts();
  OsResetEventsForTest();
  TearDownFuzzWorld();
  EndFuzzRun();
  return 0;
}
