// The main flow of the game, run once by WinMain.
#pragma once

void RunGame();
void FreeAllGameData();
// The front-end display: 800 x 600 x 16 full screen, or in the window with
// -G or when full screen fails (which then sets the windowed option).
void SetFrontEndDisplayMode();
