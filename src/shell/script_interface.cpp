// Stand-ins for the shell state and services that scripts use.
#include "platform/trace.h"
#include "shell/main_flow.h"
#include "world/objects.h"

int32_t gCurrentMission = 0;
int32_t gSkirmishScriptSet = 0;
uint32_t gSkirmishGame = 0;
int32_t gSkirmishDifficulty = 0;
int32_t gMissionTickCounter = 0;
int32_t gStartClock = 0;
int32_t gMissionEndRequest = 0;
int32_t gMissionMessagePending = 0;
ScriptInterfaceState gScriptInterface = {};
int32_t gCameraFollowMode = 0;
int32_t gCameraFollowObject = 0;
int32_t gPopupMode = 0;
char gPopupPageName[256] = {};
char gPopupSoundName[256] = {};
int32_t gPopupSoundPending = 0;
int32_t gPopupZoom = 0;
int32_t gSelectedObject = -1;
int32_t gMultiSelection = 0;
int32_t gPopupsShown = 0;

void ShowPopupMessage(const char* text) {
  ++gPopupsShown;
  TraceEvent("popup %s", text ? text : "");
}

void ShowMessagePanel(const char* text, int32_t) {
  if (text && text[0] && text[1] && text[2]) {
    TraceEvent("message-panel %s", text);
    gScriptInterface.panelState = 2;
  }
}

void ChooseActionBox(const char* textA, const char* textB, int32_t answer) {
  TraceEvent("question %s | %s -> %d", textA ? textA : "", textB ? textB : "", answer);
}

void ClearSelectionMarks(int32_t mark) {
  int32_t end = ObjectLoopEnd();
  for (int32_t i = 0; i < end; ++i) {
    if (i == gSelectedObject || IsFreeSlot(i)) continue;
    int32_t m = gObjects[i].selectionMark;
    if (m == mark || m == mark + 100) gObjects[i].selectionMark = 0;
  }
}
