// Stand-ins for the shell state and services that scripts use (the popups,
// the message panel and the main flow's state are the shell's own).
#include "platform/trace.h"
#include "shell/main_flow.h"
#include "world/objects.h"

int32_t gSkirmishScriptSet = 0;
int32_t gSkirmishDifficulty = 0;
int32_t gMissionEndRequest = 0;
ScriptInterfaceState gScriptInterface = {};
int32_t gCameraFollowMode = 0;
int32_t gCameraFollowObject = 0;

void ClearSelectionMarks(int32_t mark) {
  int32_t end = ObjectLoopEnd();
  for (int32_t i = 0; i < end; ++i) {
    if (i == gSelectedObject || IsFreeSlot(i)) continue;
    int32_t m = gObjects[i].selectionMark;
    if (m == mark || m == mark + 100) gObjects[i].selectionMark = 0;
  }
}
