// The main flow of the game, run once by the program's entry: start-up of
// everything that lives for the whole run, then an endless outer loop in which
// the front-end pages choose a mission, the mission is loaded and played and
// its data freed.
// The program ends only through QuitProgram.
#pragma once
#include <cstdint>

// FreeAllGameData: RunStartUp registers it as a quit step.
#include "shell/mission/mission_art.h"

// Returns 1 after a tool mode; a game never returns.
int32_t RunGame();

// The parts of RunGame, in its order. RunStartUp returns 1 when a tool ran.
int32_t RunStartUp();
void RunOuterLoopPass();
// The front-end display: 800 x 600 x 16 full screen, or in the window with
// -G or when full screen fails (which then sets the windowed option).
void SetFrontEndDisplayMode();
// That display, with the back buffer as the 2D and software render target and
// the z-buffer off.
void FrontEndDisplayStep();
void TakeBackBufferAsTargets();
// Mission 110 and 130 stand for the next U.S. and I.L.A. campaign missions
// (10 and 30 when none is stored); other values above 100 lose 100. Anything
// that cannot index the per-mission tables becomes 0.
int32_t ResolveCampaignPlaceholder(int32_t mission);
