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
#include "units/production_services.h"  // IsUnitClassEnabled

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

// A supply setting by its name, or the value of the row of that type name.
void SetGameOptionValue(const char* name, int32_t value);
// IsUnitClassEnabled is declared in units/production_services.h and answered
// here.
