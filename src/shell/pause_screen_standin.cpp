#include "shell/pause_screen.h"

int32_t gHintCount;
int32_t gHintIndex;
int32_t gPauseFrameCounter;

void ShowPauseScreen(int32_t) {}
void FreeHintLines() {}
void FreeHintText() {}
