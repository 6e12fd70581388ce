// The camera and mission hotkeys the mission frame calls once per frame: the
// followed unit and the scripted camera moves, the clamp that keeps the view
// inside the map, the class tabs of the resource list and the eight task
// forces on the digit keys.
//
// State: for the program; the mission set-up gives the per-mission values.
// The camera globals live with the view (render/view_transform.h): gCameraX,
// gCameraY, gFollowObjectId, gCameraMode with gCameraTargetObject and
// gCameraGlanceFrames; the current task force with the selection
// (world/orders/selection.h).
#pragma once
#include <cstdint>

#include "platform/graphics/image.h"

// The unit class the resource list shows (a ResourceType: 1 LAND, 2 SEA,
// 3 AIR, 4 SPECOPS, 18 LANDBASE; 0 at start), its first shown row and its
// hovered entry (-1 none), which the list panel reads.
extern int32_t gSelectionCycleType;
extern int32_t gResourceListScroll;
extern int32_t gResourceListHover;

// The ten record buttons of the class tabs: recbut01..05.tga chosen,
// recbut06..10.tga under the pointer. Loaded by LoadRecordButtons at mission
// start, freed with the mission art.
constexpr int32_t RECORD_BUTTONS = 10;
extern ImageRecord gRecordButtons[RECORD_BUTTONS];
void LoadRecordButtons();
void FreeRecordButtons();

constexpr int32_t CAMERA_GLANCE_FRAMES = 40;
// The zoom of camera mode 3: 2400 / (map width in cells x 320), so the whole
// width fits; 0 for a map without width.
float ZoomToSeeMap();

// Moves the camera (through x and y) with the followed object, and runs the
// scripted modes 1 follow, 2 glance and 3 zoom out. A followed object that is
// no longer found ends the following.
void FollowSelectedUnit(int32_t* x, int32_t* y);
// Keeps the view inside the map at that zoom; each test uses the values on
// entry. A zoom of 0 or less leaves the camera alone.
void ClampCameraToMap(int32_t* x, int32_t* y, float zoom);
// The class keys L, I, S, E, B and the five tabs; drawn 0: the frame is not
// drawn (the tabs are handled but not drawn).
void HandleResourceListTabs(int32_t drawn);
// The message key of task force n (0 "Non Assigned.", 1..8), for the
// alerts and the task-force panel.
const char* TaskForceName(int32_t n);
// Digits 1..8: recall the task force; with Ctrl: build it from the selection.
void HandleTaskForceKeys();
