// Services of neighbouring modules that loading a map calls. These are
// stand-ins until their owners land: the path cache,
// lodgment appending and the mission's night and weather values. The map tint
// is map_tint.cpp's.
#pragma once
#include <cstdint>

// Frees cached paths and clears every object's path state.
void ClearPathCache();
// Tints the map art (tiles, overlays, model textures) by the colour steps.
void TintMapArt(int32_t dr, int32_t dg, int32_t db);
// Appends a lodgment record (graphic word and position only, the integer
// position converted to floats) and returns its index; -1 when full.
int32_t AddLodgment(uint32_t graphicWord, int32_t x, int32_t y);

// Set by the mission header (NIGHTMISSION) and the trigger file (WEATHER).
extern int32_t gNightMission;
extern int32_t gWeather[3];
