// The dedicated screens a page link opens: skirmish set-up, the random
// skirmish, save and load, options. Stand-ins until their owners land
// (shell/front_end_screens_standin.cpp): each traces that it was opened and
// returns 0 (nothing chosen). Test counters: shell/front_end_screens_standin.h.
#pragma once
#include <cstdint>

// Nonzero when a skirmish was set up (gSkirmishGame then set).
int32_t RunSkirmishSetup();
int32_t SetupRandomSkirmish(int32_t map);
// The save and load screen (gLoadRequest -1: load only). The chosen save
// game + 2, else 0 or 1; gChosenSaveMission is the chosen game's mission.
int32_t RunSaveLoadScreen();
extern int32_t gChosenSaveMission;
void RunOptionsScreen();
