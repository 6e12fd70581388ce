#include "shell/mission_interface.h"
#include "shell/mission_interface_standin.h"

const char* const kMissionInterfaceStandIns[] = {
    "LoadInterfaceImages",
    "LoadCommandIcons",
    "FreeInterfaceImages",
    "DrawHudToggleButtons",
    "RunMiniMapWindow",
    "DrawResourceListPanel",
    "UpdateTaskForcePanel",
    "UpdateCommandPanel",
    "DrawSelectionPanel",
    "UpdateDeployPanel",
    "RunPullDownMenu",
    "DrawUnitPortrait",
    "ResetCommandLineMemo",
    "DrawQueuedCommandLines",
    "DrawWaypointPath",
};
const int32_t kMissionInterfaceStandInCount = sizeof kMissionInterfaceStandIns / sizeof kMissionInterfaceStandIns[0];

int32_t gMiniMapBusy = 0;
int32_t gPendingCommand = 0;
int32_t gWaypointCount = 0;
int32_t gUnitPortrait = 0;

void LoadInterfaceImages() {}
void LoadCommandIcons() {}
void FreeInterfaceImages() {}
void DrawHudToggleButtons(int32_t) {}
void RunMiniMapWindow(int32_t, float, int32_t, int32_t) {}
void DrawResourceListPanel(int32_t) {}
void UpdateTaskForcePanel(int32_t) {}
void UpdateCommandPanel(int32_t) {}
void DrawSelectionPanel(int32_t, int32_t) {}
void UpdateDeployPanel(int32_t) {}
void RunPullDownMenu(int32_t) {}
void DrawUnitPortrait() {}
void ResetCommandLineMemo() {}
void DrawQueuedCommandLines(int32_t) {}
void DrawWaypointPath() {}
