// The play screen's buttons and hot rectangles. Stand-in until its owner
// lands (view/hud_standin.cpp): no-ops.
#pragma once
#include <cstdint>

void LoadHudButtonImages();
// A rectangle of the screen that takes the mouse from the map.
void AddUiHotRect(int32_t x, int32_t y, int32_t w, int32_t h);
void PlaySelectionSound();
