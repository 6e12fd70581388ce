// The skirmish screens a page link opens: the set-up and the random
// skirmish on a link's map (shell/screens/skirmish_screen.cpp).
#pragma once
#include <cstdint>

// Nonzero when a skirmish was set up (gSkirmishGame then set).
int32_t RunSkirmishSetup();
int32_t SetupRandomSkirmish(int32_t map);
