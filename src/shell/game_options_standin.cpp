// Stand-in until the options screen keeps the game-option rows: it counts
// the calls.
#include "shell/game_options.h"
#include "shell/game_options_standin.h"

int32_t gGameOptionSetCalls;
int32_t gGameOptionResetCalls;

void SetGameOption(const char*, const char*, int32_t) { ++gGameOptionSetCalls; }
void ResetGameOptions() { ++gGameOptionResetCalls; }
void SetGameOptionValue(const char*, int32_t) {}
