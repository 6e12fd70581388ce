// What the mission loaders ask of the shell above them: the sides of the
// player slots, the skirmish script set of a start position, the pending save
// game, the skirmish players' sides, the game options a mission file or
// package sets, the view zoom a trigger file's start position resets, and the
// popup buffers freed with the trigger tables. The
// shell answers (shell/mission_setup.*, shell/game_options.cpp,
// shell/mission/mission_interface.h); its headers include this one, so each is
// declared once.
#pragma once
#include <cstdint>

int32_t GetPlayerSide(int32_t slot);  // 0 U.S., 1 I.L.A.
void ChooseSkirmishScriptSet(int32_t x, int32_t y);
// Reads the save game the front end left pending, if any.
void ReadPendingSaveGame();
// Skirmish players 0 and 1: their camouflage and their definitions passes.
void LoadSkirmishSides();

// A type name "SUPPLY_AMOUNT" or "SUPPLY_DAMAGE" sets that supply setting;
// otherwise the first row of that type name, else of that setting name, else
// a new row (none past GAME_OPTION_ROWS) takes the value and both names.
void SetGameOption(const char* setting, const char* type, int32_t value);
// The SUPPLY_DAMAGE setting: per cent of damage a supply unit is spared (0 none).
int32_t GetSupplyDamageOption();
// The ten default rows, all enabled, and both supply settings 0.
void ResetGameOptions();

// GAME_STARTPOS of a trigger file: the zoom the view eases toward back to 1.0
// and the mini-map's zoom slider at its end, as at every mission start.
void ResetMissionViewZoom();

// Frees the popup module's buffers; called when the trigger tables are cleared.
void FreePopupBuffers();
