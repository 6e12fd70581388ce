// The screen stand-ins' hook, for tests: each screen of kScreenStandIns
// calls gStandInHook, when set, in place of its loop.
#pragma once
#include <cstdint>

extern const char* const kScreenStandIns[];
extern const int32_t kScreenStandInCount;

// screen is a name of kScreenStandIns; argument the page name or the mission
// number as text. The hooks answer from what the
// hook left in gStandInMissionOutcome.
using StandInHook = void (*)(const char* screen, const char* argument);
extern StandInHook gStandInHook;
extern int32_t gStandInMissionOutcome;
