// Display modes and frame presentation of the 16-bit X1R5G5B5 back buffer.
#pragma once
#include <cstdint>

extern uint16_t* gBackBuffer;
extern int32_t gScreenWidth, gScreenHeight;
extern int32_t gDisplayChangeFlag;

// Sets a w x h display (the window with -G); 1 on success.
int32_t SetScreenMode(int32_t w, int32_t h);
void PresentFrame();
void ReleaseDisplay();
// Leaves exclusive full screen so a system message box is visible.
void FlipToGdiSurface();
