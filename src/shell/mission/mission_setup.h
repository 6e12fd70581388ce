// Skirmish and save-game services the mission loaders call: the sides of the
// player slots, the skirmish script set of a start position, the pending save
// game and the skirmish players' sides.
#pragma once
#include <cstdint>

// GetPlayerSide, ChooseSkirmishScriptSet, ReadPendingSaveGame and
// LoadSkirmishSides are declared where the mission loaders ask for them.
#include "mission/shell_services.h"

// ReadSaveGame (slot n of game%02d.sav, or a negative slot for tempsave.sav):
// shell/save_games.h. The mission number of the chosen save file's header,
// for the load that restarts the main flow (set by the save and load screen).
#include "shell/save_games.h"
extern int32_t gChosenSaveMission;
