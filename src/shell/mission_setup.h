// Skirmish and save-game services the mission loaders call: the sides of the
// player slots, the skirmish script set of a start position, the pending save
// game and the skirmish players' sides.
#pragma once
#include <cstdint>

int32_t GetPlayerSide(int32_t slot);  // 0 U.S., 1 I.L.A.
void ChooseSkirmishScriptSet(int32_t x, int32_t y);
// Reads the save game the front end left pending, if any.
void ReadPendingSaveGame();
// Skirmish players 0 and 1: their camouflage and their definitions passes.
void LoadSkirmishSides();
