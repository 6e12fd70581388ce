// The state through which the game's screens meet: what to show next, which
// mission, the camera and view, and the few flags the page engine, the
// mission loop and the selection share.
//
// Lifetime: for the program. RunGame gives them their start values
// (SetShellStartValues) before anything else runs; the screens change them.
#pragma once
#include <cstdint>

// What the last screen asked for (see the page-result table of the main flow).
constexpr int32_t PAGE_RESULT_MAIN_MENU = 0;
constexpr int32_t PAGE_RESULT_CONTINUE = 1;
constexpr int32_t PAGE_RESULT_SECOND_MENU = 2;
constexpr int32_t PAGE_RESULT_NO_PAGE = 3;
constexpr int32_t PAGE_RESULT_LOAD_GAME = 4;
constexpr int32_t PAGE_RESULT_LINK_TO_MAIN = 256;

extern int32_t gPageResult;
extern int32_t gShowMenus;       // show the front-end menus before the next mission
extern int32_t gLoadRequest;     // save game to load + 2, 0 none
extern int32_t gInMission;       // set while a mission runs (options screen, pages)
extern int32_t gNetworkMission;  // the running mission is a network game
// Copied from gShowMenus at mission start for the lodgment loader.
extern int32_t gLodgmentMenusFlag;

// Selection, camera and view.
extern int32_t gLastSpokenSelection;
extern int32_t gLastAttackTarget;
extern float gZoomTarget;
extern int32_t gNetUnitCap;
// The panel origin and the top of the strip above the lower-left frame,
// worked out again each frame from the frame images (DrawTopMenuBar).
extern int32_t gPanelOffsetX, gPanelOffsetY;
extern int32_t gStripTop;
extern int32_t gMapViewWidth, gMapViewHeight, gMapViewLeft, gMapViewTop;
extern int32_t gViewWidth, gViewHeight;
extern int32_t gDragActive;

// The mission loop's pause and per-mission counters (the main clock is the
// trigger records' gStartClock, the MAXRESPOINTS value gMaxResourcePoints).
extern int32_t gGamePaused;
extern int32_t gPauseShown;
extern int32_t gEliminationFrames;
extern int32_t gSelectionListShown;

// The page engine's Escape switch (DISABLE_E / ENABLE_E) and whether the last
// page was left with Escape.
extern int32_t gPageEscapeDisabled;
extern int32_t gPageLeftWithEscape;

// What loading the mission header names: the briefing page and the map project.
extern char gBriefingPageName[64];
extern char gMissionMapProject[256];

// data\fonts\fontlook.bin exists: the alternative popup and pause images.
extern int32_t gFontLookupPresent;


// The start values RunGame gives the game state before anything runs.
void SetShellStartValues();
