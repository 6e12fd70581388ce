// Presentation of the game's 16-bit X1R5G5B5 back buffer.
#pragma once
#include <cstdint>

// Shows one frame of w x h pixels (pitch in pixels) in the main window.
void OsPresentFrame555(const uint16_t* pixels, int w, int h, int pitch);
void OsReleaseDisplay();
