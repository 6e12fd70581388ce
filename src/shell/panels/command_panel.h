// The command panel of the lower-right interface panel: the row of up to ten
// buttons that belongs to the single selected unit, chosen from 28 fixed
// layouts, with its hotkeys, the blinking prompts, the builder's placement
// preview and the map click that completes a waiting command. The task-force
// panel uses layout row 0 and the same waiting command for a group; the
// deploy panel arms slot 9 of a builder.
//
// State: for a mission; ResetCommandPanel (the mission set-up) clears it.
// gResInfoImage is loaded on first use in a mission and freed with the
// mission art (FreeInterfaceImages).
#pragma once
#include <cstdint>

#include "platform/graphics/image.h"

constexpr int32_t PANEL_COMMAND_CODES = 29;
constexpr int32_t PANEL_LAYOUT_ROWS = 28;
constexpr int32_t PANEL_SLOTS = 10;
constexpr int32_t PANEL_COMMAND_NAME_SIZE = 32;
constexpr int32_t PATROL_POINTS_MAX = 16;

// gPendingCommand values besides the slots 1..9.
constexpr int32_t PENDING_NONE = 0;
constexpr int32_t PENDING_DESELECT = -1;
constexpr int32_t PENDING_TARGET_PICK = 20;

// Slots with actions of their own (the slot, not the code, decides).
constexpr int32_t SLOT_TRACK = 1;
constexpr int32_t SLOT_ATTACK = 3;
constexpr int32_t SLOT_PATROL = 4;
constexpr int32_t SLOT_MOVE = 5;
constexpr int32_t SLOT_RETURN = 6;
constexpr int32_t SLOT_SPECIAL = 7;
constexpr int32_t SLOT_PROTECT = 8;
constexpr int32_t SLOT_BUILD = 9;

// Placement preview states (gPlacementState).
constexpr int32_t PLACEMENT_REFUSED = 1;
constexpr int32_t PLACEMENT_ALLOWED = 2;
constexpr int32_t PLACEMENT_REPLACE = 3;
constexpr int32_t PLACEMENT_REPAIR = 4;

extern const int32_t kCommandLayouts[PANEL_LAYOUT_ROWS][PANEL_SLOTS];
extern const char kCommandNames[PANEL_COMMAND_CODES][PANEL_COMMAND_NAME_SIZE];
// One character per code, used as the virtual-key code of its hotkey (a
// blank is the Space bar); codes 25..28 end the string and have none.
extern const char kCommandHotkeys[PANEL_COMMAND_CODES];

extern int32_t gPromptBlinkCounter;
// Set when a builder's placement click was handled; the deploy panel clears it.
extern int32_t gBuildOrderGiven;
extern ImageRecord gResInfoImage;

void ResetCommandPanel();
// The layout row for the unit (no side effects).
int32_t ChooseCommandLayout(int32_t unit);
// Hotkeys of the row's shown buttons set gPendingCommand to their slot; a
// later slot with the same key wins. Nothing while the chat line is open or
// Ctrl or Alt is held.
void CheckCommandHotkeys(const int32_t* row);
// The number of shown buttons before the slot: its button position.
int32_t CommandButtonPosition(const int32_t* row, int32_t slot);
// The first dynamic object in use, not exclude, on the ground within 32 units
// of (x, y) on both axes; 0 none.
int32_t FindGroundUnitAt(int32_t x, int32_t y, int32_t exclude);
// The width of the passengers' package icons (16 each); drawn when draw is set.
int32_t DrawPassengerIcons(int32_t obj, int32_t x, int32_t y, int32_t draw);
void DrawAirAmmoBar(int32_t obj, int32_t x, int32_t y, int32_t width);
// The OrderUnitDelivery mode of a delivered build-item kind; -1 for a kind
// that is not delivered (built, replaced or repaired on the map).
int32_t DeliveryModeOfKind(int32_t kind);

// Shared with the task-force panel.
// The blinking prompt: counts the frame, plays cue 5 once a cycle and draws
// the looked-up text while the blink shows (drawn set).
void BlinkPrompt(const char* key, int32_t drawn, bool count);
void LoadResInfoImage();
void FreeResInfoImage();
// Button geometry of shown button p at the panel origin.
void CommandButtonRect(int32_t p, int32_t* x, int32_t* y);
// The row's buttons for one frame: icons drawn, the hovered one lit with its
// name as the hover text; a left click sets gPendingCommand to its slot. Only
// while no command is pending does the mouse count.
constexpr int32_t BUTTON_NONE = 0, BUTTON_HOVERED = 1, BUTTON_CLICKED = 2;
int32_t RunCommandButtons(const int32_t* row, int32_t drawn);
