// The skirmish screens a page link opens: the set-up and the random
// skirmish on a link's map. Stand-ins until their owner lands
// (shell/front_end_screens_standin.cpp): each traces that it was opened and
// returns 0 (nothing set up). Test counters: shell/front_end_screens_standin.h.
#pragma once
#include <cstdint>

// Nonzero when a skirmish was set up (gSkirmishGame then set).
int32_t RunSkirmishSetup();
int32_t SetupRandomSkirmish(int32_t map);
