/*
 * Defines the hint counters and a pause screen that always answers 0.
 */
#include "shell/pause_screen.h"

int32_t gHintCount;
int32_t gHintIndex;
int32_t gPauseFrameCounter;

int32_t ShowPauseScreen(int32_t) { return 0; }
void FreeHintLines() {}
void FreeHintText() {}
