// The in-game interface as the mission frame calls it, step by step: the top
// menu and its hot rectangles, the order and selection input, the panels, the
// mini-map window, the drag box, the command lines on the map, the status
// gauges and the object picking after drawing. Each drawing call takes the
// frame's drawn flag: 0 runs the widget's input logic only.
//
// The hot rectangles they register and test: view/hot_rects.h.
#pragma once
#include <cstdint>

#include "mission/shell_services.h"  // ResetMissionViewZoom, answered by the mini-map window
#include "mouse_orders.h"     // HandleOrderInput, UpdateSelectionState, gPickTarget
#include "mouse_selection.h"  // the hover state, the drag box, PickObjectUnderMouse
#include "view/hot_rects.h"

extern int32_t gMiniMapBusy;      // the pointer is over the mini-map window this frame
extern float gMiniMapFrameStep;   // set to 0.05 by the mini-map's drawing pass
extern int32_t gPendingCommand;
// Waypoints placed on the map for the order being built (their points:
// gWaypoints, shell/mission/waypoint_store.h), 0 none.
constexpr int32_t WAYPOINT_MARKS = 16;
extern int32_t gWaypointCount;
extern int32_t gUnitPortrait;   // resource index of the portrait shown, 1 or less none

// Top menu answers of HandleTopMenu.
constexpr int32_t TOP_MENU_STAND_DOWN = 1;
constexpr int32_t TOP_MENU_SAVE_LOAD = 2;
constexpr int32_t TOP_MENU_HELP = 3;
constexpr int32_t TOP_MENU_OPTIONS = 4;
constexpr int32_t TOP_MENU_EXIT = 5;

void LoadInterfaceImages();
// The command icons: shell/mission/command_lines.h.
void LoadCommandIcons();
void FreeInterfaceImages();
// The top menu and the screen frame (shell/panels/top_menu.cpp).
void AddTopMenuHotRects();
void DrawTopMenuBar(int32_t drawn);
// The three toggle buttons on the lower frame (shell/panels/hud_buttons.cpp).
void DrawHudToggleButtons(int32_t drawn);
// The mini-map window (shell/panels/mini_map_window.cpp): pass -1 the input pass,
// above 0 the drawing pass (0 does nothing). zoom is the zoom target the
// slider sets, (cameraX, cameraY) the camera centre the window scrolls, and
// the drawing pass sets *frameStep to 0.05.
void RunMiniMapWindow(int32_t pass, float* zoom, int32_t* cameraX, int32_t* cameraY, float* frameStep);
// The window's handle and zoom-knob pictures (loaded at the window's first use).
void FreeMiniMapWindowArt();
int32_t HandleTopMenu(int32_t drawn);
void DrawResourceListPanel(int32_t drawn);
void UpdateTaskForcePanel(int32_t drawn);
void UpdateCommandPanel(int32_t drawn);
void DrawSelectionPanel(int32_t drawn, int32_t shown);
void UpdateDeployPanel(int32_t drawn);
void DrawUnitPortrait();
// The supply and balance gauges, the pointer's health bar and the edge arrow
// (shell/panels/status_gauges.cpp).
void DrawStatusGauges(int32_t drawn);
// The command lines on the map (shell/mission/command_lines.cpp).
void ResetCommandLineMemo();
void DrawQueuedCommandLines(int32_t unit, int32_t clipX, int32_t clipY, int32_t clipW, int32_t clipH, int32_t viewX,
                            int32_t viewY, float zoom);
void DrawWaypointPath(int32_t clipX, int32_t clipY, int32_t clipW, int32_t clipH, int32_t viewX, int32_t viewY,
                      float zoom);
