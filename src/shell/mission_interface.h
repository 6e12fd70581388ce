// The in-game interface as the mission frame calls it, step by step: the top
// menu and its hot rectangles, the order and selection input, the panels, the
// mini-map window, the drag box, the command lines on the map, the status
// gauges and the object picking after drawing. Each drawing call takes the
// frame's drawn flag: 0 runs the widget's input logic only.
// Stand-ins until their owners land (shell/mission_interface_standin.cpp; the
// list of them: shell/mission_interface_standin.h).
//
// The hot rectangles they register and test: view/hot_rects.h.
#pragma once
#include <cstdint>

#include "view/hot_rects.h"

// The unit under the pointer after the last picking: an own object (-1 none)
// and whether a target would be attacked (the hover text).
extern int32_t gHoverOwnObject;
extern int32_t gHoverTarget;
extern int32_t gHoverNeutral;
extern int32_t gMiniMapBusy;
extern int32_t gPickTarget;
extern int32_t gPendingCommand;
extern int32_t gUnitPortrait;   // resource index of the portrait shown, 1 or less none

// Top menu answers of HandleTopMenu.
constexpr int32_t TOP_MENU_STAND_DOWN = 1;
constexpr int32_t TOP_MENU_SAVE_LOAD = 2;
constexpr int32_t TOP_MENU_HELP = 3;
constexpr int32_t TOP_MENU_OPTIONS = 4;
constexpr int32_t TOP_MENU_EXIT = 5;

void LoadInterfaceImages();
void LoadCommandIcons();
void FreeInterfaceImages();
void AddTopMenuHotRects();
void HandleOrderInput();
void HandleUnitSelectionClick();
void UpdateSelectionState();
void DrawTopMenuBar(int32_t drawn);
void DrawHudToggleButtons(int32_t drawn);
// pass -1 the input pass, else the drawing pass with the drawn flag.
void RunMiniMapWindow(int32_t pass, float zoomTarget, int32_t cameraX, int32_t cameraY);
int32_t HandleTopMenu(int32_t drawn);
void DrawResourceListPanel(int32_t drawn);
void UpdateTaskForcePanel(int32_t drawn);
void UpdateCommandPanel(int32_t drawn);
void DrawSelectionPanel(int32_t drawn, int32_t shown);
void HandleDragSelection(int32_t drawn);
void UpdateDeployPanel(int32_t drawn);
void RunPullDownMenu(int32_t drawn);
void PickObjectUnderMouse(int32_t drawn);
void CapSelectionSize();
void DrawUnitPortrait();
void DrawStatusGauges(int32_t drawn);
void ResetCommandLineMemo();
void DrawQueuedCommandLines(int32_t obj);
void DrawWaypointPath();
