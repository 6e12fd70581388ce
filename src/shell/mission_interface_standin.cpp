/*
 * Gives the mission frame's interface calls bodies that draw nothing and read no input, so the
 * frame can run without the real interface. Control goes straight back to the caller from each
 * one; HandleTopMenu alone returns a value, which it takes from gStandInTopMenuChoice. The hover,
 * pick and pending-command globals keep their starting values as far as this code goes, as none of
 * the functions here writes them.
 */
#include "shell/mission_interface.h"
#include "shell/mission_interface_standin.h"

const char* const kMissionInterfaceStandIns[] = {
    "LoadInterfaceImages",   "LoadCommandIcons",      "FreeInterfaceImages",  "AddTopMenuHotRects",
    "HandleOrderInput",    "HandleUnitSelectionClick", "UpdateSelectionState",
    "DrawTopMenuBar",        "DrawHudToggleButtons",  "RunMiniMapWindow",     "HandleTopMenu",
    "DrawResourceListPanel", "UpdateTaskForcePanel",  "UpdateCommandPanel",   "DrawSelectionPanel",
    "HandleDragSelection",   "UpdateDeployPanel",     "RunPullDownMenu",      "PickObjectUnderMouse",
    "CapSelectionSize",      "DrawUnitPortrait",      "DrawStatusGauges",     "ResetCommandLineMemo",
    "DrawQueuedCommandLines", "DrawWaypointPath",
};
// Counted here because the header declares the array without a bound, so sizeof would not compile
// there.
const int32_t kMissionInterfaceStandInCount = sizeof kMissionInterfaceStandIns / sizeof kMissionInterfaceStandIns[0];

int32_t gStandInTopMenuChoice = 0;

int32_t gHoverOwnObject = -1;
int32_t gHoverTarget = -1;
int32_t gHoverNeutral = -1;
int32_t gMiniMapBusy = 0;
int32_t gPickTarget = 0;
int32_t gPendingCommand = 0;
int32_t gUnitPortrait = 0;

void LoadInterfaceImages() {}
void LoadCommandIcons() {}
void FreeInterfaceImages() {}
void AddTopMenuHotRects() {}
void HandleOrderInput() {}
void HandleUnitSelectionClick() {}
void UpdateSelectionState() {}
void DrawTopMenuBar(int32_t) {}
void DrawHudToggleButtons(int32_t) {}
void RunMiniMapWindow(int32_t, float, int32_t, int32_t) {}
// The argument plays no part: a test steers the menu choice by setting the global beforehand.
int32_t HandleTopMenu(int32_t) { return gStandInTopMenuChoice; }
void DrawResourceListPanel(int32_t) {}
void UpdateTaskForcePanel(int32_t) {}
void UpdateCommandPanel(int32_t) {}
void DrawSelectionPanel(int32_t, int32_t) {}
void HandleDragSelection(int32_t) {}
void UpdateDeployPanel(int32_t) {}
void RunPullDownMenu(int32_t) {}
void PickObjectUnderMouse(int32_t) {}
void CapSelectionSize() {}
void DrawUnitPortrait() {}
void DrawStatusGauges(int32_t) {}
void ResetCommandLineMemo() {}
void DrawQueuedCommandLines(int32_t) {}
void DrawWaypointPath() {}
