// The pause screen and its hints. Stand-in until its owner lands
// (shell/pause_screen_standin.cpp): showing and freeing do nothing.
// 
// State: the hint counters, for the program; reset by the main flow.
#pragma once
#include <cstdint>

// One frame of the pause screen over the mission; nonzero when the player
// resumes.
int32_t ShowPauseScreen(int32_t mode);
void FreeHintLines();
void FreeHintText();

extern int32_t gHintCount;
extern int32_t gHintIndex;
extern int32_t gPauseFrameCounter;
