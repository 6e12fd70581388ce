// The main flow of the game, run once by WinMain.
#pragma once
#include <cstdint>

void RunGame();
void FreeAllGameData();
// The front-end display: 800 x 600 x 16 full screen, or in the window with
// -G or when full screen fails (which then sets the windowed option).
void SetFrontEndDisplayMode();

// Mission-view and music state the sound code reads. Stand-ins until the
// mission loop lands: the view centre (world units), the music state (1 calm,
// 2 attack) and the two cross-fade counters (both 0 while no fade runs).
extern float gViewCentreX;
extern float gViewCentreY;
extern int32_t gMusicState;
extern int32_t gMusicFadeIn;
extern int32_t gMusicFadeOut;

// The processor score of the start-up benchmark (text shading needs 266) and
// the camera position of the mission view (world units, the ocean's scroll).
// Stand-ins until the shell measures and moves them: 0 until then.
extern float gCpuScore;
extern int32_t gMissionTickCounter;  // +1 per unpaused world tick
extern int32_t gCameraX;
extern int32_t gCameraY;
// Stops the front-end menu music when it plays (the loading screens).
void StopMenuMusic();
