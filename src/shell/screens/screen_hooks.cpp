/*
 * Stands between the main flow and the mission loaders, so that a test can take over a load by
 * setting gScreenHook. Each Shell function offers its call to CallHook first, with its own name
 * and the mission number as text, and runs the real loader only when no hook is set. The
 * triggers-and-header road then also hands the loader's page and map names on to the flow's own
 * buffers.
 */
#include "screens.h"
#include "screen_hooks.h"

#include "mission/mission_header.h"
#include "mission/mission_loading.h"
#include "mission/blocks/resource_tuning.h"
#include "mission/triggers/trigger_records.h"

#include <cstdio>
#include <cstring>

#include "os/os_clock.h"
#include "platform/graphics/blitters.h"
#include "platform/device3d.h"
#include "platform/display.h"
#include "platform/files/files.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/program_exit.h"
#include "units/motion/unit_contact.h"
#include "platform/sound/sound.h"
#include "platform/trace.h"
#include "shell/mission/camera_keys.h"
#include "shell/mission/input_orders.h"
#include "popups.h"
#include "shell/shell_globals.h"
#include "render/view_transform.h"
#include "units/state_dump.h"
#include "view/light_glows.h"
#include "view/mission_view.h"
#include "view/clock_gauges.h"
#include "view/view_art.h"
#include "world/map/map_store.h"
#include "world/objects/object_grid.h"
#include "world/orders/order_lists.h"
#include "world/world_tick.h"

// The Shell functions below pass these same strings to CallHook as literals, so a renamed entry
// must change in both places.
const char* const kHookedScreens[] = {
    "LoadMissionTriggersAndHeader", "LoadMission", "LoadMissionHeaderAndClearMap",
};
const int32_t kHookedScreenCount = sizeof kHookedScreens / sizeof kHookedScreens[0];

ScreenHook gScreenHook;
int32_t gScreenHookOutcome = -2;

namespace {

bool CallHook(const char* screen, const char* argument) {
  if (!gScreenHook) return false;
  gScreenHook(screen, argument);
  return true;
}

bool CallHook(const char* screen, int32_t value) {
  char text[16];
  // Sixteen bytes hold even -2147483648, which takes eleven characters and the closing zero.
  std::snprintf(text, sizeof text, "%d", value);
  return CallHook(screen, text);
}

}  // namespace


// Copies a name, cut to the destination.
static void CopyName(char* out, size_t size, const char* name) {
  // One byte is kept for the closing zero, so size must be at least 1: with size 4, "abcd" becomes
  // "abc".
  size_t n = strnlen(name, size - 1);
  std::memcpy(out, name, n);
  out[n] = 0;
}

// The mission loaders as the main flow calls them: the real loading road,
// with the briefing page and map project copied to the flow's own names.
// A test hook takes the call instead when one is set.
void ShellLoadMissionTriggersAndHeader(int32_t mission) {
  // Emptied before the hook runs, so a hooked load does not keep the previous mission's names.
  gBriefingPageName[0] = 0;
  gMissionMapProject[0] = 0;
  if (CallHook("LoadMissionTriggersAndHeader", mission)) return;
  LoadMissionTriggersAndHeader(mission);
  CopyName(gBriefingPageName, sizeof gBriefingPageName, gMenuPageName);
  CopyName(gMissionMapProject, sizeof gMissionMapProject, gMapProjectName);
}

int32_t ShellLoadMission(int32_t mission) {
  TraceEvent("mission-load %d", mission);
  if (CallHook("LoadMission", mission)) return 0;
  return LoadMission(mission);
}

void ShellLoadMissionHeaderAndClearMap(int32_t mission) {
  if (CallHook("LoadMissionHeaderAndClearMap", mission)) return;
  LoadMissionHeaderAndClearMap(mission);
}
