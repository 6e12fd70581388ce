// Stand-in until the options screen keeps the game-option rows.
#include "shell/main_flow.h"

int32_t gGameOptionSetCalls;
int32_t gGameOptionResetCalls;

void SetGameOption(const char*, const char*, int32_t) { ++gGameOptionSetCalls; }
void ResetGameOptions() { ++gGameOptionResetCalls; }
