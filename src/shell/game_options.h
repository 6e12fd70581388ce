// The game options: rows that switch whole unit classes (the first five
// rows, by position) and single unit types on or off for production, and the
// two supply settings. Single-player missions fill the rows from their own
// file; network games and skirmishes use the ten defaults.
//
// Tables: gGameOptions and the supply settings are for the program; they are
// reset by ResetGameOptions (each single-player mission file, each network or
// skirmish set-up) and the supply settings also by each front-end pass.
#pragma once
#include <cstdint>

#include "mission/shell_services.h"  // SetGameOption, ResetGameOptions
#include "net/net_wire.h"  // MSG_GAME_OPTIONS
#include "units/build/production_services.h"  // IsUnitClassEnabled

constexpr int32_t GAME_OPTION_ROWS = 310;
constexpr int32_t GAME_OPTION_NAME_SIZE = 64;
constexpr int32_t GAME_OPTION_DEFAULT_ROWS = 10;
constexpr int32_t GAME_OPTION_CLASS_ROWS = 5;

struct GameOptionRow {
  int32_t value;                         // 1 enabled, 0 disabled
  char typeName[GAME_OPTION_NAME_SIZE];  // matched against a build item name ('_' for blanks)
  char settingName[GAME_OPTION_NAME_SIZE];  // message-table key shown by the options panel
};

extern GameOptionRow gGameOptions[GAME_OPTION_ROWS];
extern int32_t gGameOptionCount;
// "Supply Payload Multiplier" 0..4: a supply run brings SUPPLIES x (value + 1).
extern int32_t gSupplyAmountOption;
// "Supply Unit Armor" 0..100 per cent taken off the damage to SUPPLY units.
extern int32_t gSupplyDamageOption;

constexpr int32_t SUPPLY_AMOUNT_MAX = 4;
constexpr int32_t SUPPLY_DAMAGE_MAX = 100;
// The game options message: MSG_GAME_OPTIONS (net/net_wire.h); a 48-byte
// header, then the row count, the two supply settings and the value of each
// row; 80 + 4 n bytes in all (the last 20 carry nothing).
constexpr int32_t GAME_OPTIONS_MESSAGE_HEAD = 60;
constexpr int32_t GAME_OPTIONS_MESSAGE_BASE = 80;

int32_t ClampSupplyAmount(int32_t value);
int32_t ClampSupplyDamage(int32_t value);
// Writes the message of the current rows into out; its size, 0 when it
// does not fit.
// In a network game, sends this machine's options to the others (the host
// does when a player joins).
void SendGameOptions();
int32_t EncodeGameOptionsMessage(uint8_t* out, int32_t capacity, int32_t tick, uint32_t origin, uint32_t reliableId);
// Applies a received message (size bytes as they arrived) when it comes from
// the host and its count fits the table and the message; 1 applied, 0 ignored.
int32_t ReceiveGameOptions(const uint8_t* message, int32_t size, uint32_t hostId);

// The options panel (shell/panels/game_options_panel.cpp): its size, the list's
// scroll in pixels and the hovered row (-1 none).
extern int32_t gOptionsPanelWidth, gOptionsPanelHeight;
extern int32_t gOptionsPanelScroll, gOptionsPanelHover;
// Remembers the size, resets the scroll and loads the arrows and the knob;
// in the editor modes (gEditorMode, gLodgmentEditorMode) also saves the
// whole screen, which FreeOptionsPanelImages frees with the images.
void LoadOptionsPanelImages(int32_t width, int32_t height);
void FreeOptionsPanelImages();
// Draws the panel once at (x, y); 1 when the player changed something. Only
// a single-player game or the host may change the rows and sliders. In the
// editor modes it is a modal loop over the saved screen until Escape is
// pressed, and returns once Escape is released.
int32_t DrawGameOptionsPanel(int32_t x, int32_t y);

// A supply setting by its name, or the value of the row of that type name.
void SetGameOptionValue(const char* name, int32_t value);
// IsUnitClassEnabled is declared in units/build/production_services.h and answered
// here.

