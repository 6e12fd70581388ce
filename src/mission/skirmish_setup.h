// The skirmish opponent's scripts: when no object of the mission gives the
// computer's side a script, four script carriers run the skirmish main set.
#pragma once
#include <cstdint>

#include "world/mission_services.h"  // IsSkirmishGame, answered here

constexpr int32_t SKIRMISH_SCRIPT_CARRIERS = 4;
constexpr const char* SKIRMISH_CARRIER_RESOURCE = "Dummy";

// In a skirmish game without side-2 scripts: the four carriers. Returns how
// many were made.
int32_t CreateSkirmishScriptCarriers();

// The skirmish script set (indexes the skirmish script folder names) and the
// difficulty, chosen by the skirmish screen; for the program, 0 at start.
// gSkirmishGame is nonzero while the game is a skirmish.
extern uint32_t gSkirmishGame;
extern int32_t gSkirmishScriptSet;
extern int32_t gSkirmishDifficulty;
// The player's nation (0 U.S., 1 I.L.A.) for the sound and damage rules; set
// by the skirmish set-up, 0 at start.
extern int32_t gOwnNation;
