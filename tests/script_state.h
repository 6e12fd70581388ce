// Clears the state that command scripts read and write between runs: the
// script tables, trigger tables, side supply, mission clocks, the message
// panel, selection and input. Shared by the script tests and the script
// fuzz target so both start every run from the same world.
#pragma once
#include "../src/mission/triggers/mission_outcome.h"
#include "../src/mission/scripts/script_interface.h"
#include "mission/skirmish_setup.h"
#include "../src/mission/triggers/trigger_records.h"
#include "../src/mission/scripts/vada_compiler.h"
#include "../src/mission/scripts/vada_interpreter.h"
#include "../src/mission/scripts/vada_slots.h"
#include "net/net_services.h"
#include "os/os_events.h"
#include "platform/input.h"
#include "shell/game_options.h"
#include "../src/shell/screens/popups.h"
#include "../src/world/orders/selection.h"
#include "world/world_tick.h"

inline void ResetScriptState() {
  FreeAllVadaScripts();
  ClearVadaTables();
  ResetGameOptions();
  ClearMissionTriggerTables();
  ResetVadaRunState();
}

// What the script world holds besides its tables; called once the map and
// lodgments are in place.
inline void ResetScriptWorldValues() {
  gSideSupply[0] = gSideSupply[1] = 0;
  gMissionTicks = 0;
  gStartClock = 0;
  gMissionOutcome = 0;
  gPopupMessagePending = 0;
  gMessagePanelState = PANEL_NONE;
  gPanelOwnerSlot = -1;
  gPanelDismissTrigger = PANEL_TRIGGER_NONE;
  gSkirmishGame = 0;
  gSkirmishDifficulty = 0;
  gScriptInterface = {};
  gSelectedObject = -1;
  gMultiSelection = 0;
  gPopupsShown = 0;
  // Script popups are counted, not shown: nothing here answers a modal box.
  gPopupHook = [](const char*, const char*) {};
  gNetMode = 0;
  OsResetEventsForTest();
  OsSetFocusForTest(1);
  ClearInputState();
  gAppActive = 1;
}
