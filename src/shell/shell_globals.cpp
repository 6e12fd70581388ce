/*
 * Holds the state shared by the screens, the mission loop and the view, and puts part of it back
 * to its start values. Variables without an initialiser begin at zero, as globals do.
 * SetShellStartValues also reaches into state declared elsewhere, such as the selection, the
 * network mode and the popup page.
 */
#include "shell/shell_globals.h"

#include <cstdio>

#include "mission/mission_loading.h"
#include "net/net_services.h"
#include "shell/screens/popups.h"
#include "mission/triggers/trigger_records.h"
#include "world/orders/selection.h"

int32_t gPageResult;
int32_t gShowMenus;
int32_t gLoadRequest;
int32_t gInMission;
int32_t gNetworkMission;
int32_t gLodgmentMenusFlag;

int32_t gLastSpokenSelection = -1;
int32_t gLastAttackTarget = -1;
float gZoomTarget = 1.0f;
int32_t gNetUnitCap = 150;
int32_t gPanelOffsetX, gPanelOffsetY;
int32_t gStripTop;
int32_t gMapViewWidth, gMapViewHeight, gMapViewLeft, gMapViewTop;
int32_t gViewWidth, gViewHeight;
int32_t gDragActive;

int32_t gGamePaused;
int32_t gPauseShown;
int32_t gEliminationFrames;
int32_t gSelectionListShown;

int32_t gPageEscapeDisabled;
int32_t gPageLeftWithEscape;

char gBriefingPageName[64];
char gMissionMapProject[256];

int32_t gFontLookupPresent;


// The pause, page and view-size variables are left alone, so calling this again is not a full
// reset.
void SetShellStartValues() {
  gSelectedObject = -1;
  gLastSpokenSelection = -1;
  gLastAttackTarget = -1;
  gZoomTarget = 1.0f;
  gNetMode = 0;
  gNetUnitCap = 150;
  std::snprintf(gPopupPageName, sizeof gPopupPageName, "%s", "idd\\main.dkt");
  gPopupMode = POPUP_OK;
  gCurrentMission = 0;
  gLoadRequest = 0;
  gMaxResourcePoints = 25000;
  gPanelOffsetX = gPanelOffsetY = 0;
  gStripTop = 0;
}
