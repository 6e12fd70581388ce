// The main flow of the game, run once by WinMain.
#pragma once

void RunGame();
void FreeAllGameData();
