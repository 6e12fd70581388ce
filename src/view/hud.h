// The play screen's buttons. Stand-in until its owner lands
// (view/hud_standin.cpp): no-ops. The hot rectangles: view/hot_rects.h.
#pragma once
#include <cstdint>

void LoadHudButtonImages();
void PlaySelectionSound();
