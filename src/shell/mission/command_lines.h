// What the selected units have been told to do, drawn on the map: a dashed
// line of moving colours from each selected unit to its destination and on
// through its Shift-queued orders, an order icon at each end, and the closed
// loop of the patrol waypoints being placed with Tab. The command icons are
// also drawn by the panels.
//
// Tables: gCommandIcons from LoadCommandIcons (mission start) to
// FreeCommandIcons (mission art freed); the segment and icon memo for one
// frame (ResetCommandLineMemo); the dash phase is world/alerts.h's.
#pragma once
#include <cstdint>

#include "waypoint_store.h"

#include "platform/graphics/image.h"

constexpr int32_t COMMAND_ICON_RECORDS = 28;
constexpr int32_t COMMAND_ICON_FILES = 25;       // records 0..24 come from files
constexpr int32_t COMMAND_ICON_FALLBACK = 20;    // drawn for codes without an icon
constexpr int32_t COMMAND_ICON_WIDTH = 32, COMMAND_ICON_HEIGHT = 24;
constexpr int32_t COMMAND_MEMO_ENTRIES = 100;
constexpr int32_t CUE_COMMAND_REMOVED = 32;

// Indexed by order code; each picture carries an alpha plane from the border
// mask (and with hardware 3D a texture in its texture field).
extern ImageRecord gCommandIcons[COMMAND_ICON_RECORDS];

// "data\cmdicons\" file of each record 0..24.
extern const char* const kCommandIconFiles[COMMAND_ICON_FILES];

void LoadCommandIcons();
void FreeCommandIcons();
// The record an order code is drawn with for the unit (its role may change
// the icon); -1 when nothing is drawn.
int32_t CommandIconRecord(int32_t code, int32_t unit);
// The icon scaled to w x h with its top left at (x, y); nothing for code 0
// or a point outside the map's size in world units (faithful: screen pixels
// are compared with the map's extent).
void DrawCommandIcon(int32_t code, int32_t unit, int32_t x, int32_t y, int32_t w, int32_t h);

void ResetCommandLineMemo();
// 1 when the entry is already in the frame's memo; else it is added (while
// there is room) and 0 is returned.
int32_t RememberLineSegment(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
int32_t RememberIconPoint(int32_t x, int32_t y);

// One dashed, colour-cycling line between two screen points at the current
// dash phase, each pixel kept inside the clip box.
void DrawDashedCommandLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, int32_t clipX, int32_t clipY,
                           int32_t clipW, int32_t clipH);
// The lines and icons of one selected unit. (clip*) is the view rectangle,
// (viewX, viewY) the world point at its top left.
void DrawQueuedCommandLines(int32_t unit, int32_t clipX, int32_t clipY, int32_t clipW, int32_t clipH, int32_t viewX,
                            int32_t viewY, float zoom);
// The closed loop of count waypoints (world x, y pairs) with a patrol icon at each.
void DrawWaypointLoop(const WaypointPoint* points, int32_t count, int32_t clipX, int32_t clipY, int32_t clipW,
                      int32_t clipH, int32_t viewX, int32_t viewY, float zoom);
