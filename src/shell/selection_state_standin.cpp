// Stand-in owner of the selection and camera state until the interface lands.
#include "shell/main_flow.h"

int32_t gPreviousSelection = -1;
int32_t gDeployChoice = -1;
int32_t gPanelMode = 0;
int32_t gTargetPickMode = 0;
int32_t gCameraMode = 0;
int32_t gCameraTargetObject = -1;
